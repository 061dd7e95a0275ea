#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/EnemySide.h"
#include "battle/UnitBuffIcon.h"
#include "battle/WeaknessState.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/MasterRef.h"
#include "data/player/BattleEnemyData.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class TrainerSound;
class UnitController;

// How a monster's strike reaches the active unit; tests put a recorder in its place.
class ITrainerStrike {
  public:
    virtual ~ITrainerStrike() = default;
    virtual void Damage(UnitController& unit, float rate, int type, bool isSuperDeadly) = 0;
    virtual void Miss(UnitController& unit) = 0;
};

// One monster of the enemy trainer's team: its icon on the bar, its figure in the field, its stats, buffs and
// attack gauge, and what happens to it: hits, healing, the knock-out, its entrances and its buff icons.
class TrainerController : public ITrainerController {
  public:
    // Icon parts the "TrainerUnit" template links.
    plat::Ref<plat::Image> FrameImage;
    plat::Ref<plat::Image> UnitIconImage;
    plat::Ref<plat::Image> HideIconImage;
    plat::Ref<plat::Image> AttributeFrameImage;
    plat::Ref<plat::Image> AttributeImage;
    plat::Ref<plat::Slider> HpSlider;
    plat::Ref<plat::Text> CurrentHPText;
    std::shared_ptr<BattleEnemyData> battleTrainerData;
    plat::Ref<plat::Transform> _ActiveTrainerTransform;
    // The icon's own transform, moved by IconHide.
    plat::Ref<plat::Transform> _transform;
    // Raised for the incoming monster by every switch; nothing reads it.
    plat::ReactiveProperty<bool> IsBarrier{false};
    // Three slots, slot 0 first.
    std::vector<plat::Ref<UnitBuffIcon>> BuffIcons;
    // The switch effect "CharacterChange" while the monster is switched in.
    std::shared_ptr<plat::Template> ballEffect;
    plat::Ref<plat::GameObject> ballIns;

    int32_t Level = 0;
    float Speed = 0.0f;
    float BaseSpeed = 0.0f;
    MasterRef<ClientEnemyBaseStatusData::Data> BaseTrainerData;
    MasterRef<ClientEnemyLevelStatusData::Data> LevelTrainerData;
    int32_t MyNumber = 0;
    TrainerEnemyAI* EnemyAI = nullptr;
    int32_t localChangeAITime = 0;
    float time = 0.0f;
    bool isFirst = true;
    bool IsChangeFirst = false;
    std::pair<bool, float> SkillCheck{false, 0.0f};
    bool IsChangeReserve = false;
    TrainerSound* Voices = nullptr;
    plat::Ref<plat::Animation> TrainerAnim;
    plat::Ref<plat::ParticleSystem> DeathBlow1;
    plat::Ref<plat::ParticleSystem> DeathBlow2;
    float BaseAnimationTime = 0.0f;
    float eventTiming = 0.0f;
    float currentSpeed = 0.0f;
    float animationSpeed = 0.0f;
    bool IsVoiceAttack = false;
    int32_t targetTempDamage = 0;
    WeaknessState weaknessState = WeaknessState::None;
    WeaknessState CheckRateState = WeaknessState::None;
    std::string tmpAnimName;
    std::optional<plat::Observable<int64_t>> loop;
    float Poison3SecTime = 0.0f;

    // Where strikes go; the unit's own hit reaction unless a test replaced it.
    static ITrainerStrike*& Strike();

    // Builds monster number no (1 to 3) from the sortie's enemy no: stats, voices, attack AI, icon and figure.
    plat::Task<> Initialize(int no);

    // Level-scaled stats from the monster's enemy row; false when a row is missing.
    bool ApplyStats(MasterRef<ClientEnemyData::Data> enemy);

    // One 100 ms step of the gauge and the buff timers; each tick starts one without awaiting it.
    plat::Task<> Count1();
    plat::Task<> TargetRateCheck();
    void Poison3Sec(int value);

    // The first entrance: "<Name> が現れた！", the ball, the figure in, then IsAppear and IsChangeFirst.
    plat::Task<> Appear() override;
    // The switch-in; ActiveTrainer is still the outgoing monster meanwhile.
    plat::Task<> ChangeAppear();
    void StopAnimation(bool isStop) override;
    // Heals up to HpMax; the number shows the requested value.
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability,
                            std::optional<plat::Vector3> position = std::nullopt) override;
    plat::Task<> PlayEffect(const std::string& effect);
    // A unit's normal hit, settled before the first wait; at 0 HP the manager's dead check runs.
    plat::Task<> Damage() override;
    // Fixed damage (poison, skill routines): never a knock-out by itself.
    plat::Task<> Damage(int damage);
    plat::Task<> Miss() override;
    // Knocked out: the count of enemies left falls, "Dead2", then the knocked-out mark.
    plat::Task<> Dead();
    // A switch request; the lock queues nothing but the sound still plays. Nothing once knocked out.
    void Change() override;
    plat::Task<> BuffIconSet(std::shared_ptr<BuffData> buff);
    plat::Task<> BuffIconReplace(std::shared_ptr<BuffData> buff, bool isTime);
    plat::Task<> BuffIconDel(std::shared_ptr<BuffData> buff);
    // The panel's three buff names, for the active monster only; written when a buff is added.
    void ActiveBuffTextSet();
    static std::string BuffCategoryName(const BuffData& buff);
    void IconHide();
    bool IsActive() const;
    void ChangeStartCountDown() override;
    // Locks switching-in for one frame and 2 s.
    void ChangeCountDown();

  protected:
    void Start() override;

    void OnDestroy() override;

  private:
    bool isSwitching_ = false;
    plat::Task<> LoadSwitchEffect();
    void ReleaseSwitchEffect();
    TrainerEnemyAI ownAI_;
    plat::Ref<plat::GameObject> figure_;
    // The figure's template, released with the monster.
    std::shared_ptr<plat::Template> abmGo;
    plat::Task<> StartCountDown();
    plat::Task<> LockCountDown();
    void PlayCharge(const char* state);
};
