/*
 * Sets up one boss of a battle from its sortie entry. Initialize finds the master rows, scales the
 * stats, starts voices and AI, fills the slot widgets, then loads the model and the effects of the
 * boss's kind. The steps lean on one another: the kind is read through BossData, and the wind-up
 * lengths through BossAnim, so both must be set before LoadKindEffects runs. Loading spans many
 * waits, and a Ref to the boss is tested after them so that set-up stops if the boss is gone. The
 * index accessors at the end let loops reach the numbered fields.
 */
#include "battle/enemy/BossController.h"

#include <fmt/format.h>

#include <string>

#include "battle/enemy/BossSound.h"
#include "battle/enemy/TrainerLevel.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "platform/base/Error.h"
#include "platform/base/Quaternion.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace {

void Show(const plat::Ref<plat::Image>& image, bool on) {
    if (image) image->SetEnabled(on);
}

// The animation player sits on the model's first child, not on its root. A missing or childless
// root gives an empty Ref, which StateLength and the other users here accept.
plat::Ref<plat::Animation> FirstChildPlayer(const plat::Ref<plat::Transform>& root) {
    if (!root || root->ChildCount() == 0) return {};
    return root->GetChild(0)->GetGameObject()->GetComponent<plat::Animation>();
}

// Gives 0 when there is no player or the player lacks the state, so a length of 0 means "no such
// animation" to whoever divides by it or waits on it.
float StateLength(const plat::Ref<plat::Animation>& player, const std::string& state) {
    if (!player) return 0.0f;
    auto* s = player->GetState(state);
    return s ? s->Length() : 0.0f;
}

// How many wind-ups ("WaitAttack", "WaitAttack2", ...) each kind's model has.
int WindUps(BossKind kind) {
    switch (kind) {
        case BossKind::NetBenkei:
        case BossKind::Netabare:
            return 6;
        case BossKind::ArashiKing:
            return 5;
        case BossKind::Menhera:
        case BossKind::Mount:
            return 3;
        case BossKind::BakuhaYokoku_S:
        case BossKind::BakuhaYokoku_M:
        case BossKind::BakuhaYokoku_L:
        case BossKind::KingVelmora:
            return 2;
        case BossKind::None:
            break;
    }
    return 0;
}

}  // namespace

