/*
 * Relays a player's collected events to its object's components.
 */
#include "platform/anim/AnimationEvents.h"

#include "platform/core/GameObject.h"

namespace plat::detail {

void SendAnimationEvents(Component& player, const std::vector<AnimationEvent>& events,
                         const std::function<bool()>& stillRunning) {
    for (const auto& e : events) {
        // Checked per event, not per component: after a handler stops the state, the current event
        // still reaches the remaining components.
        if (player.IsDestroyed() || !stillRunning()) return;
        auto owner = player.GetGameObject();
        if (!owner) return;
        for (auto& c : owner->GetComponents<Component>())
            if (c) ComponentHooks::RaiseAnimationEvent(*c.Get(), e);
    }
}

}  // namespace plat::detail
