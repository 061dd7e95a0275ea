/*
 * Runs one tick of a boss routine, with the differences between bosses supplied as hooks and
 * switches in a RoutineKind. RunRoutine checks the gate, lets AttackTick advance the attack clock,
 * then runs the countdown of timed buffs. A cycle starts with isFirst set: FirstTick shows the
 * wind-up, later ticks add time, and StrikeAndCycleEnd strikes once the interval is reached and
 * picks the next attack. AttackRate carries that pick (number, rate, interval) from one cycle to
 * the next, and number 0 stands for the special.
 */
#include "battle/enemy/routines/RoutineFrame.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/AbilityManager.h"
#include "battle/BattleManager.h"
#include "battle/BuffData.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "data/master/ClientAbilityData.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using BossSideCalls::Voice;

constexpr float kTick = 0.1f;
constexpr float kRouletteShare = 0.75f;
constexpr float kLowHp = 0.3f;

plat::Ref<UnitController> ActiveUnit() {
    auto units = UnitManager::Instance();
    return units ? units->ActiveUnit : plat::Ref<UnitController>();
}

// Returns null while a link of the UI chain is missing. Callers ask for it anew at each use and do
// not keep the pointer over a wait.
plat::Slider* AttackSlider() {
    auto manager = BossManager::Instance();
    if (!manager || !manager->battleBossUI) return nullptr;
    return manager->battleBossUI->AttackSpeedSlider.Get();
}

void PlayState(BossController& boss, const std::string& name, float speed) {
    if (!boss.BossAnim) return;
    boss.BossAnim->Play(name);
    if (auto* state = boss.BossAnim->GetState(name)) {
        state->SetNormalizedTime(0.0f);
        state->SetSpeed(speed);
    }
}

BossSideCalls::Pick SpecialPick(const BossController& boss) {
    const auto* row = boss.BossSpecialSkillData.Get();
    if (!row) throw std::runtime_error("the boss has no special-skill row");
    const bool first = boss.SpecialSkillUseCount == 0;
    const float speed = first ? row->Speed1 : row->Speed2;
    // Number 0 marks the special for the rest of the cycle. With Speed 12 and a row speed of 2 the
    // interval is 6; a row speed of 0 or less gives 0, which avoids the division and makes the
    // strike due right after the wind-up tick.
    return {0, first ? row->DamageRate1 : row->DamageRate2, speed > 0.0f ? boss.Speed / speed : 0.0f};
}

void SpecialCheck(BossController& boss, const RoutineKind& kind) {
    if (kind.specialCheck)
        kind.specialCheck(boss);
    else
        boss.SpecialSkillCheck();
}

void Pick(BossController& boss, const RoutineKind& kind) {
    SpecialCheck(boss, kind);
    if (boss.IsSpecialSkill) {
        boss.AttackRate = SpecialPick(boss);
        return;
    }
    boss.AttackCategory = EnemyAttackCategory::NormalAttack;
    boss.AttackRate = kind.picker(boss);
}

// Draw order: one draw against the rows of the personality change; below 30 % HP a failed draw once more.
bool Lottery(BossController& boss) {
    bool won = BossSideCalls::IsPersonalityElementCheck(boss);
    if (!won && boss.CurrentHpRate() <= kLowHp) won = BossSideCalls::IsPersonalityElementCheck(boss);
    return won;
}

plat::Task<> SwitchOutAndRoulettes(BossController& boss, const RoutineKind& kind, float interval) {
    if (!boss.IsChangeReserve && !boss.IsElementalChange &&
        DamageCalc::CheckWeaknessState(TargetState::BossToUnit) != WeaknessState::Good) {
        // A matchup other than Good counts one more try and queues a switch-out, whatever the draw
        // returns; the queue is read at the end of the cycle. While it is set, no further try is
        // counted.
        ++boss.localChangeAITime;
        boss.IsElementalDefChange = BossSideCalls::TimeChangeEnemyAI(boss, boss.localChangeAITime);
        boss.IsChangeReserve = true;
    }
    if (!boss.IsElementalChange && !boss.IsElementalDefChange) co_return;
    // An elemental change takes precedence when both flags are set. With interval 8 and the
    // default share of 0.75 the roulette gets 6.
    const int checkType = boss.IsElementalChange ? 1 : 2;
    float share = kRouletteShare;
    if (kind.rouletteShare) {
        plat::Ref<BossController> self(&boss);
        share = co_await kind.rouletteShare(boss);
        if (!self) co_return;
    }
    if (kind.roulette)
        kind.roulette(boss, interval * share, checkType);
    else
        BossSideCalls::ShuffleAttribute(boss, interval * share, checkType);
    boss.IsElementalChange = false;
    boss.IsElementalDefChange = false;
}

