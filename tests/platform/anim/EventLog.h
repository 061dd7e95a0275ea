/*
 * Records animation events for tests: a component on the animated object appends one entry per
 * event to a vector the test owns.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/time/Time.h"

// What an animation event reached: which receiver, which function, in which frame.
struct EventHit {
    std::string receiver;
    std::string function;
    int64_t frame;
    int64_t gameMicros;
};

class EventReceiver : public plat::Component {
  public:
    // Keeps a reference, so the vector must outlive the component's last event.
    EventReceiver(std::vector<EventHit>& hits, std::string label) : hits_(hits), label_(std::move(label)) {}
    // Optional; runs after the hit is stored, so a callback already finds its own event in the
    // vector.
    std::function<void(const plat::AnimationEvent&)> onEvent;

  protected:
    void OnAnimationEvent(const plat::AnimationEvent& e) override {
        hits_.push_back({label_, e.FunctionName, plat::Time::FrameCount(), plat::Time::GameMicros()});
        if (onEvent) onEvent(e);
    }

  private:
    std::vector<EventHit>& hits_;
    std::string label_;
};

// Leaves the event's other fields at their defaults.
inline plat::AnimationEvent At(float time, std::string function) {
    plat::AnimationEvent e;
    e.Time = time;
    e.FunctionName = std::move(function);
    return e;
}
