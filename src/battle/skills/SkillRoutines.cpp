/*
 * Maps routine numbers 1 to 18 to member coroutines of UnitSkill_1 and runs the chosen one on a
 * given skill. The list in kMembers fills a table of callables on first use; Set can replace an
 * entry and Run looks it up at number minus one. The position in the list is the routine number,
 * so reordering it changes which effect a number runs.
 */
#include "battle/skills/SkillRoutines.h"

#include <fmt/format.h>

#include "battle/skills/UnitSkill_1.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"

namespace {

using Member = plat::Task<> (UnitSkill_1::*)();

// In routine-number order, 1 to 18.
constexpr Member kMembers[SkillRoutines::kCount] = {
    &UnitSkill_1::EnemyAltDebuffRoutine,     &UnitSkill_1::SpillAndRefillRoutine,
    &UnitSkill_1::RandomStrengthBuffRoutine, &UnitSkill_1::RarityBonusBuffRoutine4,
    &UnitSkill_1::RarityBonusBuffRoutine5,   &UnitSkill_1::ChainAttackRoutine,
    &UnitSkill_1::AllEnemyDebuffRoutine7,    &UnitSkill_1::AllEnemyDebuffRoutine8,
    &UnitSkill_1::UpgradeChanceBuffRoutine,  &UnitSkill_1::PartyBuffRoutine,
    &UnitSkill_1::LowRarityBonusBuffRoutine, &UnitSkill_1::RarityBonusBuffRoutine12,
    &UnitSkill_1::BuffOrFizzleRoutine,       &UnitSkill_1::TieredLotteryBuffRoutine,
    &UnitSkill_1::ParamBuffPairRoutine,      &UnitSkill_1::TripleBuffRoutine,
    &UnitSkill_1::RarityBonusBuffRoutine17,  &UnitSkill_1::TripleBuffByRarityRoutine,
};

}  // namespace

// Built once, on the first call, so Set and Run work on the same table however early they are
// called.
std::array<SkillRoutines::Routine, SkillRoutines::kCount>& SkillRoutines::Table() {
    static std::array<Routine, kCount> table = [] {
        std::array<Routine, kCount> filled;
        for (size_t i = 0; i < filled.size(); ++i) {
            // Copied into the closure by value, because the loop's locals are gone when the entry
            // is called.
            const Member member = kMembers[i];
            filled[i] = [member](UnitSkill_1& skill) { return (skill.*member)(); };
        }
        return filled;
    }();
    return table;
}

// Number 3 replaces index 2. Passing an empty routine clears the entry, and Run then only logs a
// warning for it.
void SkillRoutines::Set(int number, Routine routine) {
    if (number < 1 || number > kCount) return;
    Table()[static_cast<size_t>(number - 1)] = std::move(routine);
}

// The skill is held by reference across the await, so it has to stay alive until the routine has
// finished.
plat::Task<> SkillRoutines::Run(int number, UnitSkill_1& skill) {
    if (number < 1 || number > kCount) co_return;
    const auto& routine = Table()[static_cast<size_t>(number - 1)];
    if (!routine) {
        plat::log::Warning(fmt::format("Skill routine {} is not there yet", number));
        co_return;
    }
    // Checked before the routine starts, so a skill without its ability row or manager fails here
    // with its ID, or 0 when it has no skill row either.
    if (!skill.abilityData || !skill.manager)
        throw plat::InvalidOperationError(
            fmt::format("skill {} has no ability row", skill.skillData ? skill.skillData->SkillID : 0));
    co_await routine(skill);
}
