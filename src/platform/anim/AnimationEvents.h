#pragma once

#include <functional>
#include <vector>

#include "platform/core/AnimationEvent.h"
#include "platform/core/Component.h"

namespace plat::detail {

// Delivers each event to every component of the player's object, in component order, while the
// player lives and the state is still on the same run (a handler may stop or restart it).
void SendAnimationEvents(Component& player, const std::vector<AnimationEvent>& events,
                         const std::function<bool()>& stillRunning);

}  // namespace plat::detail
