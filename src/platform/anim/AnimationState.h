#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace plat {

// One named state of a clip player: where it is in its clip and whether it plays. The owner
// (Animation or Animator) advances it each frame by game time x speed.
class AnimationState {
  public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<AnimationClip>& GetClip() const { return clip_; }
    float Length() const;

    float Speed() const { return speed_; }
    // A non-finite speed counts as 0; a negative one runs the state backwards.
    void SetSpeed(float speed);
    // Seconds into the clip; a looping state keeps counting past its length.
    float Time() const;
    void SetTime(float seconds);
    float NormalizedTime() const;
    void SetNormalizedTime(float normalized);
    WrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode wrap) { wrap_ = wrap; }

    // A state plays while enabled; enabling one starts it without stopping the others.
    bool Enabled() const { return playing_; }
    void SetEnabled(bool enabled);

    // Owner side.
    // Starts playing from the current time; a Once state that has reached its end starts over.
    void Begin();
    // Stops and rewinds to 0.
    void Reset();
    // Moves by scaled game microseconds and appends the events crossed, in firing order. A Once
    // state that reaches its end clamps there and stops. Skipped in the frame the state began.
    void Advance(double scaledMicros, std::vector<AnimationEvent>& fired);
    // Changes whenever the state is started, stopped or moved, so that events collected before
    // a handler restarted it are not delivered.
    uint64_t Run() const { return run_; }

  private:
    void Moved();
    void CollectEvents(double from, double to, std::vector<AnimationEvent>& fired) const;
    double LengthMicros() const { return lengthMicros_; }
    bool AtEnd() const;

    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    WrapMode wrap_;
    double lengthMicros_;  // a clip's length never changes
    float speed_ = 1;
    double micros_ = 0;
    bool playing_ = false;
    bool ended_ = false;
    // The first move after a start or a jump includes its starting point (an event at 0 fires).
    bool fromRest_ = true;
    int64_t beganFrame_ = -1;
    uint64_t run_ = 0;
};

}  // namespace plat
