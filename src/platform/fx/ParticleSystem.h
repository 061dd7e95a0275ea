#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Instances.h"

namespace plat {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// A particle effect with its timing only: it emits for Duration seconds of game time (for ever
// when looping) and counts as playing until its last particles have lived StartLifetime more.
// Nothing is simulated or drawn.
class ParticleSystem final : public Component {
  public:
    ParticleSystem();
    ~ParticleSystem() override;

    // With children, the particle systems of the whole subtree (inactive ones included) follow.
    // Playing a system that emits goes on; otherwise it starts over.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the live particles; emission goes on.
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Seconds into the current cycle.
    float Time() const;
    // Times Play reached this system.
    int PlayCount() const { return playCount_; }

    float Duration() const { return duration_; }
    void SetDuration(float seconds);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float StartLifetime() const { return lifetime_; }
    void SetStartLifetime(float seconds);
    // With emission off a playing system makes no particles; it still plays for its duration.
    bool EmissionEnabled() const { return emission_; }
    void SetEmissionEnabled(bool on) { emission_ = on; }

    static void RunPhase();

  private:
    template <class>
    friend class detail::Instances;
    template <class F>
    void ForEach(bool withChildren, F f);
    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void ClearOne();
    void Advance(int64_t gameMicros);

    float duration_ = 5;
    float lifetime_ = 0;
    bool loop_ = false;
    bool emission_ = true;
    bool playing_ = false;
    bool emitting_ = false;
    int playCount_ = 0;
    double micros_ = 0;        // into the cycle while emitting
    double lingerMicros_ = 0;  // particles left after emission ended
    int64_t startedFrame_ = -1;
    detail::InstanceMark mark_;
};

}  // namespace plat