plat::Task<> BossController::Initialize(int no) {
    plat::Ref<BossController> self(this);
    GetGameObject()->SetName("No" + std::to_string(no));
    IsChangeWait = true;
    // no counts from 1 and MyNumber from 0: entry 1 becomes 0.
    MyNumber = no - 1;
    const auto& list = UserManager::MissionEnemyData;
    // Must come before the indexing below. With three enemies, 1 to 3 pass, while 0 and 4 throw.
    if (no < 1 || no > static_cast<int>(list.size()))
        throw plat::ArgumentError(fmt::format("The sortie has no enemy number {}", no));
    battleBossData = list[no - 1];
    if (!battleBossData) throw plat::ArgumentError(fmt::format("The sortie's enemy {} is empty", no));
    auto row = ClientEnemyData::Instance()->Find(battleBossData->EnemyID);
    if (!row) throw plat::ArgumentError(fmt::format("No enemy row for boss {}", battleBossData->EnemyID));
    // The copy has to be filled before BossData is pointed at it, because Kind_ takes the enemy ID
    // from there and LoadKindEffects depends on that kind.
    ownRow_ = *row;
    BossData = MasterRef<ClientEnemyData::Data>(&ownRow_, ClientEnemyData::ClassName);
    const auto& personalities = ClientEnemyPersonalityData::Instance()->Find(ownRow_.Personality);
    Personalities.assign(personalities.begin(), personalities.end());
    BossAttackData = ClientEnemyBossAttackData::Instance()->Find(ownRow_.BossAttackID);
    // Attack rows are required, unlike the special skill below, so an empty result stops the
    // set-up.
    if (BossAttackData.empty())
        throw plat::ArgumentError(
            fmt::format("No boss attack rows {} for boss {}", ownRow_.BossAttackID, ownRow_.EnemyID));
    // A boss without a special skill, or without its trigger rule, simply never uses one.
    BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(ownRow_.SkillID);
    // The rate row's ID is stored in the skill row, so there is nothing to look up without a
    // skill.
    if (BossSpecialSkillData)
        BossSpecialSkillRateData = ClientBossSpecialSkillRateData::Instance()->Find(BossSpecialSkillData->RateID);
    BossAttackRateData = ClientBossAttackData::Instance()->Find(battleBossData->EnemyID);
    BaseBossData = ClientEnemyBaseStatusData::Instance()->Find(ownRow_.BaseStatusID);
    LevelBossData = ClientEnemyLevelStatusData::Instance()->Find(ownRow_.LevelStatusID);
    if (!BaseBossData || !LevelBossData)
        throw plat::ArgumentError(fmt::format("No base-status or growth row for boss {}", ownRow_.EnemyID));

    Level = ownRow_.Level;
    const TrainerStats stats = ScaleTrainerStats(*BaseBossData, *LevelBossData, Level);
    Attack = stats.Attack;
    Hp = stats.Hp;
    Speed = BaseBossData->Speed;  // a boss's interval does not shrink with its level

    if (Voices) co_await Voices->Init(*this, no);
    // The boss may have been destroyed during the wait, so self is tested before its fields are
    // used again.
    if (!self) co_return;
    // An AI that was linked beforehand wins; otherwise the boss falls back on the one it holds
    // itself.
    if (!BossAI) BossAI = &ownAI_;
    BossAI->Init(*this, ownRow_, BossAttackRateData);
    // Hp must already hold the scaled value here. HpMax is the divisor of CurrentHpRate and the
    // amount that BossManager::Refill restores.
    HpMax = Hp;
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));

    co_await AtlasManager::SetSprite(FrameImage, "CommonIconAtlas", ConstData::UnitRarerityFrame(ownRow_.Rarerity));
    co_await AtlasManager::SetSprite(UnitIconImage, "UnitIconAtlas", ownRow_.Thumbnail);
    co_await AtlasManager::SetSprite(AttributeFrameImage, "CommonIconAtlas",
                                     ConstData::AttributeRarerityFrame(ownRow_.Rarerity));
    co_await AtlasManager::SetSprite(AttributeImage, "AttributeAtlas", ConstData::AttributeIcon(ownRow_.Element));
    if (!self) co_return;
    // The range is set before the value, so a slider that clamps to its range can't cut the value.
    // With 5000 HP it runs from 0 to 5000 and starts full.
    if (HpSlider) {
        HpSlider->SetMinValue(0.0f);
        HpSlider->SetMaxValue(static_cast<float>(Hp));
        HpSlider->SetValue(static_cast<float>(Hp));
    }

    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::Error("BossController: no asset loader");
    // The battle model's asset name is the row's prefab name plus "_T".
    abmGo = co_await loader->LoadInstantiate(ownRow_.Prefab + "_T");
    if (!self) co_return;
    _ActiveBossTransform = abmGo->GetTransform();
    _ActiveBossTransform->SetPosition(ConstData::BattleActiveEnemyPos);
    // Needed before LoadKindEffects: with no player there, all the wind-up lengths would come out
    // as 0.
    BossAnim = FirstChildPlayer(_ActiveBossTransform);

    co_await LoadKindEffects(Kind_());
    if (!self) co_return;
    AttackPattern = co_await loader->LoadInstantiate<plat::ParticleSystem>("Buff_AttackPattern", _ActiveBossTransform);
    if (!self) co_return;
    if (AttackPattern) AttackPattern->GetTransform()->SetLocalPosition({-1.4f, -3.0f, 0.0f});
    RouletteProb =
        co_await loader->LoadInstantiate<plat::ParticleSystem>("Buff_RouletteProbability", _ActiveBossTransform);
    if (!self) co_return;
    if (RouletteProb) RouletteProb->GetTransform()->SetLocalPosition({0.0f, -3.0f, 0.0f});

    Show(DeadIconImage, false);
    // The first entry starts revealed, with its cover icon off. Later entries have their frame,
    // unit icon and personality image switched off and their cover icon left as it was.
    if (no == 1) {
        Show(HideIconImage, false);
    } else {
        Show(FrameImage, false);
        Show(UnitIconImage, false);
        if (PersonalImage) PersonalImage->GetGameObject()->SetActive(false);
    }
}

