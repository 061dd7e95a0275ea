/*
 * Describes the ArashiKing boss as one table of settings and hooks, which BossRoutineSet hands to
 * RunRoutine. PhaseCheck compares the HP rate with two thresholds and awaits PhaseTwo or
 * PhaseThree, and both run their scene inside Held, which stops the battle and starts it again.
 * Flags on the boss carry the result onwards: the IsAttackMode flags record the phases already
 * entered, and IsHyperJanken switches the roulette. SpecialSkillUseCount picks both the charge
 * voice and the special that follows it.
 */
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/BattleManager.h"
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

namespace {

using BossSideCalls::Voice;

// Compared with CurrentHpRate: 0.8 and above stays in the first phase, and the third needs a rate
// strictly below 0.4, so exactly 0.4 does not start it.
constexpr float kPhase2 = 0.8f;
constexpr float kPhase3 = 0.4f;
constexpr int kPhase2Ms = 3267;
constexpr int kAppear3Ms = 1000;
constexpr int kBackgroundMs = 1833;

plat::Ref<UnitController> ActiveUnit() {
    auto units = UnitManager::Instance();
    return units ? units->ActiveUnit : plat::Ref<UnitController>();
}

void FreezeActive(bool stop) {
    if (auto unit = ActiveUnit()) unit->StopAnimation(stop);
}

// Throwing leaves the phase body at once and lands in Held's catch, so the remaining steps are
// skipped while the unit and the battle state are still restored.
void Gone(const plat::Ref<BossController>& self) {
    if (!self) throw std::runtime_error("the boss left during its phase");
}

// A phase holds the battle; whatever fails inside it, the unit active then moves again and the battle plays on.
template <class Body>
plat::Task<> Held(BossController& boss, Body body) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    // The body waits several times and the boss can leave meanwhile, so it gets a Ref it can test
    // again instead of the bare reference.
    plat::Ref<BossController> self(&boss);
    try {
        battle->StateChange(BattleState::SkillActivation);
        FreezeActive(true);
        co_await body(self);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss phase failed: ") + e.what());
    }
    // Sits after the try block so that it runs whether the body finished or threw; inside the try,
    // a failed line would leave the unit frozen.
    FreezeActive(false);
    // Back to Play from the hold, but an end the battle reached meanwhile stands.
    if (battle && battle->CurrentState() == BattleState::SkillActivation) battle->StateChange(BattleState::Play);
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
    // The load was a wait, so the battle and its image are tested again before use.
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
    // The flags are set before Held, so a phase whose scene fails, or finds no battle, still
    // counts as entered and PhaseCheck does not repeat it.
    boss.IsAttackMode = true;
    boss.IsAttackMode_1 = true;
    // Captures nothing and takes the Ref by value, so all that the coroutine needs across its
    // waits lies in its own frame.
    auto body = [](plat::Ref<BossController> self) -> plat::Task<> {
        co_await BossSideCalls::BossArashiKingLine("P2_1");
        Gone(self);
        if (self->BossAnim) self->BossAnim->Play("Appear2");
        // Runs even without an animator, so the hold lasts equally long with or without the
        // picture.
        co_await plat::Delay(kPhase2Ms);
    };
    co_await Held(boss, body);
}

plat::Task<> PhaseThree(BossController& boss) {
    boss.IsAttackMode_1 = true;
    boss.IsAttackMode_2 = true;
    // From here on Roulette uses the hyper version for checkType 1.
    boss.IsHyperJanken = true;
    auto body = [](plat::Ref<BossController> self) -> plat::Task<> {
        co_await BossSideCalls::BossArashiKingLine("P3_1");
        Gone(self);
        if (self->BossAnim) self->BossAnim->Play("Appear3");
        co_await plat::Delay(kAppear3Ms);
        co_await ShowBackground();
        // The two delays add up to 1000 + 1833 = 2833 ms, with the background's loading time
        // between them; the icons and the second line come only after that.
        co_await plat::Delay(kBackgroundMs);
        ShowElementIcons();
        co_await BossSideCalls::BossArashiKingLine("P3_2");
    };
    co_await Held(boss, body);
}

// Phases only advance, one per cycle end.
plat::Task<> PhaseCheck(BossController& boss) {
    // The rate is read once, so all branches judge the same value. A boss falling from 0.9 to 0.3
    // within one cycle takes PhaseTwo now, as IsAttackMode_1 is still unset, and PhaseThree at the
    // next check if the rate is still below 0.4.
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
    // Overwrites the result of the previous cycle. The second check runs only after the first
    // returned false, so a cycle makes one or two draws.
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
    // Counts 0 to 3 have a charge voice. The fifth special, at count 4, charges silently although
    // SpecialOf still has a strike for it.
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
    // The tables hold five uses; any other count returns a special that does not strike, before an
    // index is taken.
    if (n < 0 || n >= 5) {
        s.strikes = false;
        return s;
    }
    s.hasStrikeVoice = true;
    s.strikeVoice = kUses[n].strike;
    // The count starts at 0 and the state names at 1: a count of 2 gives "DeathBlow3", the
    // Deathblow3 voice, DamageRate3 and AbilityID3.
    s.state = "DeathBlow" + std::to_string(n + 1);
    s.afterVoice = true;
    s.after = kUses[n].after;
    // Without a data row the rate and ability keep the defaults of Special, while state and voices
    // are still set.
    if (const auto* row = boss.BossSpecialSkillData.Get()) {
        const float rates[] = {row->DamageRate1, row->DamageRate2, row->DamageRate3, row->DamageRate4,
                               row->DamageRate5};
        const int abilities[] = {row->AbilityID1, row->AbilityID2, row->AbilityID3, row->AbilityID4, row->AbilityID5};
        s.rate = rates[n];
        s.ability = abilities[n];
    }
    return s;
}

}  // namespace

plat::Task<> ArashiKingAbilityIconSet(BossController& boss) {
    // Chosen before the first wait, so the icon shows the phase at the time of the call.
    const char* name = boss.IsAttackMode_2 ? "Ability_Add" : "Ability_Hide";
    auto manager = BossManager::Instance();
    if (manager) co_await SetBossAbilityIcon(manager->Ability1, name);
}

// Three phases by HP; normal attacks set its element, every hit uses its own stronger table; five specials;
// phase-2 side effects beside the ticks and phase-3 reactions after hits. Draw order of a cycle: the strike
// chance, the miss, the picker, then (below 0.4) the lottery.
const RoutineKind& ArashiKingKind() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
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
            // Wind-ups 1 to 3 have a second state and set an element, 4 and 5 have neither. So n =
            // 1 gives "WaitAttack", "WaitAttack_2" and element 1, while n = 4 gives "WaitAttack4",
            // an empty second state and element 0.
            RoutineKind::WindUp w{kFill[(n - 1) % 5], base, n <= 3 ? base + "_2" : std::string(), n};
            w.element = n <= 3 ? n : 0;
            return w;
        };
        k.special = &SpecialOf;
        k.chargeVoice = &ChargeVoice;
        k.hitVoice = [](int attackType) { return attackType >= 1 && attackType <= 6 ? attackType : 0; };
        k.afterHit = [](BossController& boss, UnitController&) { ArashiKingHitReaction(boss); };
        k.phaseCheck = &PhaseCheck;
        k.lottery = &Lottery;
        k.roulette = &Roulette;
        k.afterCountdown = [](BossController& boss) { return boss.BuffIconSet(); };
        return k;
    }();
    return kind;
}
