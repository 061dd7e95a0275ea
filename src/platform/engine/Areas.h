#pragma once

#include <vector>

#include "platform/engine/EngineConfig.h"

namespace plat::engine {

// A platform area that plugs into the frame phases: Start registers its steps with
// FrameLoop::Register and applies its settings; Stop drops what it holds. Areas start in list
// order after the core phases, and stop in reverse order after every object is destroyed.
struct Area {
    const char* name;
    void (*start)(const EngineConfig&);
    void (*stop)();
};

const std::vector<Area>& Areas();

}  // namespace plat::engine
