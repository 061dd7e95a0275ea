/*
 * Keeps the clocks of particle effects: whether each one is emitting, how far it has run and how
 * long its last particles remain. Play, Stop and Clear reach one system or a whole hierarchy
 * through ForEach, and RunPhase then advances the busy instances by the frame's game time. A
 * system is emitting, lingering (playing_ without emitting_) or idle, and emitting_ implies
 * playing_. Times are held in microseconds as doubles.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Instances.h"
#include "platform/time/Time.h"

namespace plat {
namespace {

// Within a microsecond of the end counts as the end (1/30 s steps are not whole microseconds).
constexpr double kEpsilonMicros = 1;

// Negative, infinite and NaN times all become 0.
double ToMicros(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds * 1e6 : 0.0;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    detail::Instances<ParticleSystem>::Add(this);
}

ParticleSystem::~ParticleSystem() {
    detail::Instances<ParticleSystem>::Remove(this);
}

// With children, this system is reached only through its owner's component list, not called
// separately. A system without an owner handles just itself, and a destroyed one does nothing.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
    if (IsDestroyed()) return;
    auto owner = GetGameObject();
    if (!withChildren || !owner) {
        f(*this);
        return;
    }
    for (auto& ps : owner->GetComponentsInChildren<ParticleSystem>(true))
        if (ps) f(*ps.Get());
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) { ps.StopOne(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.ClearOne(); });
}

void ParticleSystem::PlayOne() {
    ++playCount_;
    // Playing while already emitting keeps the clock running and only raises playCount_. A
    // lingering system passes this test and starts again from zero.
    if (emitting_) return;
    playing_ = true;
    emitting_ = true;
    micros_ = 0;
    lingerMicros_ = 0;
    // Lets Advance skip the frame in which the effect started, whose delta would otherwise be
    // charged to it.
    startedFrame_ = plat::Time::FrameCount();
    detail::Instances<ParticleSystem>::MarkBusy(this);
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    // Set only on leaving emission, so stopping again does not prolong the particles' remaining
    // time.
    if (emitting_) lingerMicros_ = ToMicros(lifetime_);
    // Must precede ClearOne, which leaves playing_ set while emission continues.
    emitting_ = false;
    micros_ = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || lingerMicros_ <= kEpsilonMicros) ClearOne();
}

void ParticleSystem::ClearOne() {
    lingerMicros_ = 0;
    if (!emitting_) playing_ = false;
}

float ParticleSystem::Time() const {
    return static_cast<float>(micros_ / 1e6);
}

void ParticleSystem::SetDuration(float seconds) {
    duration_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

// Read when emission stops, so a change made while particles linger does not affect them.
void ParticleSystem::SetStartLifetime(float seconds) {
    lifetime_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void ParticleSystem::Advance(int64_t gameMicros) {
    if (!playing_ || gameMicros <= 0 || startedFrame_ == plat::Time::FrameCount()) return;
    auto step = static_cast<double>(gameMicros);
    if (!emitting_) {
        lingerMicros_ -= step;
        if (lingerMicros_ <= kEpsilonMicros) ClearOne();
        return;
    }
    micros_ += step;
    double duration = ToMicros(duration_);
    // The duration is read afresh on each step, so a new one applies to an effect already running.
    if (micros_ < duration - kEpsilonMicros) return;
    if (loop_) {
        // Keeps the overshoot: a 1 s loop at 1,200,000 continues from 200,000. A zero duration
        // would make fmod return NaN, hence the separate case.
        micros_ = duration > 0 ? std::fmod(micros_, duration) : 0;
        return;
    }
    // Emission ends with the duration; the particles made last live on for their lifetime.
    double over = micros_ - duration;
    // Resets micros_, which is why the overshoot is taken beforehand.
    StopOne(ParticleSystemStopBehavior::StopEmitting);
    // False when there was no lifetime to linger for. Otherwise the overshoot is charged to it: 1
    // s of duration and 0.5 s of lifetime at clock 1.2 s leave 0.3 s.
    if (playing_) {
        lingerMicros_ -= over;
        if (lingerMicros_ <= kEpsilonMicros) ClearOne();
    }
}

void ParticleSystem::RunPhase() {
    int64_t dt = plat::Time::DeltaGameMicros();
    // Most effects sit idle in a scene; only those that started are walked, until they end.
    detail::Instances<ParticleSystem>::ForEachBusy([](const ParticleSystem& x) { return x.playing_; },
                                                   [dt](ParticleSystem& x) { x.Advance(dt); });
}

}  // namespace plat
