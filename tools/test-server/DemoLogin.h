#pragma once

#include "DemoCall.h"

// The login bonus of the demo run: the first Start of each server day sends a gacha ticket to the present
// box and counts the day's login mission.
namespace DemoLogin {

// Settles a Start; true when it is the first of its server day.
bool Start(DemoCall& call);

}  // namespace DemoLogin
