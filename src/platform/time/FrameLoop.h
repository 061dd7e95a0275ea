#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace plat {

// The fixed order of one frame. Every continuation, callback and timer runs in exactly one phase.
enum class Phase {
    Clock,            // frame + 1, both clocks advance
    Scenes,           // scene loads and unloads requested earlier
    Input,            // pause notices, then input events
    Start,            // Start() of components that became eligible before this phase
    MainThreadQueue,  // items posted from other threads before the drain began
    Timers,           // game-time, real-time, then frame queues
    Update,           // component Update(), then per-frame streams and samplers
    Routines,         // frame routines whose wait is over
    Tweens,
    AnimationAndMedia,  // animations, particles, audio, video
    LateUpdate,
    EndOfFrame,  // destruction
};

inline constexpr int kPhaseCount = static_cast<int>(Phase::EndOfFrame) + 1;

std::string_view PhaseName(Phase phase);

class FrameLoop {
  public:
    using Id = uint64_t;

    // Adds a step to a phase; steps of one phase run in the order registered. The engine wires them.
    static Id Register(Phase phase, std::function<void()> step);
    static void Unregister(Id id);

    static void RunFrame();

    // The real step of each frame: a fixed value, or a source that measures it (real-time mode).
    static void SetStep(int64_t micros);
    static int64_t Step();
    static void SetStepSource(std::function<int64_t()> source);

    static bool InFrame();
    static Phase CurrentPhase();

    // Drops every registration and the step source.
    static void Reset();
};

}  // namespace plat
