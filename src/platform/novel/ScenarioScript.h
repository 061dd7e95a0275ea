#pragma once

#include <string>
#include <vector>

namespace plat {

// A scenario as the novel engine plays it: its pages in order, and how long a page stays when
// pages turn by themselves (game seconds).
struct ScenarioScript {
    std::vector<std::string> pages;
    float autoPageSeconds = 3;
};

}  // namespace plat
