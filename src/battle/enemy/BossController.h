#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/EnemySide.h"
#include "battle/UnitBuffIcon.h"
#include "battle/WeaknessState.h"
#include "battle/enemy/BossEnemyAI.h"
#include "battle/enemy/BossKind.h"
#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "data/master/ClientBossSpecialSkillRateData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientEnemyPersonalityData.h"
#include "data/master/MasterRef.h"
#include "data/player/BattleEnemyData.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class BossSound;

// One boss of a boss battle: its rows, level-scaled stats, HP, buffs, model, and the state its attack routine
// reads and writes. Every field is public: the routines own most of them.
class BossController : public IBossController {
  public:
    // Rows. BossData points at the boss's own copy of its enemy row, so a roulette's element change stays
    // with this boss and never reaches the master table.
    std::shared_ptr<BattleEnemyData> battleBossData;
    std::vector<const ClientEnemyPersonalityData::Data*> Personalities;
    std::vector<const ClientEnemyBossAttackData::Data*> BossAttackData;
    MasterRef<ClientBossSpecialSkillData::Data> BossSpecialSkillData;
    MasterRef<ClientBossSpecialSkillRateData::Data> BossSpecialSkillRateData;
    MasterRef<ClientBossAttackData::Data> BossAttackRateData;
    MasterRef<ClientEnemyBaseStatusData::Data> BaseBossData;
    MasterRef<ClientEnemyLevelStatusData::Data> LevelBossData;
    int32_t MyNumber = 0;

    // Stats.
    int32_t Level = 0;
    float Speed = 0.0f;
    int32_t Defence = 0;
    int32_t Recovery = 0;
    float CurrentHpRate() const { return HpMax > 0 ? static_cast<float>(Hp) / static_cast<float>(HpMax) : 0.0f; }

    // Buffs.
    std::vector<plat::Ref<UnitBuffIcon>> BuffIcons;
    plat::ReactiveProperty<bool> IsBarrier{false};
    std::optional<plat::Observable<int64_t>> loop;
    float Poison3SecTime = 0.0f;

    // Special-skill trigger.
    std::vector<int32_t> useSpecialSkill;
    bool IsSpecialSkill = false;
    int32_t SpecialSkillUseCount = 0;
    std::tuple<bool, int32_t, float> SkillCheck_Menhera{false, 0, 0.0f};
    std::pair<bool, float> SkillCheck{false, 0.0f};

    // Attack timer and routine state.
    float time = 0.0f;
    std::tuple<int32_t, float, float> AttackRate{0, 0.0f, 0.0f};
    float currentSpeed = 0.0f;
    int32_t attackType = 2;
    int32_t currentAttackType = 0;
    int32_t targetTempDamage = 0;
    WeaknessState weaknessState = WeaknessState::None;
    WeaknessState CheckRateState = WeaknessState::None;
    bool isFirst = true;
    bool IsChangeFirst = false;
    bool isBattleFirst = true;
    bool IsVoiceAttack = false;
    bool IsChangeReserve = false;
    bool IsElementalChange = false;
    bool IsElementalDefChange = false;
    int32_t localChangeAITime = 0;
    std::pair<int32_t, int32_t> CurrentPersonality{0, 0};
    std::pair<int32_t, int32_t> CurrentDefPersonality{0, 0};
    bool IsSpecialJankenRate = false;
    bool IsHyperJanken = false;
    bool IsStun = false;
    bool IsAttackMode = false;
    bool IsAttackMode_1 = false;
    bool IsAttackMode_2 = false;
    bool IsAttackMode_3 = false;
    bool IsAttackMode_4 = false;
    bool IsRouletteMode = false;
    int32_t ElementalChangeCheck = 0;
    float currentSpeed2 = 0.0f;

