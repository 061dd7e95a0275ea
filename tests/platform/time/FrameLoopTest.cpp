/*
 * Checks the frame clock, the order of phases and the timer queue by running single frames and
 * comparing what ran. All three keep static state, so the fixture resets them around each test and
 * sets a fixed step of 10'000 microseconds, which makes every due time a known frame number.
 * Timers run only because the fixture registers their phase with the frame loop. Each frame moves
 * the clock first and then runs the phases, so a timer sees the new time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"

using namespace plat;

namespace {

class Loop : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Time::SetTimeScale(1);
        Timers::Clear();
        FrameLoop::Reset();
        // With this step and a time scale of 1, game time after frame n is n times 10'000: a timer
        // due at 20'000 runs in frame 2.
        FrameLoop::SetStep(10'000);
        FrameLoop::Register(Phase::Timers, &Timers::RunPhase);
    }
    void TearDown() override {
        // Callbacks still waiting may refer to locals of the finished test, so they are dropped
        // before anything can run them.
        Timers::Clear();
        FrameLoop::Reset();
        Time::Reset();
    }
};

TEST_F(Loop, RunsThePhasesInTheirFixedOrderAfterTheClockMoves) {
    std::vector<std::string> order;
    // Registered from last to first, so the order in which they run can't come from the order of
    // registration.
    for (int p = kPhaseCount - 1; p >= 0; --p) {
        auto phase = static_cast<Phase>(p);
        FrameLoop::Register(phase, [&order, phase] {
            order.push_back(std::string(PhaseName(phase)) + "@" + std::to_string(Time::FrameCount()));
        });
    }
    FrameLoop::RunFrame();
    std::vector<std::string> expected;
    // The "@1" shows that the frame count had already moved when the first phase ran.
    for (int p = 0; p < kPhaseCount; ++p) expected.push_back(std::string(PhaseName(static_cast<Phase>(p))) + "@1");
    EXPECT_EQ(order, expected);
}

TEST_F(Loop, ATimeScaleTakesEffectFromTheNextFrame) {
    FrameLoop::RunFrame();
    // Set between frames, so the finished frame's delta stays 10'000. The next frame adds 20'000
    // of game time, giving 30'000 in all, while real time moves on by the plain step to 20'000.
    Time::SetTimeScale(2);
    EXPECT_EQ(Time::DeltaGameMicros(), 10'000);
    FrameLoop::RunFrame();
    EXPECT_EQ(Time::DeltaGameMicros(), 20'000);
    EXPECT_EQ(Time::GameMicros(), 30'000);
    EXPECT_EQ(Time::RealMicros(), 20'000);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    // A negative scale is held at zero, so game time can stop but not run backwards.
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::TimeScale(), 0);
}

TEST_F(Loop, TimersRunInDueThenRegistrationOrderAndNeverInTheFrameThatAddedThem) {
    std::vector<std::string> ran;
    Timers::At(TimeBase::Game, 20'000, [&] { ran.push_back("game 20 first"); });
    Timers::AtFrame(1, [&] { ran.push_back("frame 1"); });
    Timers::At(TimeBase::Real, 0, [&] { ran.push_back("real 0"); });
    Timers::At(TimeBase::Game, 10'000, [&] {
        ran.push_back("game 10");
        // Already due, but it waits for the next frame. There its due time of 0 puts it ahead of
        // both timers due at 20'000.
        Timers::At(TimeBase::Game, 0, [&] { ran.push_back("added in the phase"); });
    });
    Timers::At(TimeBase::Game, 20'000, [&] { ran.push_back("game 20 second"); });
    // With a due time of 0 this would have run in the first frame, so its absence shows that the
    // cancel worked.
    auto cancelled = Timers::At(TimeBase::Game, 0, [&] { ran.push_back("cancelled"); });
    EXPECT_TRUE(Timers::Cancel(cancelled));
    FrameLoop::RunFrame();
    // Within one frame, game timers run before real-time ones and those before frame-count ones,
    // whatever order they were added in.
    EXPECT_EQ(ran, (std::vector<std::string>{"game 10", "real 0", "frame 1"}));
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"game 10", "real 0", "frame 1", "added in the phase", "game 20 first",
                                             "game 20 second"}));
    EXPECT_EQ(Timers::Pending(), 0u);
}

TEST_F(Loop, FarAndNearWaitsAndWaitsAddedWhileTheQueueRunsKeepDueThenRegistrationOrder) {
    std::vector<std::string> ran;
    // The returned callback copies its text but refers to the list, which must outlive the timers.
    auto note = [&](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    Timers::At(TimeBase::Game, 5'000'000, note("far 5 s"));
    Timers::At(TimeBase::Game, 50'000, note("50 ms"));
    Timers::At(TimeBase::Game, 5'000'000, note("far 5 s second"));
    Timers::At(TimeBase::Game, 20'000, [&] {
        ran.push_back("20 ms");
        Timers::At(TimeBase::Game, 40'000, note("40 ms, added at 20"));
        Timers::At(TimeBase::Game, 30'000, note("30 ms, added at 20"));
        // Runs one frame later, at 30'000, and still ahead of the timer due at 30'000 that was
        // registered before it: due time counts first.
        Timers::At(TimeBase::Game, 20'000, note("already due, added at 20"));
    });
    // Five frames bring game time to 50'000, just enough for the 50 ms timer.
    for (int frame = 1; frame <= 5; ++frame) FrameLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"20 ms", "already due, added at 20", "30 ms, added at 20",
                                             "40 ms, added at 20", "50 ms"}));
    while (Time::GameMicros() < 4'990'000) FrameLoop::RunFrame();
    // Game time is now 4'990'000, one step short of the far timers, so neither may have run yet.
    EXPECT_EQ(ran.size(), 5u);
    FrameLoop::RunFrame();
    EXPECT_EQ(ran.back(), "far 5 s second");
    EXPECT_EQ(ran[ran.size() - 2], "far 5 s");
    EXPECT_EQ(Timers::Pending(), 0u);
}

TEST_F(Loop, ACancelledTimerLetsGoOfWhatItHoldsAtOnceAndAnOldIdCancelsNothing) {
    auto held = std::make_shared<int>(0);
    auto id = Timers::At(TimeBase::Game, 1'000'000'000, [held] { ++*held; });
    // One reference is the local, the other the copy held by the waiting callback.
    EXPECT_EQ(held.use_count(), 2);
    EXPECT_TRUE(Timers::Cancel(id));
    // The callback is destroyed inside Cancel, not when its distant due time arrives.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(Timers::Cancel(id));

    // A later entry may reuse the cancelled one's place; the old id still does not reach it.
    int ran = 0;
    Timers::At(TimeBase::Game, 0, [&] { ++ran; });
    EXPECT_FALSE(Timers::Cancel(id));
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(*held, 0);
}

TEST_F(Loop, ATargetRunsOnceWhenDueAndIsToldWhenItGoesUnrun) {
    struct Counts {
        int run = 0;
        int dropped = 0;
        int held = 0;  // counted by hand
    };
    auto counts = std::make_shared<Counts>();
    auto run = [](void* c) { ++static_cast<Counts*>(c)->run; };
    auto drop = [](void* c) { ++static_cast<Counts*>(c)->dropped; };
    // Each entry is held either by a shared handle or by a count it gives back once, when it goes.
    for (bool byHand : {false, true}) {
        *counts = {};
        // Builds a target that holds the counts in one of two ways. The shared handle shows in
        // use_count; the other way passes a bare pointer, adds one to held here and relies on the
        // release function to take it off.
        auto target = [&] {
            if (!byHand) return TimerTarget{counts, run, drop};
            ++counts->held;
            return TimerTarget{TimerHold(counts.get(), [](void* c) { --static_cast<Counts*>(c)->held; }), run, drop};
        };
        // Three targets meet three fates: this one runs in the next frame, the second is
        // cancelled, and the third waits until Clear. Times are relative to now because the clock
        // isn't reset between the two passes.
        Timers::AtFrame(1 + Time::FrameCount(), target());
        auto cancelled = Timers::At(TimeBase::Real, 0, target());
        Timers::At(TimeBase::Game, Time::GameMicros() + 1'000'000, target());
        EXPECT_TRUE(Timers::Cancel(cancelled));
        // Cancel reports the drop at once, before any frame runs.
        EXPECT_EQ(counts->dropped, 1);
        FrameLoop::RunFrame();
        EXPECT_EQ(counts->run, 1);
        // By hand, three were taken and two given back, by the cancelled target and the one that
        // ran. The shared handle never touches this count.
        EXPECT_EQ(counts->held, byHand ? 1 : 0);
        Timers::Clear();
        EXPECT_EQ(counts->run, 1);
        // One drop from Cancel and one from Clear; a target that has run is not reported as
        // dropped as well.
        EXPECT_EQ(counts->dropped, 2);
        EXPECT_EQ(counts->held, 0);
        EXPECT_EQ(counts.use_count(), 1);
    }
}

}  // namespace
