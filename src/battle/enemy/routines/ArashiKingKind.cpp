#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/AbilityCategory.h"
#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/routines/RoutineKinds.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using BossSideCalls::Voice;

constexpr float kTick = 0.1f;
constexpr float kPhase2 = 0.8f;
constexpr float kPhase3 = 0.4f;
constexpr int kPhase2Ms = 3267;
constexpr int kAppear3Ms = 1000;
constexpr int kBackgroundMs = 1833;
constexpr int kStressUp = 131;
constexpr int kStressBase = 3;

plat::Ref<UnitController> ActiveUnit() {
    auto units = UnitManager::Instance();
    return units ? units->ActiveUnit : plat::Ref<UnitController>();
}

void FreezeActive(bool stop) {
    if (auto unit = ActiveUnit()) unit->StopAnimation(stop);
}

void PlayFromStart(const plat::Ref<plat::Animation>& anim, const char* state) {
    if (!anim) return;
    anim->Play(state);
    if (auto* s = anim->GetState(state)) s->SetNormalizedTime(0.0f);
}

void Gone(const plat::Ref<BossController>& self) {
    if (!self) throw std::runtime_error("the boss left during its phase");
}

// A phase holds the battle; whatever fails inside it, the unit active then moves again and the battle plays on.
template <class Body>
plat::Task<> Held(BossController& boss, Body body) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    plat::Ref<BossController> self(&boss);
    try {
        battle->StateChange(BattleState::SkillActivation);
        FreezeActive(true);
        co_await body(self);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss phase failed: ") + e.what());
    }
    FreezeActive(false);
    if (battle) battle->StateChange(BattleState::Play);
}

// The background is dress only: a missing sprite costs the picture, never the phase.
plat::Task<> ShowBackground() {
    auto loader = AssetLoader::Instance();
    auto battle = BattleManager::Instance();
    if (!loader || !battle) co_return;
    std::shared_ptr<plat::Sprite> sprite;
    try {
        sprite = co_await loader->Load<plat::Sprite>("Back_ArashiKing");
    } catch (const std::exception&) {
        co_return;  // the loader has logged the address
    }
    if (battle && battle->BackGroundImage) battle->BackGroundImage->SetSprite(sprite);
    // The renderer keeps the sprite; the loader's hold on it goes back at once.
    if (auto l = AssetLoader::Instance()) l->Release(sprite);
}

void ShowElementIcons() {
    auto manager = BossManager::Instance();
    if (!manager || !manager->battleBossUI) return;
    if (manager->battleBossUI->AttackElementIcon) manager->battleBossUI->AttackElementIcon->SetActive(true);
    if (manager->battleBossUI->DefenceElementIcon) manager->battleBossUI->DefenceElementIcon->SetActive(true);
}

plat::Task<> PhaseTwo(BossController& boss) {
    boss.IsAttackMode = true;
    boss.IsAttackMode_1 = true;
    auto body = [](plat::Ref<BossController> self) -> plat::Task<> {
        co_await BossSideCalls::BossArashiKingLine("P2_1");
        Gone(self);
        if (self->BossAnim) self->BossAnim->Play("Appear2");
        co_await plat::Delay(kPhase2Ms);
    };
    co_await Held(boss, body);
}

plat::Task<> PhaseThree(BossController& boss) {
    boss.IsAttackMode_1 = true;
    boss.IsAttackMode_2 = true;
    boss.IsHyperJanken = true;
    auto body = [](plat::Ref<BossController> self) -> plat::Task<> {
        co_await BossSideCalls::BossArashiKingLine("P3_1");
        Gone(self);
        if (self->BossAnim) self->BossAnim->Play("Appear3");
        co_await plat::Delay(kAppear3Ms);
        co_await ShowBackground();
        co_await plat::Delay(kBackgroundMs);
        ShowElementIcons();
        co_await BossSideCalls::BossArashiKingLine("P3_2");
    };
    co_await Held(boss, body);
}

// Phases only advance, one per cycle end.
plat::Task<> PhaseCheck(BossController& boss) {
    const float h = boss.CurrentHpRate();
    if (h >= kPhase2) {
        boss.IsAttackMode = true;
    } else if (!boss.IsAttackMode_1) {
        co_await PhaseTwo(boss);
    } else if (h < kPhase3 && !boss.IsAttackMode_2) {
        co_await PhaseThree(boss);
    }
}

// Below 0.4 two tries; above it the flag stays as it was.
void Lottery(BossController& boss) {
    if (boss.CurrentHpRate() >= kPhase3) return;
    boss.IsElementalChange = BossSideCalls::IsPersonalityElementCheck(boss);
    if (!boss.IsElementalChange) boss.IsElementalChange = BossSideCalls::IsPersonalityElementCheck(boss);
}

