/*
 * Decides what a boss does next: which numbered attack it uses, which attack and defence type it
 * takes, and by lot when it changes type, lands a special attack or asks to be switched out. Init
 * binds the boss and its data rows first; the other methods read those and fall back to fixed
 * results when a row is absent. The pickers turn attack-mode flags into bits, walk an ordered rule
 * list and draw among the matching rule's numbers. The personality and special-attack lots each
 * keep a counter that selects a Lot column, so the chance follows the number of tries since the
 * last win.
 */
#include "battle/enemy/BossEnemyAI.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/ChangeAIWalk.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "data/master/ClientEnemyPersonalityDetaileData.h"
#include "platform/random/Random.h"

namespace {

// Both counters stop here, and LotOf clamps to it, because the rows carry ten Lot columns.
constexpr int kLastLot = 10;

// The attack-mode flags of a boss as bits: M, M1 .. M4.
enum : unsigned { M = 1u, M1 = 2u, M2 = 4u, M3 = 8u, M4 = 16u };

// Packs the five booleans into one word so that a rule can test them with two masks.
unsigned FlagsOf(const BossController& boss) {
    return (boss.IsAttackMode ? M : 0u) | (boss.IsAttackMode_1 ? M1 : 0u) | (boss.IsAttackMode_2 ? M2 : 0u) |
           (boss.IsAttackMode_3 ? M3 : 0u) | (boss.IsAttackMode_4 ? M4 : 0u);
}

// One line of a picker: when every flag of `set` is on and every flag of `clear` off, the attack numbers in
// `order` compete by their Rate weights (the last one takes what is left); a single number needs no draw.
struct Rule {
    // With both masks 0 a rule matches any flags, which is how a list ends in a catch-all.
    unsigned set = 0;
    unsigned clear = 0;
    std::array<int, 3> order{};
    int count = 0;
};

// A count of 1 makes Choose return n without reading the row or using up a random number.
constexpr Rule Fixed(unsigned set, unsigned clear, int n) {
    return Rule{set, clear, {n, 0, 0}, 1};
}
constexpr Rule Drawn(unsigned set, unsigned clear, int a, int b) {
    return Rule{set, clear, {a, b, 0}, 2};
}
constexpr Rule Drawn(unsigned set, unsigned clear, int a, int b, int c) {
    return Rule{set, clear, {a, b, c}, 3};
}

// A missing row weighs 0 for each number; the sum is then 0 and Choose settles on the first number
// in the order.
float WeightOf(const ClientBossAttackData::Data* row, int n) {
    if (!row) return 0.0f;
    switch (n) {
        case 1:
            return row->Rate1;
        case 2:
            return row->Rate2;
        case 3:
            return row->Rate3;
        case 4:
            return row->Rate4;
        case 5:
            return row->Rate5;
        case 6:
            return row->Rate6;
        default:
            return 0.0f;
    }
}

// Cumulative draw. With order 3, 2, 1 and Rate3 = 20, Rate2 = 30, Rate1 = 50 the sum is 100: a
// draw of 45 passes 20, fits under 50 and gives 2, while 70 leaves the loop and gives 1.
int Choose(const Rule& rule, const ClientBossAttackData::Data* row) {
    if (rule.count == 1) return rule.order[0];
    float sum = 0.0f;
    for (int i = 0; i < rule.count; ++i) sum += WeightOf(row, rule.order[static_cast<size_t>(i)]);
    const float r = plat::Random::Range(0.0f, sum);
    float running = 0.0f;
    // The last number is not compared, so float rounding in the sums can't leave a draw without a
    // result.
    for (int i = 0; i < rule.count - 1; ++i) {
        running += WeightOf(row, rule.order[static_cast<size_t>(i)]);
        if (r <= running) return rule.order[static_cast<size_t>(i)];
    }
    return rule.order[static_cast<size_t>(rule.count - 1)];
}

// The first matching rule wins, so the order of a list matters: a catch-all placed early would
// hide the rules after it. Attack 1 is the answer when nothing matches.
int Walk(std::initializer_list<Rule> rules, unsigned flags, const ClientBossAttackData::Data* row) {
    for (const Rule& rule : rules) {
        if ((flags & rule.set) == rule.set && (flags & rule.clear) == 0) return Choose(rule, row);
    }
    return 1;
}

// Band k holds the HP rates above the k-th floor.
int BandOf(float h) {
    // The comparison is strict: 0.85 gives band 2, exactly 0.9 also gives band 2, and a rate of 0
    // passes no floor and gives 0.
    constexpr float floors[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
    for (int band = 1; band <= 10; ++band) {
        if (h > floors[band - 1]) return band;
    }
    return 0;
}

// The band must be 1 to 10, as it indexes the array unchecked; PersonalLot keeps 0 out. Band 1
// reads Rate100 and band 10 reads Rate10.
float BandWeight(const ClientEnemyPersonalityData::Data& row, int band) {
    const float weights[] = {row.Rate100, row.Rate90, row.Rate80, row.Rate70, row.Rate60,
                             row.Rate50,  row.Rate40, row.Rate30, row.Rate20, row.Rate10};
    return weights[band - 1];
}

// n is the count of tries, not an index: 1 reads Lot1, and the clamp keeps other values inside the
// array.
float LotOf(const ClientEnemyPersonalityChangeAIData::Data& row, int n) {
    const float lots[] = {row.Lot1, row.Lot2, row.Lot3, row.Lot4, row.Lot5,
                          row.Lot6, row.Lot7, row.Lot8, row.Lot9, row.Lot10};
    return lots[std::clamp(n, 1, kLastLot) - 1];
}

float LotOf(const ClientEnemyAttackAIData::Data& row, int n) {
    const float lots[] = {row.Lot1, row.Lot2, row.Lot3, row.Lot4, row.Lot5,
                          row.Lot6, row.Lot7, row.Lot8, row.Lot9, row.Lot10};
    return lots[std::clamp(n, 1, kLastLot) - 1];
}

}  // namespace

void BossEnemyAI::Init(BossController& boss, const ClientEnemyData::Data& enemy,
                       MasterRef<ClientBossAttackData::Data> rate) {
    // Kept as a plain pointer without ownership, so the boss must outlive its use here.
    bossController = &boss;
    if (enemy.DamageAI >= 1) attackAI = ClientEnemyAttackAIData::Instance()->Find(enemy.DamageAI);
    if (enemy.ChangeAI >= 1) changeAI = ClientEnemyChangeAIData::Instance()->Find(enemy.ChangeAI);
    if (enemy.PChangeAI >= 1) pChangeAI = ClientEnemyPersonalityChangeAIData::Instance()->Find(enemy.PChangeAI);
    rateData = rate;
}

// Keeps the number even without a row or outside 1 to 6, but with damage rate and charge time at
// 0.
BossEnemyAI::Pick BossEnemyAI::PickOf(int n) const {
    const auto* row = rateData.Get();
    if (!row) return {n, 0.0f, 0.0f};
    switch (n) {
        case 1:
            return {n, row->Attack1, row->Speed1};
        case 2:
            return {n, row->Attack2, row->Speed2};
        case 3:
            return {n, row->Attack3, row->Speed3};
        case 4:
            return {n, row->Attack4, row->Speed4};
        case 5:
            return {n, row->Attack5, row->Speed5};
        case 6:
            return {n, row->Attack6, row->Speed6};
        default:
            return {n, 0.0f, 0.0f};
    }
}

namespace {

// The active boss's flags come first; this boss's own count only when the manager or its active
// boss is absent, and with neither the result is 0.
unsigned ActiveFlags(const BossController* own) {
    auto manager = BossManager::Instance();
    const BossController* active = manager ? manager->Active() : nullptr;
    if (!active) active = own;
    return active ? FlagsOf(*active) : 0u;
}

}  // namespace

BossEnemyAI::Pick BossEnemyAI::AttackRand_KingVelmora() {
    return PickOf(1);
}

// The single rule matches any flags, so 0 is passed instead of reading the active boss.
BossEnemyAI::Pick BossEnemyAI::AttackRand_BakuhaYokoku_S() {
    return PickOf(Walk({Drawn(0, 0, 1, 2)}, 0, rateData.Get()));
}

BossEnemyAI::Pick BossEnemyAI::AttackRand_BakuhaYokoku_M() {
    return AttackRand_BakuhaYokoku_S();
}

BossEnemyAI::Pick BossEnemyAI::AttackRand_BakuhaYokoku_L() {
    return AttackRand_BakuhaYokoku_S();
}

// Without M and M2 it is attack 1; with M2 a draw over 3, 2, 1. What remains for the last rule is
// M on with M2 off.
BossEnemyAI::Pick BossEnemyAI::AttackRand() {
    return PickOf(Walk({Fixed(0, M | M2, 1), Drawn(M2, 0, 3, 2, 1), Drawn(0, 0, 1, 2)}, ActiveFlags(bossController),
                       rateData.Get()));
}

// Neither M nor M2 draws 1 or 2, and M, M1 and M2 together force 3. Partial combinations, such as
// M alone, draw over all three.
BossEnemyAI::Pick BossEnemyAI::AttackRand_Mount() {
    return PickOf(Walk({Drawn(0, M | M2, 1, 2), Fixed(M | M1 | M2, 0, 3), Drawn(0, 0, 3, 2, 1)},
                       ActiveFlags(bossController), rateData.Get()));
}

// Each further flag moves to the next pair: M gives 4 or 1, M1 on top 5 or 2, M2 on top 6 or 3.
// Combinations out of sequence, such as M with M2 but no M1, end at attack 1.
BossEnemyAI::Pick BossEnemyAI::AttackRand_Netabare() {
    return PickOf(Walk({Drawn(M, M1 | M2, 4, 1), Drawn(M | M1, M2, 5, 2), Drawn(M | M1 | M2, 0, 6, 3), Fixed(0, 0, 1)},
                       ActiveFlags(bossController), rateData.Get()));
}

// The flags act as stages that build on each other. A stage's rule demands the earlier flags and
// excludes the next one, so only one stage can match; M off falls through to attack 1.
BossEnemyAI::Pick BossEnemyAI::AttackRand_NetBenkei() {
    return PickOf(Walk({Fixed(M, M1, 1), Fixed(M | M1, M2, 3), Drawn(M | M1 | M2, M3, 1, 2),
                        Fixed(M | M1 | M2 | M3, M4, 3), Drawn(M | M1 | M2 | M3 | M4, 0, 6, 5, 4), Fixed(0, 0, 1)},
                       ActiveFlags(bossController), rateData.Get()));
}

// M1 plays no part in the first rule, so M with or without it draws from 1 to 3 while M2 is off. M
// with M2 but no M1 reaches the last rule.
BossEnemyAI::Pick BossEnemyAI::AttackRand_ArashiKing() {
    return PickOf(Walk({Drawn(M, M2, 1, 2, 3), Drawn(M | M1 | M2, 0, 4, 5), Fixed(0, 0, 1)},
                       ActiveFlags(bossController), rateData.Get()));
}

bool BossEnemyAI::IsPersonalityElementCheck() {
    // Past ten draws the row has no further lot: the count rests on Lot10.
    if (personalCount < kLastLot) ++personalCount;
    if (!PersonalChangeLottery()) return false;
    personalCount = 0;
    return true;
}

// Only reads the count. IsPersonalityElementCheck raises it beforehand, so the first try uses
// Lot1, and a count of 0 can't win.
bool BossEnemyAI::PersonalChangeLottery() {
    // Without a row the boss keeps its personality.
    if (!pChangeAI || personalCount < 1) return false;
    return plat::Random::Value() <= LotOf(*pChangeAI, personalCount);
}

int BossEnemyAI::Personality() {
    personalCount = 0;
    return PersonalAtkLot();
}

int BossEnemyAI::PersonalityElementDefCheck() {
    return PersonalDefLot();
}

// The boss's own pair goes in by reference, so band and personality persist between calls. The
// defence side has a separate pair and may hold another personality.
int BossEnemyAI::PersonalAtkLot() {
    return bossController ? PersonalLot(bossController->CurrentPersonality, true) : 0;
}

int BossEnemyAI::PersonalDefLot() {
    return bossController ? PersonalLot(bossController->CurrentDefPersonality, false) : 0;
}

// Works in two stages: a personality is drawn once per HP band and remembered in `current` (band,
// personality), then a type is drawn from that personality's detail rows on each call. Callers
// check bossController first, as it is used here without a test.
int BossEnemyAI::PersonalLot(std::pair<int32_t, int32_t>& current, bool attackSide) {
    const int band = BandOf(bossController->CurrentHpRate());
    const auto& personalities = bossController->Personalities;
    // Falling from 0.85 to 0.82 stays in band 2 and keeps the personality; 0.79 enters band 3 and
    // redraws, as does healing back into another band.
    if (band != 0 && band != current.first) {
        current.first = band;
        float sum = 0.0f;
        for (const auto* row : personalities)
            if (row) sum += BandWeight(*row, band);
        if (!personalities.empty()) {
            // Weights are subtracted until nothing is left: with weights 30 and 70 a draw of 50
            // leaves 20, then -50, so the second row wins.
            float r = plat::Random::Range(0.0f, sum);
            for (const auto* row : personalities) {
                if (!row) continue;
                r -= BandWeight(*row, band);
                if (r <= 0.0f) {
                    current.second = row->Personality;
                    break;
                }
            }
        }
    }
    // A personality without detail rows (0 before any draw among them) has no type.
    auto table = ClientEnemyPersonalityDetaileData::Instance();
    if (!table) return 0;
    auto details = table->dic.Find(current.second);
    if (!details || details->empty()) return 0;
    float sum = 0.0f;
    for (const auto* row : *details) sum += attackSide ? row->Attack : row->Defence;
    float r = plat::Random::Range(0.0f, sum);
    for (const auto* row : *details) {
        r -= attackSide ? row->Attack : row->Defence;
        if (r <= 0.0f) return row->Type;
    }
    return 0;
}

bool BossEnemyAI::TimeChangeEnemyAI(int time) {
    return CombatantChangeAIWon(changeAI.Get(), time, bossController ? &bossController->localChangeAITime : nullptr);
}

// The order matters: TimeChangeEnemy queues a switch, so it may run only once the timed rule has
// won.
bool BossEnemyAI::_TimeChangeEnemyAI(int time) {
    return TimeChangeEnemyAI(time) && TimeChangeEnemy();
}

bool BossEnemyAI::TimeChangeEnemy() {
    return QueueTimedSwitch(targets);
}

// Returns whether the special attack won, and the rate to go with it. A win starts the count over;
// a loss gives 0.3, or at 75% HP and below sometimes 1.0.
std::pair<bool, float> BossEnemyAI::AttackSkillCheck() {
    if (attackCount < kLastLot) ++attackCount;
    if (AttackLottery()) {
        attackCount = 0;
        return {true, AttackRateLottery()};
    }
    const float hp = bossController ? bossController->CurrentHpRate() : 1.0f;
    if (hp > 0.75f) return {false, 0.3f};
    return {false, plat::Random::Range(0, 100) < 50 ? 1.0f : 0.3f};
}

bool BossEnemyAI::AttackLottery() {
    // Without a row no special attack.
    if (!attackAI || attackCount < 1) return false;
    return plat::Random::Value() <= LotOf(*attackAI, attackCount);
}

// Draws between the light and the heavy skill by Rate2 against Rate3: at 70 and 30, draws up to 70
// are light. The result is also stored in the boss's AttackCategory.
float BossEnemyAI::AttackRateLottery() {
    const float rate2 = attackAI ? attackAI->Rate2 : 0.0f;
    const float rate3 = attackAI ? attackAI->Rate3 : 0.0f;
    const bool light = plat::Random::Range(0.0f, rate2 + rate3) <= rate2;
    if (bossController)
        bossController->AttackCategory =
            light ? EnemyAttackCategory::SkillAttack15 : EnemyAttackCategory::SkillAttack20;
    const float hp = bossController ? bossController->CurrentHpRate() : 1.0f;
    // The high rates need HP below 75% and a won draw; otherwise the rate is 0.3 times as much,
    // 1.5 becoming 0.45 and 2.0 becoming 0.6.
    if (hp < 0.75f && plat::Random::Range(0, 100) < 50) return light ? 1.5f : 2.0f;
    return light ? 0.45f : 0.6f;
}

// Shares attackCount and the lot with AttackSkillCheck, but also returns the number 2 or 3 of the
// drawn skill; a loss gives 0 and a rate of 1.0.
std::tuple<bool, int32_t, float> BossEnemyAI::AttackSkillCheck_Menhera() {
    if (attackCount < kLastLot) ++attackCount;
    if (!AttackLottery()) return {false, 0, 1.0f};
    attackCount = 0;
    const auto [n, rate] = AttackRateLottery_Menhera();
    return {true, n, rate};
}

// Same Rate2 against Rate3 draw as AttackRateLottery, but HP has no influence and AttackCategory
// is left alone.
std::pair<int32_t, float> BossEnemyAI::AttackRateLottery_Menhera() {
    const float rate2 = attackAI ? attackAI->Rate2 : 0.0f;
    const float rate3 = attackAI ? attackAI->Rate3 : 0.0f;
    if (plat::Random::Range(0.0f, rate2 + rate3) <= rate2) return {2, 0.75f};
    return {3, 0.5f};
}
