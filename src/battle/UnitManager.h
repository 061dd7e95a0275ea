#pragma once

#include <vector>

#include "battle/UnitController.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

// The battle scene's manager of the three party units: builds them at set-up, keeps the active one and
// carries out the switches that the battle loop hands to it.
class UnitManager : public SingletonManager<UnitManager> {
  public:
    // Parent of the three unit panels.
    plat::Ref<plat::Transform> UnitRootTransform;
    // The party in slot order; three entries after Initialize.
    std::vector<plat::Ref<UnitController>> Units;
    plat::Ref<UnitController> ActiveUnit;
    // The party-wide guts of the die-hard passive.
    bool IsGuts = false;
    // Switching is blocked (set by a boss routine).
    bool IsChangeDisable = false;
    // The shared skill gauge, 0 to 100.
    float SkillGuage = 0.0f;

    // Fails (nothing built) when the sortie has no units; then the three units, and one of them, chosen at
    // random, the active one.
    plat::Task<> Initialize();
    // Brings the unit in: UnitChange, the log lines, the entrance, then Play. Nothing in StageClear or
    // GameOver, nor when the unit is already active.
    plat::Task<> ActiveChange(plat::Ref<UnitController> unit);
    void ChangeNonActive(bool isFlag);
    void SkillStopEffect();
    void SkillFinishEffect();
    void SkillTargetSelect();

  private:
    plat::Task<> UnitCreate(int no);
};
