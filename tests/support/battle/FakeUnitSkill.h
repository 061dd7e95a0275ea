#pragma once

#include <string>
#include <vector>

#include "battle/IUnitSkill.h"
#include "battle/UnitController.h"

// A unit skill for battle tests: Play holds SkillActivation at time scale 1 for holdMs of game time, then
// goes back with StateBack and restores the time scale it found. Install() registers the maker.
class FakeUnitSkill : public IUnitSkill {
  public:
    int holdMs = 1000;
    int skillID = 0;
    std::vector<std::string> calls;

    plat::Task<> Init(plat::Ref<UnitController> unit, int skillID) override;
    plat::Task<> Play() override;
    void DeadFinish() override;

    static void Install();

  private:
    plat::Ref<UnitController> unit_;
    bool playing_ = false;
};
