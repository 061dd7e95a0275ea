#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "battle/EnemySide.h"
#include "battle/WeaknessState.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/MasterRef.h"
#include "data/player/BattleEnemyData.h"
#include "platform/anim/Animation.h"
#include "platform/core/Ref.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/reactive/Observable.h"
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

// One monster of the enemy trainer's team: its stats, its gauge and the flags its tick and its switches share.
// Hits, entries and the tick's visible parts arrive with the monster's full set-up.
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

    plat::Task<> Appear() override;
    void StopAnimation(bool isStop) override;
    void Recover(int value) override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability,
                            std::optional<plat::Vector3> position = std::nullopt) override;
    plat::Task<> Damage() override;
    plat::Task<> Miss() override;
    void Change() override;
    void ChangeStartCountDown() override;
    // Locks switching-in for one frame and 2 s.
    void ChangeCountDown();

  protected:
    void Start() override;

    void OnDestroy() override;

  private:
    TrainerEnemyAI ownAI_;
    plat::Ref<plat::GameObject> figure_;
    plat::Task<> StartCountDown();
    plat::Task<> LockCountDown();
    void PlayCharge(const char* state);
};
