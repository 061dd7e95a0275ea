#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioLog.h"

namespace plat::testing {

// The audio calls since the engine started as "<kind> <clip> <group> <object>" lines, for tests
// that check which sound went to which channel in which order.
inline std::vector<std::string> AudioTrace() {
    std::vector<std::string> lines;
    for (auto& r : AudioLog::Records())
        lines.push_back(std::string(AudioActionName(r.Kind)) + " " + r.Clip + " " + r.Group + " " + r.Object);
    return lines;
}

}  // namespace plat::testing
