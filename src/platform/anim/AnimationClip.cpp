/*
 * Holds a clip's timing and keeps its events sorted by time, both at construction and on later
 * additions.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap, std::vector<AnimationEvent> events)
    : name_(std::move(name)),
      length_(std::isfinite(length) && length > 0 ? length : 0),
      wrap_(wrap),
      events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Finds the slot after equal times: adding 0.5 to 0.2, 0.5, 0.8 inserts it third, behind the
    // earlier 0.5.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.Time,
                               [](float t, const AnimationEvent& x) { return t < x.Time; });
    events_.insert(at, std::move(e));
}

}  // namespace plat
