/*
 * Gives objects increasing ids and runs their callbacks on destruction, logging exceptions so that
 * one failing callback does not stop the rest.
 */
#include "platform/core/Object.h"

#include "platform/log/Unhandled.h"

namespace plat {
namespace {
uint64_t g_nextInstanceId = 0;
}

Object::Object() : instanceId_(++g_nextInstanceId) {}

Object::CallbackId Object::AddDestroyedCallback(std::function<void()> fn) {
    // Too late to queue, so it runs at once; 0 is never a stored id, as those start at 1.
    if (finalized_) {
        fn();
        return 0;
    }
    destroyedCallbacks_.push_back(Callback{++nextCallback_, std::move(fn)});
    return nextCallback_;
}

void Object::RemoveDestroyedCallback(CallbackId id) {
    for (auto& c : destroyedCallbacks_)
        if (c.id == id) c.fn = nullptr;
}

void Object::RunDestroyedCallbacks() {
    // Moved out first, so a callback that adds another cannot disturb this loop.
    auto callbacks = std::move(destroyedCallbacks_);
    destroyedCallbacks_.clear();
    for (auto& c : callbacks) {
        if (!c.fn) continue;
        try {
            c.fn();
        } catch (...) {
            log::Unhandled("Object.Destroyed", std::current_exception());
        }
    }
}

}  // namespace plat
