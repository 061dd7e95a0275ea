/*
 * Drives each frame through its phases in enum order, calling the steps registered for each. All
 * state is one global without a lock, so registration and frames belong on one thread. Steps may
 * add or remove steps while running: additions wait for the next frame, and removals are only
 * marked until the frame ends.
 */
#include "platform/time/FrameLoop.h"

#include <array>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Unhandled.h"
#include "platform/time/Time.h"

namespace plat {
namespace {

struct PhaseStep {
    FrameLoop::Id id;
    std::function<void()> fn;
    bool removed = false;
};

struct LoopState {
    // Each step has its own place, so a frame calls it where it lies while steps come and go.
    std::array<std::vector<std::unique_ptr<PhaseStep>>, kPhaseCount> phases;
    bool anyRemoved = false;
    FrameLoop::Id nextId = 0;
    int64_t step = 10'000;
    std::function<int64_t()> stepSource;
    bool inFrame = false;
    Phase current = Phase::Clock;
};

LoopState g_loop;

// Indexed by the enum's value, so the order must match Phase.
constexpr std::array<std::string_view, kPhaseCount> kNames = {
    "Clock",      "Scenes",    "Input",    "Start",  "MainThreadQueue",
    "Timers",     "Update",    "Routines", "Tweens", "AnimationAndMedia",
    "LateUpdate", "EndOfFrame"};

}  // namespace

std::string_view PhaseName(Phase phase) {
    return kNames[static_cast<int>(phase)];
}

FrameLoop::Id FrameLoop::Register(Phase phase, std::function<void()> step) {
    g_loop.phases[static_cast<int>(phase)].push_back(
        std::make_unique<PhaseStep>(PhaseStep{++g_loop.nextId, std::move(step)}));
    return g_loop.nextId;
}

namespace {

// A step removed in a frame may be the one running: it goes once the frame is over.
void DropRemoved() {
    if (!g_loop.anyRemoved) return;
    g_loop.anyRemoved = false;
    for (auto& steps : g_loop.phases) std::erase_if(steps, [](const auto& s) { return s->removed; });
}

}  // namespace

void FrameLoop::Unregister(Id id) {
    for (auto& steps : g_loop.phases)
        for (auto& s : steps)
            if (s->id == id) {
                s->removed = true;
                g_loop.anyRemoved = true;
            }
    if (!g_loop.inFrame) DropRemoved();
}

void FrameLoop::RunFrame() {
    assert(!g_loop.inFrame && "RunFrame is not re-entrant");
    g_loop.inFrame = true;
    // Read once, before any phase, so the whole frame shares one step.
    int64_t dt = g_loop.stepSource ? g_loop.stepSource() : g_loop.step;
    for (int p = 0; p < kPhaseCount; ++p) {
        g_loop.current = static_cast<Phase>(p);
        // Time moves before the registered Clock steps run, so they already see the new frame.
        if (p == static_cast<int>(Phase::Clock)) Time::Advance(dt);
        // Steps added during a phase join from the next frame.
        auto count = g_loop.phases[p].size();
        for (size_t i = 0; i < count; ++i) {
            // Looked up by index each time, since a step that registers another may reallocate the
            // vector; the step object itself stays put.
            PhaseStep* step = g_loop.phases[p][i].get();
            if (step->removed || !step->fn) continue;
            try {
                step->fn();
            } catch (...) {
                log::Unhandled("FrameLoop." + std::string(kNames[p]), std::current_exception());
            }
        }
    }
    g_loop.current = Phase::Clock;
    g_loop.inFrame = false;
    DropRemoved();
}

void FrameLoop::SetStep(int64_t micros) {
    // Zero and negative values become 1, so the fixed step always moves time; a step source is not
    // clamped here.
    g_loop.step = micros > 0 ? micros : 1;
}
int64_t FrameLoop::Step() {
    return g_loop.step;
}
void FrameLoop::SetStepSource(std::function<int64_t()> source) {
    g_loop.stepSource = std::move(source);
}
bool FrameLoop::InFrame() {
    return g_loop.inFrame;
}
Phase FrameLoop::CurrentPhase() {
    return g_loop.current;
}

// Inside a frame the steps are only marked, since one of them may be running, and RunFrame sweeps
// them at its end. Ids keep counting up, so an old id never matches a later step.
void FrameLoop::Reset() {
    for (auto& steps : g_loop.phases) {
        if (!g_loop.inFrame) steps.clear();
        for (auto& s : steps) s->removed = true;
    }
    g_loop.anyRemoved = g_loop.inFrame;
    g_loop.stepSource = nullptr;
}

}  // namespace plat
