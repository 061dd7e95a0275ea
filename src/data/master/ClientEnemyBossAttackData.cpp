/*
 * Walks a boss's buff sequence in BuffCount order, whatever the order of the rows in the asset.
 * FindNext builds on the sorted list from Find to locate the current step and then looks up the
 * following count.
 */
#include "data/master/ClientEnemyBossAttackData.h"

#include <fmt/format.h>

std::vector<const ClientEnemyBossAttackData::Data*> ClientEnemyBossAttackData::Find(int bossAttackID) const {
    // A copy, so that sorting leaves the index's own list untouched.
    std::vector<const Data*> rows = dic.Get(bossAttackID);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Data* a, const Data* b) { return a->BuffCount < b->BuffCount; });
    return rows;
}

MasterRef<ClientEnemyBossAttackData::Data> ClientEnemyBossAttackData::FindNext(int bossAttackID, int abilityID) const {
    const std::vector<const Data*> rows = Find(bossAttackID);
    // If an ability occurs in several steps, the lowest one matches, so the sequence cannot move
    // past its second occurrence by ability alone.
    auto matched = std::find_if(rows.begin(), rows.end(), [&](const Data* row) { return row->AbilityID == abilityID; });
    if (matched == rows.end()) {
        throw MasterLookupError(
            fmt::format("{}: BossAttackID {} has no step with AbilityID {}", ClassName, bossAttackID, abilityID));
    }
    // This test has to come before the count is raised, since the last step has no successor and
    // would otherwise give null.
    if (matched + 1 == rows.end()) return RowRef(*matched);
    // Goes by number, not position: with counts 1, 2, 4 the ability of step 2 seeks 3 and gets
    // null. Widening keeps the addition from overflowing.
    const int64_t next = int64_t{(*matched)->BuffCount} + 1;
    return First([&](const Data& row) { return row.BossAttackID == bossAttackID && row.BuffCount == next; });
}