void Roulette(BossController& boss, float seconds, int checkType) {
    if (checkType == 1 && boss.IsHyperJanken)
        BossSideCalls::HyperShuffleAttribute(boss, seconds, checkType);
    else
        BossSideCalls::ShuffleAttribute(boss, seconds, checkType);
}

void ChargeVoice(BossController& boss) {
    static const Voice kWaits[] = {Voice::CriticalWait, Voice::CriticalWait2, Voice::CriticalWait3,
                                   Voice::CriticalWait4};
    const int used = boss.SpecialSkillUseCount;
    if (used >= 0 && used < 4) BossSideCalls::PlayVoice(boss, kWaits[used]);
}

RoutineKind::Special SpecialOf(BossController& boss) {
    struct Use {
        Voice strike;
        Voice after;
    };
    static const Use kUses[] = {{Voice::CriticalSuper, Voice::Deathblow},
                                {Voice::CriticalSuper, Voice::Deathblow2},
                                {Voice::CriticalSuper, Voice::Deathblow3},
                                {Voice::CriticalNormal, Voice::Deathblow4},
                                {Voice::CriticalNormal, Voice::Deathblow4}};
    RoutineKind::Special s;
    const int n = boss.SpecialSkillUseCount;
    if (n < 0 || n >= 5) {
        s.strikes = false;
        return s;
    }
    s.hasStrikeVoice = true;
    s.strikeVoice = kUses[n].strike;
    s.state = "DeathBlow" + std::to_string(n + 1);
    s.afterVoice = true;
    s.after = kUses[n].after;
    if (const auto* row = boss.BossSpecialSkillData.Get()) {
        const float rates[] = {row->DamageRate1, row->DamageRate2, row->DamageRate3, row->DamageRate4,
                               row->DamageRate5};
        const int abilities[] = {row->AbilityID1, row->AbilityID2, row->AbilityID3, row->AbilityID4, row->AbilityID5};
        s.rate = rates[n];
        s.ability = abilities[n];
    }
    return s;
}

// A phase-3 reaction: the effect plays out in game time, then its buff lands, whatever the battle does.
plat::Task<> React(plat::Ref<BossController> self, int n) {
    auto anim = *self->ArashiKingBuffAnim(n - 1);
    const float length = *self->ArashiKingBuffTime(n - 1);
    PlayFromStart(anim, "Buff");
    co_await plat::Delay(static_cast<int64_t>(std::lround(length * 1000.0f)));
    if (!self) co_return;
    switch (n) {
        case 6:
            BuffManager::Add(*self, 184);
            break;
        case 7:
            if (auto unit = ActiveUnit()) AddUnitAbility(*unit, 186);
            break;
        case 8:
            BuffManager::Add(*self, 185);
            break;
        default:
            break;
    }
}

plat::Task<> Reaction(plat::Ref<BossController> self, int n) {
    try {
        co_await React(self, n);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss reaction failed: ") + e.what());
    }
}

void AfterHit(BossController& boss, UnitController&) {
    if (!boss.IsAttackMode_2) return;
    int n = 0;
    switch (DamageCalc::CheckWeaknessState(TargetState::BossToUnit)) {
        case WeaknessState::Good:
            n = 6;
            break;
        case WeaknessState::Weak:
            n = 7;
            break;
        case WeaknessState::Normal:
            n = 8;
            break;
        default:
            return;
    }
    Reaction(plat::Ref<BossController>(&boss), n).Forget();
}

struct SideEffect {
    float BossController::*timer;
    bool BossController::*action;
    float ClientBossAttackData::Data::*rate;
    float ClientBossAttackData::Data::*speed;
};
constexpr SideEffect kSideEffects[] = {
    {&BossController::BossArashiKing_Buff1_Time, &BossController::IssBossArashiKing_Buff1_Action,
     &ClientBossAttackData::Data::Ext1Rate, &ClientBossAttackData::Data::Ext1Speed},
    {&BossController::BossArashiKing_Buff2_Time, &BossController::IssBossArashiKing_Buff2_Action,
     &ClientBossAttackData::Data::Ext2Rate, &ClientBossAttackData::Data::Ext2Speed},
    {&BossController::BossArashiKing_Buff3_Time, &BossController::IssBossArashiKing_Buff3_Action,
     &ClientBossAttackData::Data::Ext3Rate, &ClientBossAttackData::Data::Ext3Speed},
    {&BossController::BossArashiKing_Buff4_Time, &BossController::IssBossArashiKing_Buff4_Action,
     &ClientBossAttackData::Data::Ext4Rate, &ClientBossAttackData::Data::Ext4Speed},
    {&BossController::BossArashiKing_Buff5_Time, &BossController::IssBossArashiKing_Buff5_Action,
     &ClientBossAttackData::Data::Ext5Rate, &ClientBossAttackData::Data::Ext5Speed},
};

