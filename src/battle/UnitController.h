#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Combatant.h"
#include "battle/IUnitSkill.h"
#include "battle/UnitBuffIcon.h"
#include "battle/WeaknessState.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/MasterRef.h"
#include "data/player/UnitData.h"
#include "platform/anim/Animator.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/FlickGesture.h"
#include "platform/input/GestureArgs.h"
#include "platform/input/TapGesture.h"
#include "platform/reactive/Subscription.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class UnitSound;

// One of the three party units of a battle, on its footer icon. So far it holds what the director, the
// party manager and the battle rules read; its attack tick, hit reactions and skill button come with the
// party's own set-up and combat.
class UnitController : public Combatant {
  public:
    CombatantKind Kind() const final { return CombatantKind::Unit; }
    int32_t Element() const override { return UnitData->Element; }

    // The footer icon, wired by the "HenseiUnit" template.
    plat::Ref<plat::Image> FrameImage;
    plat::Ref<plat::Image> UnitImage;
    // Replaced at set-up by the manager's recovery frame of the unit's slot.
    plat::Ref<plat::Image> LifeFrameImage;
    plat::Ref<plat::Image> AttributeFrameImage;
    plat::Ref<plat::Image> AttributeImage;
    // Radial fill of the switch countdown.
    plat::Ref<plat::Image> WaitingImage;
    // The icon's state badge (dead, select, OK).
    plat::Ref<plat::Image> StateImage;
    // Dimming overlay shown while a switch is under way.
    plat::Ref<plat::Image> NonActiveImage;
    // Its parent is visible only for the active unit; its fill is the bench-heal timer.
    plat::Ref<plat::Image> LifeHeartImage;
    plat::Ref<plat::GameObject> ChangeCountImage;
    plat::Ref<plat::Text> CurrentHPText;
    plat::Ref<plat::Slider> HpSlider;
    plat::Ref<plat::Slider> SkillSlider;
    plat::Ref<UnitSound> Sound;
    std::vector<plat::Ref<UnitBuffIcon>> BuffIcons;
    // The held unit of this slot, from the sortie.
    std::shared_ptr<::UnitData> battleUnitData;
    plat::Ref<IUnitSkill> UnitSkill;
    // The model's animation player.
    plat::Ref<plat::Animator> UnitAnim;

    bool IsParalysis = false;
    bool IsSkill = false;
    bool IsSkillActive = false;
    int32_t Level = 0;
    float Recovery = 0.0f;
    float Speed = 0.0f;
    int32_t DefaultHp = 0;
    bool AbilityIsGuts = false;
    // The unit master row and its stat rows.
    MasterRef<ClientUnitData::Data> UnitData;
    MasterRef<ClientUnitBaseStatusData::Data> BaseUnitData;
    MasterRef<ClientUnitLevelStatusData::Data> LevelUnitData;
    MasterRef<ClientUnitBreakThroughStatusData::Data> BTUnitData;
    MasterRef<ClientUnitBreakThroughStatusData_1::Data> BTUnitData_1;
    // The unit's own copy of its skill row, the cost already cut.
    std::shared_ptr<ClientUnitSkillData::Data> UnitSkillData;
    // The battle model instance.
    plat::Ref<plat::Transform> _ActiveUnitTransform;
    // Length of the model's "WaitAttack" state and the time of its first event.
    float BaseAnimationTime = 0.0f;
    float eventTiming = 0.0f;

    plat::Ref<plat::ParticleSystem> HealEffect;
    plat::Ref<plat::ParticleSystem> UnitChangeEffect;
    plat::Ref<plat::ParticleSystem> SkillReadyEffect;
    plat::Ref<plat::ParticleSystem> RecoveryEffect;
    plat::Ref<plat::ParticleSystem> GoldAura;
    plat::Ref<plat::ParticleSystem> RedAura;
    plat::Ref<plat::GameObject> barrierGo;
    plat::Ref<plat::ParticleSystem> barrier;
    bool IsPinchAnim = false;
    plat::Ref<plat::GameObject> _skill_button;
    plat::Ref<plat::Image> SkillImage;

    // The attack timer in timer seconds, and whether the next tick starts a new wait-attack animation.
    float time = 0.0f;
    bool isFirst = true;
    bool IsVoiceAttack = false;
    bool IsAttacked = false;
    // The hit being dealt now is critical.
    bool IsCriticalHit = false;
    float currentSpeed = 1.0f;
    float animationSpeed = 1.0f;
    // The last preview of the unit's hit on the active enemy and its matchup.
    int32_t targetTempDamage = 0;
    WeaknessState weaknessState = WeaknessState::None;
    // Seconds towards the regeneration heal and the stress damage.
    float Regenerate3SecTime = 0.0f;
    float Stress1SecTime = 0.0f;
    // The unit's 100 ms tick while the battle runs and the unit lives.
    plat::Subscription loop;
    plat::Subscription Regenerate3SecDispose;
    plat::Subscription Stress1SecDispose;

