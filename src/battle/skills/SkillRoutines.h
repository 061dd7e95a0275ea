#pragma once

#include <array>
#include <functional>

#include "platform/async/Task.h"

class UnitSkill_1;

// The scripted effects of effect type 11, by routine number 1 to 18. An entry not filled yet logs that it
// ran nothing.
class SkillRoutines {
  public:
    using Routine = std::function<plat::Task<>(UnitSkill_1& skill)>;
    static constexpr int kCount = 18;

    SkillRoutines() = delete;

    static void Set(int number, Routine routine);
    // Runs routine `number`; nothing for a number outside 1 to 18.
    static plat::Task<> Run(int number, UnitSkill_1& skill);

  private:
    static std::array<Routine, kCount>& Table();
};
