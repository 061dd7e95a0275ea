#pragma once

#include <string>

#include "platform/async/Task.h"

// A story scenario that plays once before an area or a quest opens. Its flag goes to 1 while it plays and
// to 200 once it has ended, so one left half-way plays again. The flag updates' answers are not read: a
// refused update still plays the scenario and still marks it in the player state.
class QuestGate {
  public:
    QuestGate() = delete;

    // With aroundPanel (the world map), the home panel is raised only around the scenario; the quest rows
    // hold the panel themselves.
    static plat::Task<> Pass(std::string name, bool aroundPanel);
};
