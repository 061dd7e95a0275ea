/*
 * Describes the three sizes of the BakuhaYokoku boss. Base holds what they share, Smaller adds
 * what the small and medium sizes have in common, and each public function completes its own table
 * once and returns it. The two smaller sizes also have a DeadTick, which goes on throwing bombs at
 * the active unit after they have fallen, with a timer and a flag kept on the boss. The large size
 * has no such tick but is the one with a special strike.
 */
#include <exception>
#include <memory>
#include <string>

#include "battle/BuffManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/routines/RoutineKinds.h"
#include "foundation/AtlasManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using BossSideCalls::Voice;

constexpr int kSmallBomb = 171;
constexpr int kMediumBomb = 172;
constexpr float kTick = 0.1f;

void AddToActive(int ability) {
    auto units = UnitManager::Instance();
    if (units && units->ActiveUnit) AddUnitAbility(*units->ActiveUnit, ability);
}

// A fallen small or medium size: draws for a throw every Ext1Speed seconds, and the bomb lands once the
// throw has run past its wind-up's length.
template <float BossController::*Time, bool BossController::*Action, int Bomb>
void DeadTick(BossController& boss) {
    float& t = boss.*Time;
    bool& throwing = boss.*Action;
    if (throwing) {
        // Each call counts as 0.1 seconds. With a BaseAnimationTime2 of 0.25 the timer reads 0.1,
        // 0.2, 0.3, and the bomb lands on the third call.
        t += kTick;
        if (t <= boss.BaseAnimationTime2) return;
        AddToActive(Bomb);
        BossSideCalls::PlayVoice(boss, Voice::Attack2);
        if (boss.BossAnim) boss.BossAnim->Play("Wait");
        throwing = false;
        t = 0.0f;
        // Ending here keeps the landing tick from also counting towards the next draw.
        return;
    }
    plat::log::Info("S Dead Start");
    t += kTick;
    const auto* row = boss.BossAttackRateData.Get();
    if (!row || t < row->Ext1Speed) return;
    // Reset before the draw, so a failed draw waits the full Ext1Speed again instead of drawing on
    // the next tick.
    t = 0.0f;
    const int n = plat::Random::Range(0, 100);
    // With an Ext1Rate of 30, a draw of 30 still throws and 31 does not.
    if (row->Ext1Rate < static_cast<float>(n)) return;
    if (boss.BossAnim) {
        boss.BossAnim->Play("WaitAttack2");
        if (auto* state = boss.BossAnim->GetState("WaitAttack2")) {
            state->SetNormalizedTime(0.0f);
            state->SetSpeed(boss.animationSpeed2);
        }
    }
    // Set even without an animator, so the bomb lands on time without the picture.
    throwing = true;
}

RoutineKind::WindUp WindUpOf(int n) {
    // Only 1 selects the first wind-up; any other number gets the second, which has no follow-up
    // state.
    if (n == 1) return {1, "WaitAttack", "WaitAttack_2", 1};
    return {2, "WaitAttack2", "", 2};
}

RoutineKind Base(int no) {
    RoutineKind k;
    k.windUps = 2;
    k.buffText = false;
    k.windUp = &WindUpOf;
    // The number is captured by value because the hook outlives this call.
    k.onFirstTick = [no](BossController& boss) {
        if (boss.IsChangeFirst) BakuhaYokokuAbilityIconSet(no).Forget();
    };
    return k;
}

// The small and medium sizes never check for a special skill, so they only ever make normal picks.
RoutineKind Smaller(int no, int bomb) {
    RoutineKind k = Base(no);
    k.specialCheck = [](BossController&) {};
    k.special = [](BossController&) { return RoutineKind::Special{}; };
    k.hitVoice = [](int attackType) { return attackType == 1 || attackType == 2 ? attackType : 0; };
    // Here the bomb goes to the unit that was hit, and only for attack 2; DeadTick gives it to
    // whichever unit is active.
    k.afterHit = [bomb](BossController& boss, UnitController& unit) {
        if (boss.attackType == 2) AddUnitAbility(unit, bomb);
    };
    return k;
}

}  // namespace

plat::Task<> BakuhaYokokuAbilityIconSet(int no) {
    auto manager = BossManager::Instance();
    if (!manager) co_return;
    co_await SetBossAbilityIcon(manager->Ability1, "Ability_Paralysis");
    // Size 1 shows a single icon, sizes 2 and 3 both. The manager is tested again because the
    // first icon was awaited.
    if (no == 1 || !manager) co_return;
    co_await SetBossAbilityIcon(manager->Ability2, "Ability_DamageUP");
}

const RoutineKind& BakuhaYokokuSKind() {
    static const RoutineKind kind = [] {
        RoutineKind k = Smaller(1, kSmallBomb);
        k.picker = &BossSideCalls::AttackRand_BakuhaYokoku_S;
        k.deadTick = &DeadTick<&BossController::BossBakuhaYokoku_S_Time, &BossController::IsBossBakuhaYokoky_S_Action,
                               kSmallBomb>;
        return k;
    }();
    return kind;
}

const RoutineKind& BakuhaYokokuMKind() {
    static const RoutineKind kind = [] {
        RoutineKind k = Smaller(2, kMediumBomb);
        k.gateNeedsAppear = false;
        k.attackRateDraw = true;
        k.picker = &BossSideCalls::AttackRand_BakuhaYokoku_M;
        k.deadTick = &DeadTick<&BossController::BossBakuhaYokoku_M_Time, &BossController::IsBossBakuhaYokoky_M_Action,
                               kMediumBomb>;
        return k;
    }();
    return kind;
}

const RoutineKind& BakuhaYokokuLKind() {
    static const RoutineKind kind = [] {
        RoutineKind k = Base(3);
        k.gateNeedsAppear = false;
        k.countsWhenDead = true;
        k.attackRateDraw = true;
        k.picker = &BossSideCalls::AttackRand_BakuhaYokoku_L;
        // The cycle picker is the medium size's, while the picker above is the large size's own.
        k.cyclePicker = &BossSideCalls::AttackRand_BakuhaYokoku_M;
        k.special = [](BossController& boss) {
            // Only the first use takes the super voice, "Deathblow" and pair 1; every later one
            // takes the normal voice, "Deathblow_1" and pair 2.
            const bool first = boss.SpecialSkillUseCount == 0;
            RoutineKind::Special s;
            s.hasStrikeVoice = true;
            s.strikeVoice = first ? Voice::CriticalSuper : Voice::CriticalNormal;
            s.state = first ? "Deathblow" : "Deathblow_1";
            s.afterVoice = true;
            if (const auto* row = boss.BossSpecialSkillData.Get()) {
                s.rate = first ? row->DamageRate1 : row->DamageRate2;
                s.ability = first ? row->AbilityID1 : row->AbilityID2;
            }
            return s;
        };
        // The next special pick divides this interval again.
        k.afterSpecialWindUp = [](BossController& boss) { boss.Speed = std::get<2>(boss.AttackRate); };
        // Only attack 1 has a hit voice here, unlike the smaller sizes, which also voice attack 2.
        k.hitVoice = [](int attackType) { return attackType == 1 ? 1 : 0; };
        return k;
    }();
    return kind;
}