plat::Task<> FirstTick(BossController& boss, const RoutineKind& kind) {
    if (kind.onFirstTick) kind.onFirstTick(boss);
    if (boss.IsChangeFirst) {
        // The entry hook must run before Pick, because it may set flags that the picker reads.
        if (kind.onEntry) co_await kind.onEntry(boss);
        Pick(boss, kind);
        if (kind.entryLottery && !boss.IsChangeReserve)
            boss.IsElementalChange = BossSideCalls::IsPersonalityElementCheck(boss);
    }
    // Both flags drop before the waits below, so a tick that arrives meanwhile does not begin the
    // cycle again.
    boss.IsChangeFirst = false;
    boss.isFirst = false;
    auto manager = BossManager::Instance();
    // A copy, so the slider and the roulette get the interval of this attack even if AttackRate
    // changes during a wait.
    const auto [attack, rate, interval] = boss.AttackRate;
    if (attack == 0) {
        if (manager) co_await manager->ChangeFillImage(4);
        PlayState(boss, "Wait", kind.specialWaitSpeed);
        if (boss.DeathBlow3) boss.DeathBlow3->Play();
        if (kind.chargeVoice)
            kind.chargeVoice(boss);
        else
            BossSideCalls::PlayVoice(boss, Voice::CriticalWait);
        boss.attackType = 1;
        if (kind.afterSpecialWindUp) kind.afterSpecialWindUp(boss);
    } else {
        const RoutineKind::WindUp w = kind.windUp(attack);
        if (manager) co_await manager->ChangeFillImage(w.fill);
        if (w.element > 0) boss.OwnBossData().Element = w.element;
        // The repeat state is for the same attack twice running. The special does not touch
        // currentAttackType, so attack 2, special, attack 2 still counts as a repeat.
        const bool repeat = !w.repeat.empty() && boss.currentAttackType == attack;
        boss.currentAttackType = attack;
        PlayState(boss, repeat ? w.repeat : w.first, *boss.AnimationSpeeds(attack - 1));
        boss.attackType = w.attackType;
        if (w.hasVoice) BossSideCalls::PlayVoice(boss, w.voice);
    }
    if (auto* slider = AttackSlider()) slider->SetMaxValue(interval);
    co_await SwitchOutAndRoulettes(boss, kind, interval);
}

// Every unit but the active one, in party order; each damage runs on by itself.
void HitBench(UnitController& active, const RoutineKind::Special& use) {
    auto units = UnitManager::Instance();
    if (!units) return;
    // A negative benchRate means that the bench takes the active unit's rate.
    const float rate = use.benchRate >= 0.0f ? use.benchRate : use.rate;
    for (const auto& u : units->Units) {
        if (!u || u.Get() == &active) continue;
        u->DotDamage(DamageCalc::Boss2TargetUnit(rate, *u), u->GetTransform());
        if (use.benchAbility) AddUnitAbility(*u, use.ability);
    }
}