    // Per-kind routine state.
    plat::Ref<plat::Animation> ArashiKing_Buff1Anim;
    plat::Ref<plat::Animation> ArashiKing_Buff2Anim;
    plat::Ref<plat::Animation> ArashiKing_Buff3Anim;
    plat::Ref<plat::Animation> ArashiKing_Buff4Anim;
    plat::Ref<plat::Animation> ArashiKing_Buff5Anim;
    plat::Ref<plat::Animation> ArashiKing_Buff6Anim;
    plat::Ref<plat::Animation> ArashiKing_Buff7Anim;
    plat::Ref<plat::Animation> ArashiKing_Buff8Anim;
    float ArashiKing_Buff1Time = 0.0f;
    float ArashiKing_Buff2Time = 0.0f;
    float ArashiKing_Buff3Time = 0.0f;
    float ArashiKing_Buff4Time = 0.0f;
    float ArashiKing_Buff5Time = 0.0f;
    float ArashiKing_Buff6Time = 0.0f;
    float ArashiKing_Buff7Time = 0.0f;
    float ArashiKing_Buff8Time = 0.0f;
    bool IssBossArashiKing_Buff1_Action = false;
    bool IssBossArashiKing_Buff2_Action = false;
    bool IssBossArashiKing_Buff3_Action = false;
    bool IssBossArashiKing_Buff4_Action = false;
    bool IssBossArashiKing_Buff5_Action = false;
    bool IssBossArashiKing_Buff6_Action = false;
    bool IssBossArashiKing_Buff7_Action = false;
    bool IssBossArashiKing_Buff8_Action = false;
    float BossArashiKing_Buff1_Time = 0.0f;
    float BossArashiKing_Buff2_Time = 0.0f;
    float BossArashiKing_Buff3_Time = 0.0f;
    float BossArashiKing_Buff4_Time = 0.0f;
    float BossArashiKing_Buff5_Time = 0.0f;
    float BossArashiKing_Buff6_Time = 0.0f;
    float BossArashiKing_Buff7_Time = 0.0f;
    float BossArashiKing_Buff8_Time = 0.0f;
    bool IsArashiKingAbilityIcon = false;
    bool IsMountAbilityIcon = false;
    bool IsNetabareAbilityIcon = false;
    int32_t BossBakuhaYokokuDeadCount = 0;
    float BossBakuhaYokoku_S_Time = 0.0f;
    bool IsBossBakuhaYokoky_S_Action = false;
    float BossBakuhaYokoku_M_Time = 0.0f;
    bool IsBossBakuhaYokoky_M_Action = false;
    bool IsMountJankenTiming1 = false;
    bool IsMountJankenTiming2 = false;
    plat::Ref<plat::Animation> BenkeiCounter1Animation;
    plat::Ref<plat::Animation> BenkeiCounter2Animation;
    int32_t BossBenkeiDeadCount = 0;
    bool BenkeiSubSystemInit = false;
    bool BenkeiSkill1 = false;
    bool BenkeiSkill2 = false;

    // Animation.
    plat::Ref<plat::Animation> BossAnim;
    plat::Ref<plat::Animation> BossAnim2;
    plat::Ref<plat::Animation> BossAnim3;
    // Lengths of "WaitAttack", "WaitAttack2" ... "WaitAttack6"; play speeds set by the routines.
    float BaseAnimationTime = 0.0f;
    float BaseAnimationTime2 = 0.0f;
    float BaseAnimationTime3 = 0.0f;
    float BaseAnimationTime4 = 0.0f;
    float BaseAnimationTime5 = 0.0f;
    float BaseAnimationTime6 = 0.0f;
    float animationSpeed = 0.0f;
    float animationSpeed2 = 0.0f;
    float animationSpeed3 = 0.0f;
    float animationSpeed4 = 0.0f;
    float animationSpeed5 = 0.0f;
    float animationSpeed6 = 0.0f;
    // The six wind-ups' lengths and speeds, by attack number - 1.
    float* BaseAnimationTimes(int index);
    float* AnimationSpeeds(int index);
    // The eight ArashiKing buff players and their lengths, by buff number - 1.
    plat::Ref<plat::Animation>* ArashiKingBuffAnim(int index);
    float* ArashiKingBuffTime(int index);
    std::string tmpAnimName;
    float eventTiming = 0.0f;
    float eventTiming2 = 0.0f;

    // Stage objects.
    plat::Ref<plat::Transform> _transform;
    plat::Ref<plat::Transform> _ActiveBossTransform;
    plat::Ref<plat::GameObject> abmGo;
    plat::Ref<plat::ParticleSystem> DeathBlow1;
    plat::Ref<plat::ParticleSystem> DeathBlow2;
    plat::Ref<plat::ParticleSystem> DeathBlow3;
    plat::Ref<plat::ParticleSystem> DeathBlow4;
    plat::Ref<plat::ParticleSystem> DeathBlow5;
    plat::Ref<plat::ParticleSystem> AttackPattern;
    plat::Ref<plat::ParticleSystem> RouletteProb;
    // The switch effect's instance during a change entry.
    plat::Ref<plat::GameObject> ballIns;

