#pragma once

#include <vector>

#include "battle/UnitController.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class ITrainerController;
class IBossController;
class TaviskoSkillManager;

// The steps every skill component runs the same way: the target choice, the freeze of the active pair, the
// panels put away and back, and the full-combo passives.
class SkillSteps {
  public:
    // How long a use waits for a target tap, in ms of game time.
    static constexpr int kGiveUpMs = 10000;

    struct EnemyTargets {
        std::vector<plat::Ref<ITrainerController>> trainers;
        std::vector<plat::Ref<IBossController>> bosses;
    };

    static bool IsBossBattle();
    // Fills UnitManager::UnitSkillSelectTargets or the enemy lists by the skill row's Target.
    static plat::Task<> ChooseTargets(int target, plat::Ref<UnitController> unit, EnemyTargets& enemies);
    // The player taps a living unit's icon; without a tap in time the skill takes its own unit.
    static plat::Task<> PickUnit(plat::Ref<UnitController> unit);
    static void Freeze(bool freeze);
    // Only what was up goes down, and only that comes back.
    static void HidePanels(std::vector<plat::Ref<plat::GameObject>>& hidden);
    static void ShowPanels(std::vector<plat::Ref<plat::GameObject>>& hidden);
    // Adds the full-combo bonus of passive 221 or 222 to the unit and returns the factor of the buff.
    static float FullComboFactor(UnitController& unit, const TaviskoSkillManager& manager);
};