// The cut-in holds the battle in SkillActivation; whatever fails inside it, the unit moves again and the
// battle goes back to Play.
plat::Task<> CutIn(BossController& boss, const RoutineKind& kind) {
    const RoutineKind::Special use = kind.special(boss);
    if (!use.strikes) co_return;
    ++boss.SpecialSkillUseCount;
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    const auto* row = boss.BossSpecialSkillData.Get();
    const int cutinMs = row ? row->CutinTime : 0;
    plat::Ref<BossController> self(&boss);
    std::exception_ptr failed;
    try {
        battle->StateChange(BattleState::SkillActivation);
        if (auto unit = ActiveUnit()) unit->StopAnimation(true);
        if (boss.DeathBlow3) {
            boss.DeathBlow3->Stop(true, plat::ParticleSystemStopBehavior::StopEmitting);
            boss.DeathBlow3->Clear(true);
        }
        if (use.hasStrikeVoice) BossSideCalls::PlayVoice(boss, use.strikeVoice);
        PlayState(boss, use.state, 1.0f);
        co_await plat::Delay(cutinMs);
        if (!self) throw std::runtime_error("the boss left during its cut-in");
        if (use.afterVoice) BossSideCalls::PlayVoice(boss, use.after);
        // Looked up again after the wait, because the active unit may have changed; the strike
        // goes to the one active now.
        auto unit = ActiveUnit();
        if (!unit) throw std::runtime_error("no active unit for the cut-in");
        unit->StopAnimation(false);
        if (use.hitsBench) HitBench(*unit, use);
        unit->Damage(use.rate, kind.damageType, true);
        // The battle is back in Play before the after-effect runs, so a failure there leaves the
        // state alone in the recovery below.
        battle->StateChange(BattleState::Play);
        if (use.then)
            use.then(boss, *unit);
        else
            AddUnitAbility(*unit, use.ability);
    } catch (...) {
        // Kept so that the unit and the battle are released first, then thrown on, which lets the
        // caller restart the cycle.
        failed = std::current_exception();
    }
    if (!failed) co_return;
    if (auto unit = ActiveUnit()) unit->StopAnimation(false);
    if (battle && battle->CurrentState() == BattleState::SkillActivation) battle->StateChange(BattleState::Play);
    std::rethrow_exception(failed);
}

plat::Task<> NormalStrike(BossController& boss, const RoutineKind& kind, float rate) {
    // Draw order: the strike chance (kinds that have one), then the miss.
    if (kind.attackRateDraw) {
        const float chance = plat::Random::Value();
        // With BossAttackRate 0.8 a draw of 0.85 skips the strike; the cycle is spent all the
        // same.
        if (!boss.BossData || boss.BossData->BossAttackRate < chance) co_return;
    }
    auto unit = ActiveUnit();
    // Drawn before the unit is tested, so the number of draws does not depend on there being an
    // active unit.
    const float r = plat::Random::Value();
    if (!unit) co_return;
    const float d = AbilityManager::GetUnitValue(*unit, AbilityCategory::DeadlyAvoid);
    const float a = AbilityManager::GetUnitValue(*unit, AbilityCategory::AvoidUp);
    const float c = BuffManager::GetEnemyValue(boss, AbilityCategory::AttackAccDown);
    // One draw is compared with all three values, so they do not add up: with 10, 20 and 5 the
    // miss chance is 20 %, not 35 %.
    if (r < d / 100.0f || r < a / 100.0f || r < c / 100.0f) {
        unit->Miss();
        co_return;
    }
    const int voice = kind.hitVoice ? kind.hitVoice(boss.attackType) : 0;
    if (voice >= 1 && voice <= 6)
        BossSideCalls::PlayVoice(boss, static_cast<Voice>(static_cast<int>(Voice::Attack1) + voice - 1));
    unit->Damage(rate, kind.damageType, false);
    if (kind.afterHit) kind.afterHit(boss, *unit);
    if (kind.reaction) co_await kind.reaction(boss, *unit);
}

