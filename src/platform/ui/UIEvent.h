#pragma once

#include <utility>

#include "platform/base/Event.h"

namespace plat {

// The listener list of a widget (a button's click, a slider's value): the delegate-list rules
// of Event, under the names widget code uses.
template <class... Args>
class UIEvent {
  public:
    template <class F>
    HandlerId AddListener(F&& fn) {
        return event_.Add(std::forward<F>(fn));
    }
    template <class H, class M>
    HandlerId AddListener(H owner, M method) {
        return event_.Add(std::move(owner), method);
    }
    bool RemoveListener(HandlerId id) { return event_.Remove(id); }
    template <class H, class M>
    bool RemoveListener(const H& owner, M method) {
        return event_.Remove(owner, method);
    }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Invoke(args...); }
    int ListenerCount() const { return event_.Count(); }

  private:
    Event<Args...> event_;
};

}  // namespace plat
