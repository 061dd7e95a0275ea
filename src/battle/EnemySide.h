#pragma once

#include <cstdint>
#include <vector>

#include "battle/Combatant.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The enemy side of a battle as the battle core sees it. The trainer and boss folders implement these and
// register their managers (Seam<ITrainerManager>, Seam<IBossManager>, Seam<IEnemyManager>) when their scene
// starts.

// The kind of an enemy's current attack, read by the damage rules and the unit's hit reaction.
enum class EnemyAttackCategory : int32_t {
    NormalAttack = 1,
    SkillAttack15 = 11,
    SkillAttack20 = 12,
    SpecialSkill1 = 21,
    SpecialSkill2 = 22,
};

// Shared by trainer monsters, bosses and normal enemies.
class EnemyCombatant : public Combatant {
  public:
    EnemyAttackCategory AttackCategory = EnemyAttackCategory::NormalAttack;

    // The party unit's normal hit on this enemy. Its first step, before any wait, computes the hit from the
    // active unit's IsCriticalHit; then the number, the HP and the death check. Started without waiting.
    virtual plat::Task<> Damage() = 0;
    // A fixed hit, as a skill's chain attack deals: the number and the HP, never below 0; a fall waits for
    // the dead check that follows the skill. Started without waiting.
    virtual plat::Task<> Damage(int damage) {
        Hp = Hp > damage ? Hp - damage : 0;
        co_return;
    }
    // The pooled "Miss" text over the enemy. Started without waiting.
    virtual plat::Task<> Miss() = 0;
};

// A normal enemy (the road without trainers). Its Change is refused by the battle loop.
class IEnemyController : public EnemyCombatant {
  public:
    CombatantKind Kind() const final { return CombatantKind::Enemy; }
    int32_t Element() const override { return EnemyData->Element; }

    MasterRef<ClientEnemyData::Data> EnemyData;
};

// The voices of a trainer monster; each plays one voice and returns at once.
class ITrainerSound {
  public:
    virtual ~ITrainerSound() = default;
    virtual void VoiceAttack() = 0;
    virtual void VoiceCritical15() = 0;
    virtual void VoiceCritical20() = 0;
    virtual void VoiceCriticalWait15() = 0;
    virtual void VoiceCriticalWait20() = 0;
};

// One monster of the enemy trainer's team.
class ITrainerController : public EnemyCombatant {
  public:
    CombatantKind Kind() const final { return CombatantKind::Trainer; }
    int32_t Element() const override { return TrainerData->Element; }

    // The monster's enemy row; IsRare chooses the rare opening banner.
    MasterRef<ClientEnemyData::Data> TrainerData;
    // Set to "Battle_UnitIcon_Select" and shown for the active monster at the start.
    plat::Ref<plat::Image> DeadIconImage;
    // Empty until the monster's voices are set up.
    ITrainerSound* Sound = nullptr;

    // Queues a Change for this monster on the director's action queue.
    virtual void Change() = 0;
    // Keeps the monster from being switched in for the first 5 s of the battle: clears IsChangeWait after
    // one frame and 5 s. The opening sets IsChangeWait and starts it for every monster but the active one.
    virtual void ChangeStartCountDown() = 0;
};

class IBossSound {
  public:
    virtual ~IBossSound() = default;
    virtual void VoiceWin() = 0;
};

// One boss.
class IBossController : public EnemyCombatant {
  public:
    CombatantKind Kind() const final { return CombatantKind::Boss; }
    int32_t Element() const override { return BossData->Element; }

    MasterRef<ClientEnemyData::Data> BossData;
    // The charging boss's bonus, added to every one of its hits on a party unit (0 for other bosses).
    int32_t netabareAttack = 0;
    IBossSound* Sound = nullptr;

    // Queues a Change for this boss on the director's action queue.
    virtual void Change() = 0;
};

