#include "battle/skills/SkillRoutines.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

std::array<SkillRoutines::Routine, SkillRoutines::kCount>& SkillRoutines::Table() {
    static std::array<Routine, kCount> table;
    return table;
}

void SkillRoutines::Set(int number, Routine routine) {
    if (number < 1 || number > kCount) return;
    Table()[static_cast<size_t>(number - 1)] = std::move(routine);
}

plat::Task<> SkillRoutines::Run(int number, UnitSkill_1& skill) {
    if (number < 1 || number > kCount) co_return;
    const auto& routine = Table()[static_cast<size_t>(number - 1)];
    if (!routine) {
        plat::log::Warning(fmt::format("Skill routine {} is not there yet", number));
        co_return;
    }
    co_await routine(skill);
}