// Returns false when a queued switch-out ends the run.
plat::Task<bool> StrikeAndCycleEnd(BossController& boss, const RoutineKind& kind) {
    const auto [attack, rate, interval] = boss.AttackRate;
    try {
        if (attack == 0)
            co_await CutIn(boss, kind);
        else
            co_await NormalStrike(boss, kind, rate);
    } catch (...) {
        // The strike is spent either way: the cycle restarts.
        boss.time = 0.0f;
        // AttackRate is left as it was, so the next cycle winds up the same attack unless the boss
        // enters anew.
        boss.isFirst = true;
        throw;
    }
    // Until the next pick is made a tick must not find the interval reached again.
    boss.time = 0.0f;
    if (auto* slider = AttackSlider()) slider->SetValue(0.0f);
    plat::Ref<BossController> self(&boss);
    try {
        if (auto manager = BossManager::Instance()) co_await manager->ChangeFillImage(1);
        if (!self) co_return false;
        // This order matters: the check settles whether the special comes next, and phaseCheck and
        // cycleEnd may move phase flags that the picker below reads.
        SpecialCheck(boss, kind);
        if (kind.phaseCheck) {
            co_await kind.phaseCheck(boss);
            if (!self) co_return false;
        }
        if (kind.cycleEnd) kind.cycleEnd(boss);
        if (boss.IsSpecialSkill) {
            boss.AttackRate = SpecialPick(boss);
        } else {
            boss.AttackCategory = EnemyAttackCategory::NormalAttack;
            boss.AttackRate = kind.cyclePicker ? kind.cyclePicker(boss) : kind.picker(boss);
        }
        if (kind.lottery)
            kind.lottery(boss);
        else
            boss.IsElementalChange = Lottery(boss);
    } catch (...) {
        boss.time = 0.0f;
        boss.isFirst = true;
        throw;
    }
    // Raised after the pick, so FirstTick finds a finished AttackRate. The time is cleared again
    // because ticks during the waits above may have added to it.
    boss.isFirst = true;
    boss.time = 0.0f;
    if (boss.IsChangeReserve) {
        auto manager = BossManager::Instance();
        // A switch that goes through ends this run, as another boss may now be active; one that is
        // refused drops the queue and the fight goes on.
        if (manager && manager->TimeChangeEnemy()) {
            boss.localChangeAITime = 0;
            co_return false;
        }
        boss.IsChangeReserve = false;
    }
    co_return true;
}

void ShowPreview(BossController& boss, const RoutineKind& kind) {
    const float rate = std::get<1>(boss.AttackRate);
    // Added up in 64 bits and cut off at INT32_MAX, so a sum above that shows as 2147483647 and
    // does not turn negative.
    long long damage = DamageCalc::Boss2UnitPreview(rate, kind.damageType);
    if (kind.previewExtra) damage += kind.previewExtra(boss);
    boss.targetTempDamage = damage > INT32_MAX ? INT32_MAX : static_cast<int32_t>(damage);
    auto manager = BossManager::Instance();
    if (!manager || !manager->battleBossUI || !manager->battleBossUI->TargetTempDamageText) return;
    auto& text = *manager->battleBossUI->TargetTempDamageText;
    text.SetText(std::to_string(boss.targetTempDamage));
    switch (DamageCalc::CheckWeaknessState(TargetState::BossToUnit)) {
        case WeaknessState::Weak:
            text.SetColor({0.196f, 0.431f, 1.0f, 1.0f});
            break;
        case WeaknessState::Normal:
            text.SetColor({1.0f, 0.784f, 0.196f, 1.0f});
            break;
        default:
            text.SetColor({1.0f, 0.117f, 0.215f, 1.0f});
            break;
    }
}

// The attack part of a run. Returns false when the run ends here.
plat::Task<bool> AttackTick(BossController& boss, const RoutineKind& kind) {
    plat::Ref<BossController> self(&boss);
    if (kind.onRun) kind.onRun(boss);
    co_await boss.TargetRateCheck();
    if (!self) co_return false;
    if (kind.buffText) boss.ActiveBuffTextSet();
    // A slowdown of 30 gives s = 0.7, so a tick adds 0.07 and an interval of 7 takes about 100
    // ticks.
    const float s = 1.0f - BuffManager::GetEnemyValue(boss, AbilityCategory::AttackSpeedDown) / 100.0f;
    boss.currentSpeed = s;
    boss.time += kTick * s;
    if (auto* slider = AttackSlider()) slider->SetValue(boss.time);
    if (const auto* row = boss.BossAttackRateData.Get()) {
        const float speeds[] = {row->Speed1, row->Speed2, row->Speed3, row->Speed4, row->Speed5, row->Speed6};
        // Scales the wind-up by the same slowdown: base time 2, speed 4 and s 0.5 give 2 / (4 /
        // 0.5) = 0.25, half of the 0.5 at full speed. The bound of 6 keeps n inside speeds.
        for (int n = 0; n < kind.windUps && n < 6; ++n)
            *boss.AnimationSpeeds(n) = speeds[n] > 0.0f ? *boss.BaseAnimationTimes(n) / (speeds[n] / s) : 0.0f;
    }
    // The first tick and the strike exclude each other, so even an interval of 0 shows its wind-up
    // for one tick.
    if (boss.isFirst) {
        co_await FirstTick(boss, kind);
        if (!self) co_return false;
    } else if (boss.time >= std::get<2>(boss.AttackRate)) {
        const bool goOn = co_await StrikeAndCycleEnd(boss, kind);
        if (!self || !goOn) co_return false;
    }
    ShowPreview(boss, kind);
    co_return true;
}

}  // namespace

