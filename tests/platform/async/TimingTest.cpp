/*
 * Checks how many frames a delay takes for different frame steps and time scales. The
 * parameterized tests run over a shared table of clocks and compare a counted number of frames
 * with one worked out by ExpectedFrames. Game delays are measured against the scaled clock, real
 * delays against the unscaled step, and frame delays and polls against no clock. The DelayExamples
 * tests then pin single cases with fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "platform/async/Delay.h"
#include "platform/time/Time.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

// Frames a wait of `micros` on a clock advancing `perFrame` each frame takes: at least one, never
// the frame that created it. A wait of zero ends on the next frame even while the clock stands still.
int ExpectedFrames(int64_t micros, int64_t perFrame) {
    // Returning here keeps a zero wait away from the division. For a positive wait the caller must
    // make sure that `perFrame` is not zero.
    if (micros <= 0) return 1;
    // Rounds up, as a wait ends on the first frame that reaches it: 100'000 at 16'000 a frame is
    // 6.25 frames, so (100'000 + 15'999) / 16'000 gives 7.
    return static_cast<int>((micros + perFrame - 1) / perFrame);
}

class DelayTiming : public plat::testing::ClockTableFixture {
  protected:
    // Frames until the task completes, or -1 within the limit.
    int FramesUntil(const Task<>& task, int limit = 400) {
        // Looks at the task after each frame, never before the first. A task that was already
        // complete would also give 1, so a caller that cares has to check that beforehand.
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (task.IsCompleted()) return n;
        }
        return -1;
    }
};

TEST_P(DelayTiming, GameDelayCompletesOnTheFirstFrameWhoseGameTimeReachesIt) {
    for (int ms : {0, 10, 16, 100, 250}) {
        SCOPED_TRACE(ms);
        auto delay = Delay(ms);
        EXPECT_FALSE(delay.IsCompleted());
        int frames = FramesUntil(delay);
        // With game time standing still a positive wait never ends, and ExpectedFrames would
        // divide by zero. The zero wait still goes to the other branch and takes one frame.
        if (GamePerFrame() == 0 && ms > 0)
            EXPECT_EQ(frames, -1);
        else
            EXPECT_EQ(frames, ExpectedFrames(ms * 1000LL, GamePerFrame()));
    }
}

TEST_P(DelayTiming, RealDelayIgnoresTheTimeScale) {
    for (int ms : {0, 10, 100, 250}) {
        SCOPED_TRACE(ms);
        int64_t startReal = Time::RealMicros();
        auto delay = Delay(ms, TimeBase::Real);
        // Expects the raw step rather than GamePerFrame(), so a scaled or stopped game clock must
        // make no difference.
        EXPECT_EQ(FramesUntil(delay), ExpectedFrames(ms * 1000LL, GetParam().stepMicros));
        EXPECT_GE(Time::RealMicros() - startReal, ms * 1000LL);
    }
}

TEST_P(DelayTiming, FrameDelaysAndPollsCountFramesWhateverTheClock) {
    for (int n : {1, 2, 7}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(FramesUntil(DelayFrame(n)), n);
    }
    int polls = 0;
    // The condition runs once inside the call and once in each frame: polls 2, 3 and 4 fall in
    // frames 1, 2 and 3, so the wait ends in the third.
    auto wait = WaitUntil([&] { return ++polls == 4; });
    EXPECT_EQ(polls, 1) << "the condition is checked at once";
    EXPECT_EQ(FramesUntil(wait), 3);
}

INSTANTIATE_TEST_SUITE_P(StepsAndScales, DelayTiming, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

class DelayExamples : public plat::testing::EngineFixture {};

TEST_F(DelayExamples, TenMillisecondsAtThirtyFramesASecondEndOnTheNextFrame) {
    SetFrameStep(33'333);
    auto delay = Delay(10);
    Frame();
    EXPECT_TRUE(delay.IsCompleted());
}

TEST_F(DelayExamples, AHundredMillisecondsAtThirtyFramesASecondEndOnTheFourthFrame) {
    SetFrameStep(33'333);
    auto delay = Delay(100);
    // Three frames make 99'999 microseconds, one short of the 100'000 needed, so the delay is
    // still open and takes a fourth.
    Frame(3);
    EXPECT_FALSE(delay.IsCompleted());
    Frame();
    EXPECT_TRUE(delay.IsCompleted());
}

TEST_F(DelayExamples, DoubleSpeedHalvesTheRealTimeOfAGameDelayAtEveryStep) {
    for (int64_t step : {10'000, 16'000, 33'333}) {
        SCOPED_TRACE(step);
        SetFrameStep(step);
        Time::SetTimeScale(2);
        int64_t startReal = Time::RealMicros();
        auto delay = Delay(1000);
        ASSERT_TRUE(RunUntil([&] { return delay.IsCompleted(); }, 1000));
        double realMs = (Time::RealMicros() - startReal) / 1000.0;
        EXPECT_GE(realMs, 500.0);
        // The delay may overshoot by less than one step. At 16 ms a frame adds 32 ms of game time,
        // so 1000 ms take 32 frames, or 512 ms of real time, which is under 516.
        EXPECT_LT(realMs, 500.0 + step / 1000.0);
    }
}

TEST_F(DelayExamples, GameDelaysStandStillAtScaleZeroAndResumeAfterwards) {
    auto game = Delay(50);
    // Set after the game delay has started, so the test stops a wait that is already under way.
    Time::SetTimeScale(0);
    auto real = Delay(50, TimeBase::Real);
    Frame(100);
    EXPECT_TRUE(real.IsCompleted());
    EXPECT_FALSE(game.IsCompleted());
    Time::SetTimeScale(1);
    // Five frames of 10 ms are the full 50 ms: the hundred frames at scale zero used up none of
    // the wait.
    Frame(5);
    EXPECT_TRUE(game.IsCompleted());
}

}  // namespace
