#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AnimationEvent.h"

namespace plat {

// What a state does at the end of its clip.
enum class WrapMode { Once, Loop };

// An animation asset: only its timing is kept (length, wrap, events), nothing is sampled.
class AnimationClip {
  public:
    // A negative or non-finite length counts as 0. Events are kept in time order (stable for
    // equal times), which is the order they fire in.
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once,
                  std::vector<AnimationEvent> events = {});

    static std::shared_ptr<AnimationClip> Make(std::string name, float length, WrapMode wrap = WrapMode::Once,
                                               std::vector<AnimationEvent> events = {}) {
        return std::make_shared<AnimationClip>(std::move(name), length, wrap, std::move(events));
    }

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    WrapMode Wrap() const { return wrap_; }
    bool IsLooping() const { return wrap_ == WrapMode::Loop; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    void AddEvent(AnimationEvent e);

  private:
    std::string name_;
    float length_ = 0;
    WrapMode wrap_ = WrapMode::Once;
    std::vector<AnimationEvent> events_;
};

}  // namespace plat