void AddUnitAbility(UnitController& unit, int abilityID) {
    // A pair without an ability holds 0; an id that names no row is left out with a line.
    if (abilityID <= 0) return;
    if (!ClientAbilityData::Instance() || !ClientAbilityData::Instance()->Find(abilityID)) {
        plat::log::Error("Boss ability " + std::to_string(abilityID) + " has no row");
        return;
    }
    BuffManager::Add(unit, abilityID);
}

plat::Task<> CountBuffsDown(BossController& boss, bool refresh, bool logTime) {
    // Subtract and drop first, so a late icon refresh can neither skip nor double a step.
    for (int i = 0; i < boss.Buffs.Count(); ++i) {
        auto buff = boss.Buffs[i];
        if (!buff || buff->KeepType != BuffData::kKeepTimed) continue;
        buff->Time -= kTick;
        if (logTime) plat::log::Info(plat::format::G(std::fmod(buff->Time, 1.0f)));
        // The entries behind the removed one move up, so i steps back to keep the next one from
        // being skipped.
        if (buff->Time <= 0.0f) boss.Buffs.RemoveAt(i--);
    }
    if (!refresh) co_return;
    // A copy of the timed buffs keeps them alive and the loop steady while the refreshes wait and
    // the boss's own list may change.
    std::vector<std::shared_ptr<BuffData>> left;
    for (int i = 0; i < boss.Buffs.Count(); ++i)
        if (boss.Buffs[i] && boss.Buffs[i]->KeepType == BuffData::kKeepTimed) left.push_back(boss.Buffs[i]);
    plat::Ref<BossController> self(&boss);
    for (const auto& buff : left) {
        if (!self) co_return;
        co_await BossSideCalls::BuffIconReplace(boss, buff);
    }
}

plat::Task<> RunRoutine(BossController& boss, const RoutineKind& kind) {
    plat::Ref<BossController> self(&boss);
    try {
        auto manager = BossManager::Instance();
        const bool active = manager && manager->Active() == &boss;
        // With gateSkipsDead off, a dead boss that passes the other tests still gets its attack
        // tick, and deadTick is then not reached.
        if (active && (boss.IsAppear || !kind.gateNeedsAppear) && !(kind.gateSkipsDead && boss.IsDead)) {
            const bool goOn = co_await AttackTick(boss, kind);
            if (!self || !goOn) co_return;
        } else if (kind.deadTick && boss.IsDead) {
            kind.deadTick(boss);
            co_return;
        }
        if (kind.beforeCountdown) co_await kind.beforeCountdown(boss);
        if (!self) co_return;
        if (kind.countsWhenDead || !boss.IsDead)
            co_await CountBuffsDown(boss, kind.countdownRefreshesIcons, kind.countdownLogsTime);
        if (!self) co_return;
        if (kind.afterCountdown) co_await kind.afterCountdown(boss);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss routine failed: ") + e.what());
    }
}

plat::Task<> SetBossAbilityIcon(plat::Ref<plat::Image> image, const char* sprite) {
    // sprite is kept as a bare pointer over the wait, so callers must pass text that lives on,
    // such as a literal.
    std::shared_ptr<plat::Sprite> got;
    try {
        got = co_await AtlasManager::Get("BossAbilityIconAtlas", sprite);
    } catch (const std::exception& e) {
        plat::log::Error(std::string("Boss ability icon missing: ") + e.what());
        co_return;
    }
    // The image may be gone once the load is done. It is enabled after the sprite is set, and a
    // failed load leaves the image as it was.
    if (!image) co_return;
    image->SetSprite(got);
    image->SetEnabled(true);
}