void Deliver(BossController& boss, int n) {
    auto unit = ActiveUnit();
    switch (n) {
        case 1:
            if (unit) AddUnitAbility(*unit, 181);
            break;
        case 2:
            if (unit) {
                const float stress = BuffManager::GetUnitValue(*unit, AbilityCategory::StressDebuff);
                BuffManager::Add(*unit, kStressUp, std::floor(stress) + static_cast<float>(kStressBase));
            }
            break;
        case 3:
            BuffManager::Add(boss, 182);
            break;
        case 4:
            if (unit) AddUnitAbility(*unit, 171);
            break;
        case 5:
            BuffManager::Add(boss, 183);
            break;
        default:
            break;
    }
}

void SideEffectStep(BossController& boss, int n) {
    if (n < 1 || n > 5) return;
    const SideEffect& e = kSideEffects[n - 1];
    const auto* row = boss.BossAttackRateData.Get();
    float& t = boss.*e.timer;
    bool& playing = boss.*e.action;
    t += kTick;
    auto anim = *boss.ArashiKingBuffAnim(n - 1);
    if (playing) {
        if (t <= *boss.ArashiKingBuffTime(n - 1)) return;
        Deliver(boss, n);
        BossSideCalls::PlayVoice(boss, Voice::Attack2);
        if (anim) anim->Stop();
        playing = false;
        t = 0.0f;
        return;
    }
    if (!row || t < row->*e.speed) return;
    t = 0.0f;
    const int a = plat::Random::Range(0, 100);
    if (row->*e.rate < static_cast<float>(a)) return;
    PlayFromStart(anim, "Buff");
    playing = true;
    t = 0.0f;
}

}  // namespace

plat::Task<> ArashiKingAbilityIconSet(BossController& boss) {
    const char* name = boss.IsAttackMode_2 ? "Ability_Add" : "Ability_Hide";
    std::shared_ptr<plat::Sprite> sprite;
    try {
        sprite = co_await AtlasManager::Get("BossAbilityIconAtlas", name);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss ability icon missing: ") + e.what());
        co_return;
    }
    auto manager = BossManager::Instance();
    if (!manager || !manager->Ability1) co_return;
    manager->Ability1->SetSprite(sprite);
    manager->Ability1->SetEnabled(true);
}

plat::Task<> ArashiKingSideEffect(BossController& boss, int n) {
    try {
        SideEffectStep(boss, n);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss side effect failed: ") + e.what());
    }
    co_return;
}

// Three phases by HP; normal attacks set its element, every hit uses its own stronger table; five specials;
// phase-2 side effects beside the ticks and phase-3 reactions after hits. Draw order of a cycle: the strike
// chance, the miss, the picker, then (below 0.4) the lottery.
const RoutineKind& ArashiKingKind() {
    static const RoutineKind kind = [] {
        RoutineKind k;
        k.gateSkipsDead = false;
        k.countsWhenDead = true;
        k.windUps = 5;
        k.buffText = false;
        k.attackRateDraw = true;
        k.damageType = 1;
        k.entryLottery = false;
        k.onRun = [](BossController& boss) { boss.IsAttackMode = true; };
        k.onFirstTick = [](BossController& boss) { ArashiKingAbilityIconSet(boss).Forget(); };
        k.picker = &BossSideCalls::AttackRand_ArashiKing;
        k.windUp = [](int n) {
            static const int kFill[] = {1, 2, 3, 1, 2};
            const std::string base = n == 1 ? "WaitAttack" : "WaitAttack" + std::to_string(n);
            RoutineKind::WindUp w{kFill[(n - 1) % 5], base, n <= 3 ? base + "_2" : std::string(), n};
            w.element = n <= 3 ? n : 0;
            return w;
        };
        k.special = &SpecialOf;
        k.chargeVoice = &ChargeVoice;
        k.hitVoice = [](int attackType) { return attackType >= 1 && attackType <= 6 ? attackType : 0; };
        k.afterHit = &AfterHit;
        k.phaseCheck = &PhaseCheck;
        k.lottery = &Lottery;
        k.roulette = &Roulette;
        k.afterCountdown = [](BossController& boss) { return boss.BuffIconSet(); };
        return k;
    }();
    return kind;
}