    float CurrentHpRate() const { return HpMax == 0 ? 0.0f : static_cast<float>(Hp) / static_cast<float>(HpMax); }

    // Builds the unit for party slot no (1 to 3) from the sortie's unit list: stats, abilities, skill,
    // icon, model and effects. A missing sortie entry, table row or asset fails it.
    plat::Task<> Initialize(int no);
    // Releases the unit two seconds after it was switched out.
    plat::Task<> ChangeCountDown();
    // The bench heal: floor(recovery passive x (1 + RecoverRateUp / 100) x (Recovery x HpMax)), capped.
    void Recover();
    // The active unit's fall as the party manager awaits it.
    plat::Task<> Dead();
    // A bench unit's fall to damage over time: no animation and no death check.
    plat::Task<> StandbyDead();
    // Paralyses the unit for 2 s.
    plat::Task<> CO_Paralys();

    // One 100 ms tick: the attack timer of the active unit, the damage preview, the buff timers, the icons.
    plat::Task<> Count1();
    // The rate label of the active unit against the enemy.
    plat::Task<> TargetRateCheck();
    void Regeneration3Sec(int value);
    void Stress1Sec(int value);
    // Pinch: HP / HpMax in double precision below the single-precision 0.3, so exactly 30 % counts.
    bool IsPinch() const;
    // The unit is UnitManager's ActiveUnit.
    bool IsActive() const;
    // Redraws the three icon slots from Buffs, then the panel's buff names.
    plat::Task<> BuffIconSet();
    void ActiveBuffTextSet();
    // In-place update and removal of one slot.
    plat::Task<> BuffIconReplace(std::shared_ptr<BuffData> buff, bool isTime);
    plat::Task<> BuffIconDel(std::shared_ptr<BuffData> buff);
    static std::string BuffCategoryName(const BuffData& buff);
    // Plays the effect, waits its duration, then releases its object.
    plat::Task<> WaitAndDestroy(plat::Ref<plat::ParticleSystem> ps);

    // The first active unit's entrance: the log line "いけっ！ " + name + "！", then IsAppear.
    plat::Task<> Appear() override;
    // The entrance of a unit called in; ActiveUnit is still the outgoing unit meanwhile.
    plat::Task<> ChangeAppear();
    // Releases a bench unit at battle start: a frame later it can be called in.
    void ChangeStartCountDown();
    // Shows or hides a living unit's dimming overlay.
    void NonActiveChange(bool isFlag);
    // Taps on the icon ("HenseiUnit(Clone)") call the unit in; taps on the skill button
    // ("HenseiUnitSkillInfo(Clone)") fire a ready skill.
    void TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& e);
    // Up beyond 10 calls the unit in, down beyond 10 fires the skill; nothing subscribes it.
    void FlickedHandle(plat::Ref<plat::FlickGesture> sender, const plat::GestureArgs& e);
    // A switch request or a skill fire without the touch guards.
    void Change();
    // Keeps the attack timer and the panel's attack bar, and stops the model.
    void SaveGuage();
    plat::Task<> Wait();
    // The switch effect's template and instance while a unit is called in.
    std::shared_ptr<plat::Template> ballEffect;
    plat::Ref<plat::GameObject> ballIns;

    void StopAnimation(bool isStop) override;
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability,
                            std::optional<plat::Vector3> position = std::nullopt) override;

    // The enemy side's hits on the unit.
    void Damage(float rate, int type, bool isSuperDeadly);
    void Miss();
    void DotDamage(int damage, plat::Ref<plat::Transform> target);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void RequestChange();
    void FireSkill();
    void UnsubscribeTaps();
    float savedTime_ = 0.0f;
    float savedSlider_ = 0.0f;
    plat::Task<> DamageSteps(float rate, int type, bool isSuperDeadly);
    plat::Task<> DotDamageSteps(int damage, plat::Ref<plat::Transform> target);
    plat::Task<> ShowDamage(std::string text, plat::Color color, float size);
    plat::Task<> ShowBenchDamage(std::string text, plat::Ref<plat::Transform> target);
    plat::Task<> ShowHeal(int value);
    void RefreshHp(bool panel);
    void StartPinch();
    void EndPinch();
    void OnBuffAdded(const Buff& buff);
    void OnBuffRemoved(const Buff& buff);
    plat::Subscription TickWith(std::function<void()> step);
    void AddWeaponAbilities();
    void ApplyStats();
    plat::Task<> SetUpSkill(int no);
    plat::Task<> SetUpIcon();
    plat::Task<> SetUpModel();

    std::string tmpAnimName;
    plat::Task<> StartCountDown();
    // The loaded model template, released with the unit.
    std::shared_ptr<plat::Template> abmGo;
};
