#pragma once

#include <string_view>

#include "platform/core/Component.h"

// The host's login bonus, placed by the home start on the first opening of the day.
class LoginBonusOlbrin : public plat::Component {
  public:
    static constexpr std::string_view kTitleScene = "Title";

    // The game starts over from the title.
    void BackToTitle();
};
