#pragma once

#include <memory>
#include <vector>

#include "battle/UnitController.h"
#include "foundation/SingletonManager.h"
#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

class BattleUnitUI;

// The battle scene's manager of the three party units: builds them at set-up, keeps the active one,
// carries out the switches that the battle loop hands to it, runs the party's 100 ms tick (countdown,
// bench heal, skill-ready marks, switch lock) and owns the shared skill gauge.
class UnitManager : public SingletonManager<UnitManager> {
  public:
    // Parent of the three unit panels; its grandparent receives the skill gauge and the pinch effect.
    plat::Ref<plat::Transform> UnitRootTransform;
    // The party in slot order; three entries after Initialize.
    std::vector<plat::Ref<UnitController>> Units;
    std::shared_ptr<plat::Template> unitPrefab;
    std::shared_ptr<plat::Template> unitLifePrefab;
    std::shared_ptr<plat::Template> unitSkillGuage;
    // The active unit's status panel.
    plat::Ref<BattleUnitUI> battleUnitUI;
    plat::Ref<UnitController> ActiveUnit;
    // The shared skill gauge, 0 to 100.
    plat::Ref<plat::Slider> SkillGuage;
    plat::Ref<plat::Image> LifeRecoverGuage;
    // The party-wide guts of the die-hard passive.
    bool IsGuts = false;
    bool IsUnitSkillSelect = false;
    std::vector<plat::Ref<UnitController>> UnitSkillSelectTargets;
    // The figure that slides in on a pinch.
    plat::Ref<plat::Transform> PinchOlbrin;
    plat::Sequence PinchSeq;
    plat::Ref<plat::ParticleSystem> PinchEff;
    plat::Ref<plat::Image> LifeFrameUnit1;
    plat::Ref<plat::Image> LifeFrameUnit2;
    plat::Ref<plat::Image> LifeFrameUnit3;
    // Switching is blocked (set by a boss routine); the block's timer runs while IsChangeActive.
    bool IsChangeDisable = false;
    bool IsChangeActive = false;
    float ChangeDisableTime = 0.0f;
    plat::Ref<plat::Animation> ParalysisAnimation;
    std::shared_ptr<plat::Template> unitParam;

    UnitManager() { UnitSkillSelectTargets.reserve(3); }

    int UnitTotalHpMax() const;
    int UnitCurrentTotalHp() const;
    float UnitCurrentHpPer() const;
    // Over the living units only; 0 / 0 (not a number) when all are dead.
    float UnitCurrentAliveHpPer() const;
    // Highest unit level minus the running quest's level.
    int UnitBattleLevelDiff() const;

    // Fails (nothing built) when the sortie has no units; then the three units, one of them, chosen at
    // random, the active one, the skill gauge with its start value and the party's guts.
    plat::Task<> Initialize();
    plat::Task<> UnitCreate(int no);
    plat::Task<> BattleUnitCreate(plat::Ref<UnitController> unit);
    // Brings the unit in: UnitChange, the log lines, the entrance, then Play. Nothing in StageClear or
    // GameOver, nor when the unit is already active.
    plat::Task<> ActiveChange(plat::Ref<UnitController> unit);
    // The active unit has fallen: the next living unit by slot is queued, or the battle is lost.
    plat::Task<> DeadCheck();
    void ChangeNonActive(bool isFlag);
    void SkillStopEffect();
    void SkillFinishEffect();
    void SkillTargetSelect();
    // Places each unit's thumbnail on the gauge where the gauge reaches its cost.
    plat::Task<> SkillGuageIconSet();
    void SkillGuageAdd();
    void PinchAnim();
    void TargetRateAttack();

    // One 100 ms step of the party; the interval starts it only while the battle runs.
    plat::Task<> Tick();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Task<> TargetRateAttackSteps();
    plat::Task<> MarkSkills();
    void CountChangeDisable();

    // Seconds towards the next bench heal.
    float benchHealTime_ = 0.0f;
};
