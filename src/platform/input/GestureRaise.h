#pragma once

#include <exception>
#include <string>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/input/GestureArgs.h"
#include "platform/log/Unhandled.h"

namespace plat::detail {

// Raises a gesture's event with the gesture as sender, when it is enabled on an active object.
// The engine is the raiser: a handler's exception is logged and the gesture still counts.
template <class G>
bool RaiseGesture(G& gesture, Event<Ref<G>, const GestureArgs&>& event, const GestureArgs& args,
                  const char* eventName) {
    if (gesture.IsDestroyed() || !gesture.IsActiveAndEnabled()) return false;
    try {
        event.Invoke(Ref<G>(&gesture), args);
    } catch (...) {
        log::Unhandled(TypeName(typeid(G)) + "." + eventName, std::current_exception());
    }
    return true;
}

}  // namespace plat::detail
