#pragma once

#include <memory>
#include <utility>

#include "net/BattleMissionData.h"

// Where the end calls read the running battle's statistics. The battle's mission manager, which this layer
// cannot reach, installs its record when the battle scene starts and takes it back with the scene; the calls
// read the record itself at the moment they are made.
class MissionSource {
  public:
    MissionSource() = delete;

    static void Set(std::shared_ptr<BattleMissionData> mission) { current_ = std::move(mission); }
    // Only the installed record is taken back, so a new battle's record survives the old scene's end.
    static void Remove(const BattleMissionData* mission) {
        if (current_.get() == mission) current_.reset();
    }
    // Nothing while no battle runs.
    static const std::shared_ptr<BattleMissionData>& Current() { return current_; }

  private:
    static inline std::shared_ptr<BattleMissionData> current_;
};