    // Slot widgets and companions, linked by the "BossUnit" template.
    plat::Ref<plat::Image> FrameImage;
    plat::Ref<plat::Image> UnitIconImage;
    plat::Ref<plat::Image> DeadIconImage;
    plat::Ref<plat::Image> HideIconImage;
    plat::Ref<plat::Image> AttributeFrameImage;
    plat::Ref<plat::Image> AttributeImage;
    plat::Ref<plat::Image> PersonalImage;
    plat::Ref<plat::Slider> HpSlider;
    plat::Ref<plat::Slider> SkillSlider;
    plat::Ref<plat::Text> CurrentHPText;
    BossSound* Voices = nullptr;
    BossEnemyAI* BossAI = nullptr;

    // The boss's own enemy row, which the attribute roulette may change.
    ClientEnemyData::Data& OwnBossData() { return ownRow_; }
    BossKind Kind_() const { return BossData ? BossKindOf(BossData->EnemyID) : BossKind::None; }

    // Set-up from sortie entry no (1-based): rows, stats, voices, AI, slot images, model and effects.
    plat::Task<> Initialize(int no);

    // Tick, trigger and routine hooks.
    void Poison3Sec(int value);
    void SpecialSkillCheck();
    plat::Task<> TargetRateCheck();
    void StopAnimation(bool isStop) override;
    void BossSkillPlay();
    void ChangeElement() {}
    void ChangeStartCountDown();
    void ChangeCountDown();

    // The routines of the boss kinds, each one pass, forwarded to the registered routines.
    plat::Task<> BossNetBenkeiRoutine();
    plat::Task<> BossMenheraRoutine();
    plat::Task<> BossMountRoutine();
    plat::Task<> BossNetabareRoutine();
    plat::Task<> BossBakuhaYokoku_S();
    plat::Task<> BossBakuhaYokoku_M();
    plat::Task<> BossBakuhaYokoku_L();
    plat::Task<> BossArashiKingRoutine();
    plat::Task<> BossArashiKing_Buff_Routine(int n);  // n = 1 to 5
    plat::Task<> KingVelmora();
    plat::Task<> CO_NetBenkeiCounter2();

    // Hits, recovery, death and entry.
    plat::Task<> Damage() override;
    plat::Task<> Damage(int damage);
    plat::Task<> Miss() override;
    void Recover(int value) override;
    plat::Task<> Dead();
    plat::Task<> Appear() override;
    plat::Task<> ChangeAppear();
    void Change() override;
    plat::Task<> PlayEffect(const ClientAbilityData::Data& ability,
                            std::optional<plat::Vector3> position = std::nullopt) override;
    // Plays the effect once and releases its object when it ends.
    plat::Task<> WaitAndDestroy(plat::Ref<plat::ParticleSystem> ps);

    // Buff icons and lines on the boss panel. The icon slots are shared by every boss: only the active boss
    // writes them, and a boss that becomes active lays them out with its own buffs.
    plat::Task<> BuffIconSet(Buff buff);
    plat::Task<> BuffIconSet();
    plat::Task<> BuffIconReplace(Buff buff, bool isTime);
    plat::Task<> BuffIconDel(Buff buff);
    void ActiveBuffTextSet();
    static std::string BuffCategoryName(const BuffData& buff);
    void IconHide() {}
    plat::Task<> PlayEffect(std::string effect);

    // Shows the boss's HP on its slot, and on the panel when it is the active boss.
    void ShowHp(bool onPanel);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    ClientEnemyData::Data ownRow_;
    BossEnemyAI ownAI_;
    void StartRoutine(BossKind kind);
    plat::Task<> StartCountDown();
    plat::Task<> LockCountDown();
    plat::Task<> ShowStageText(std::string text, plat::Color color, std::optional<float> size);
    plat::Task<> ShowSlotText(std::string text);
    plat::Task<> LoadKindEffects(BossKind kind);
    plat::Task<> StartSwitchEffect();
};