// Loads what depends on the kind: counter effects for NetBenkei, wind-up lengths and three death
// blows for all kinds but None, and eight buff effects for ArashiKing. It needs
// _ActiveBossTransform as the death blows' parent.
plat::Task<> BossController::LoadKindEffects(BossKind kind) {
    if (kind == BossKind::None) co_return;
    plat::Ref<BossController> self(this);
    auto loader = AssetLoader::Instance();
    if (kind == BossKind::NetBenkei) {
        auto counter1 = co_await loader->LoadInstantiate("EBoss_NetBenkei_Counter1");
        auto counter2 = co_await loader->LoadInstantiate("EBoss_NetBenkei_Counter2");
        if (!self) co_return;
        BenkeiCounter1Animation = FirstChildPlayer(counter1->GetTransform());
        BenkeiCounter2Animation = FirstChildPlayer(counter2->GetTransform());
    }
    // A kind with 3 wind-ups reads "WaitAttack", "WaitAttack2" and "WaitAttack3" into the first
    // three fields and leaves the other three at their defaults. The count must stay within 6,
    // since BaseAnimationTimes returns null beyond that and the loop dereferences the result
    // unchecked.
    const int windUps = WindUps(kind);
    for (int i = 0; i < windUps; ++i)
        *BaseAnimationTimes(i) = StateLength(BossAnim, i == 0 ? "WaitAttack" : "WaitAttack" + std::to_string(i + 1));
    // Fields and asset names are paired by position, so the two arrays must keep the same order
    // and length.
    plat::Ref<plat::ParticleSystem>* blows[] = {&DeathBlow1, &DeathBlow2, &DeathBlow3};
    const char* names[] = {"Enemy_Deathblow_1.5", "Enemy_Deathblow_2.0", "Enemy_Deathblow_EX"};
    for (int i = 0; i < 3; ++i) {
        auto blow = co_await loader->LoadInstantiate<plat::ParticleSystem>(names[i], _ActiveBossTransform);
        if (!self) co_return;
        *blows[i] = blow;
        // A death blow that didn't load leaves its field empty, and the loop goes on to the next
        // one.
        if (!blow) continue;
        blow->GetTransform()->SetLocalPosition({-2.0f, -2.6f, 0.0f});
        blow->GetTransform()->SetLocalRotation(plat::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
    if (kind != BossKind::ArashiKing) co_return;
    IsSpecialJankenRate = true;
    // Index 0 loads "EBoss_ArashiKing_Buff1" and index 7 "EBoss_ArashiKing_Buff8". The player is
    // stored first, because its length is then read back through the same index.
    for (int i = 0; i < 8; ++i) {
        auto buff = co_await loader->LoadInstantiate("EBoss_ArashiKing_Buff" + std::to_string(i + 1));
        if (!self) co_return;
        *ArashiKingBuffAnim(i) = FirstChildPlayer(buff->GetTransform());
        *ArashiKingBuffTime(i) = StateLength(*ArashiKingBuffAnim(i), "Buff");
    }
}

// Returns the address of the field itself, so callers can write through it. An index outside 0 to
// 5 gives null.
float* BossController::BaseAnimationTimes(int index) {
    float* all[] = {&BaseAnimationTime,  &BaseAnimationTime2, &BaseAnimationTime3,
                    &BaseAnimationTime4, &BaseAnimationTime5, &BaseAnimationTime6};
    return index >= 0 && index < 6 ? all[index] : nullptr;
}

float* BossController::AnimationSpeeds(int index) {
    float* all[] = {&animationSpeed,  &animationSpeed2, &animationSpeed3,
                    &animationSpeed4, &animationSpeed5, &animationSpeed6};
    return index >= 0 && index < 6 ? all[index] : nullptr;
}

// Valid for 0 to 7, null otherwise. The order here must match ArashiKingBuffTime, so that one
// index means the same buff in both.
plat::Ref<plat::Animation>* BossController::ArashiKingBuffAnim(int index) {
    plat::Ref<plat::Animation>* all[] = {&ArashiKing_Buff1Anim, &ArashiKing_Buff2Anim, &ArashiKing_Buff3Anim,
                                         &ArashiKing_Buff4Anim, &ArashiKing_Buff5Anim, &ArashiKing_Buff6Anim,
                                         &ArashiKing_Buff7Anim, &ArashiKing_Buff8Anim};
    return index >= 0 && index < 8 ? all[index] : nullptr;
}

float* BossController::ArashiKingBuffTime(int index) {
    float* all[] = {&ArashiKing_Buff1Time, &ArashiKing_Buff2Time, &ArashiKing_Buff3Time, &ArashiKing_Buff4Time,
                    &ArashiKing_Buff5Time, &ArashiKing_Buff6Time, &ArashiKing_Buff7Time, &ArashiKing_Buff8Time};
    return index >= 0 && index < 8 ? all[index] : nullptr;
}

// A boss destroyed before its model was loaded has nothing to release. The loader is checked too,
// as it may already be gone.
void BossController::OnDestroy() {
    if (!abmGo) return;
    if (auto loader = AssetLoader::Instance()) loader->ReleaseInstance(abmGo);
}