// The trainer side's status panel images that the party's matchup animation moves.
struct BattleTrainerUI {
    plat::Ref<plat::Image> AttackAttributeSprite;
    plat::Ref<plat::Image> DefenceAttributeSprite;
    // The damage-rate label and the attack gauge's fill, set by the active monster's tick.
    plat::Ref<plat::Image> RateSprite;
    plat::Ref<plat::Image> SliderSprite;
    plat::Ref<plat::Slider> AttackSpeedSlider;
    plat::Ref<plat::Text> TargetTempDamageText;
    // What the panel shows of the active monster: written when a monster is put on it and by its hits.
    plat::Ref<plat::Slider> SkillSlider;
    plat::Ref<plat::Slider> HPSlider;
    plat::Ref<plat::Text> LevelText;
    plat::Ref<plat::Text> NameText;
    plat::Ref<plat::Text> CurrentHPText;
    plat::Ref<plat::Text> MaxHPText;
    plat::Ref<plat::Text> BuffName1;
    plat::Ref<plat::Text> BuffName2;
    plat::Ref<plat::Text> BuffName3;
    plat::Ref<plat::Image> AttributeSprite;
    // The clash wave under AttackAttributeSprite, played by the matchup animations.
    plat::Ref<plat::ParticleSystem> Eff;
};

// The trainer side of every battle whose type is not 2.
class ITrainerManager {
  public:
    virtual ~ITrainerManager() = default;

    std::vector<plat::Ref<ITrainerController>> Trainers;
    plat::Ref<ITrainerController> ActiveTrainer;
    BattleTrainerUI battleTrainerUI;
    // The timed switch-out has started (the unit's element beats the active monster's).
    bool IsTimeStart = false;

    // Builds the team from the stage's trainer data; afterwards Trainers and ActiveTrainer are filled.
    virtual plat::Task<> Initialize() = 0;
    // Waits 500 ms twice, then moves every monster's figure in; completes when the move ends.
    virtual plat::Task<> TrainerCharaAppearSpeech() = 0;
    // IsTimeStart = the unit-to-trainer matchup is Good.
    virtual void CheckTrainerToUnitWeakness() = 0;
    // Makes the monster the active one (UnitChange, "戻れ！ " + name + "！", ball, entrance, weakness check)
    // and returns the battle to Play. Called only by the battle loop for a queued Change.
    virtual plat::Task<> ActiveChange(plat::Ref<ITrainerController> trainer) = 0;
    // After a death: TrainerDead and the next living monster queued as Change, or StageClear.
    virtual plat::Task<> DeadCheck() = 0;
};

// The boss side of a battle of type 2.
class IBossManager {
  public:
    virtual ~IBossManager() = default;

    std::vector<plat::Ref<IBossController>> Bosses;
    plat::Ref<IBossController> ActiveBoss;
    bool IsTimeStart = false;

    // Builds the bosses from the sortie's enemy list.
    virtual plat::Task<> Initialize() = 0;
    // The two opening speech lines of a boss battle.
    virtual plat::Task<> BossCharaAppearSpeech() = 0;
    virtual void CheckBossToUnitWeakness() = 0;
    virtual plat::Task<> ActiveChange(plat::Ref<IBossController> boss) = 0;
    // After a death: BossDead and the next living boss queued as Change, or StageClear.
    virtual plat::Task<> DeadCheck() = 0;
};

// The normal-enemy road's manager, read by the damage rules.
class IEnemyManager {
  public:
    virtual ~IEnemyManager() = default;

    plat::Ref<IEnemyController> ActiveEnemy;
};

// The boss intro talks of stages 15, 25, 46, 56 and 66: each shows its first line; the talk advances by taps
// and its last line calls BattleManager::BStart().
class IBattleScenario {
  public:
    virtual ~IBattleScenario() = default;
    virtual void BossMount1() = 0;
    virtual void BossMenhera1() = 0;
    virtual void BossNetabare1() = 0;
    virtual void BossNetBenkei1() = 0;
    virtual void BossArashiKing1() = 0;
};
