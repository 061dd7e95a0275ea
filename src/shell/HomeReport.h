#pragma once

#include <string>

#include "platform/async/Task.h"

// The home scene as the player sees it once its start has ended, for the client's console: the header,
// the active page, the music and the badges.
//
//     std::fputs((co_await HomeReport::AfterStart()).c_str(), stdout);  // after the title loads "Home"
class HomeReport {
  public:
    HomeReport() = delete;

    // Waits up to maxFrames for a home scene whose start sequence has ended, then describes it. A home
    // scene that did not come, or that went on into the battle, is described as such.
    static plat::Task<std::string> AfterStart(int maxFrames = 60000);
    static std::string Describe();
};
