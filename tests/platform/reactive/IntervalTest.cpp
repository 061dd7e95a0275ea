/*
 * Checks when Interval and Timer fire relative to frames, game time and real time. Subscribing
 * starts a timer; frames then advance the clock, and due ticks are delivered during a frame. The
 * parameterised tests compare ticks with a grid computed from the start time across many steps and
 * scales, and the plain ones use the default 10 ms frame, where frame numbers can be checked
 * exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/reactive/Reactive.h"
#include "platform/time/Time.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"

using namespace plat;
using namespace std::chrono_literals;

namespace {

struct Tick {
    int64_t frame;
    int64_t game;
};

class IntervalTiming : public plat::testing::ClockTableFixture {};

TEST_P(IntervalTiming, TicksOnItsGridWithoutDriftAndAtMostOncePerFrame) {
    std::vector<Tick> ticks;
    int64_t start = Time::GameMicros();
    auto sub = Interval(100ms).Subscribe([&](const int64_t&) {
        ticks.push_back({Time::FrameCount(), Time::GameMicros()});
    });
    // The extra frame covers the remainder of the division. A step of 10'000 gives 301 frames, and
    // at scale 1 the 3'010'000 elapsed allows 30 ticks; at scale 0 nothing elapses and no tick is
    // expected.
    Frame(static_cast<int>(3'000'000 / GetParam().stepMicros) + 1);
    int64_t elapsed = Time::GameMicros() - start;
    ASSERT_EQ(static_cast<int64_t>(ticks.size()), elapsed / 100'000);
    for (size_t k = 0; k < ticks.size(); ++k) {
        // Grid points count from the subscription, not from the previous tick, so small delays
        // that added up would fail here.
        int64_t point = start + static_cast<int64_t>(k + 1) * 100'000;
        EXPECT_GE(ticks[k].game, point) << "tick " << k;
        // One frame earlier the clock was still before the point, so the tick came on the first
        // frame that could deliver it.
        EXPECT_LT(ticks[k].game - GamePerFrame(), point) << "tick " << k << " came late";
        if (k > 0) {
            EXPECT_GT(ticks[k].frame, ticks[k - 1].frame);
        }
    }
}

TEST_P(IntervalTiming, APeriodShorterThanAFrameTicksOncePerFrameAndSkipsTheMissedPoints) {
    std::vector<int64_t> frames;
    auto sub = Interval(5ms).Subscribe([&](const int64_t&) { frames.push_back(Time::FrameCount()); });
    int64_t first = Time::FrameCount() + 1;
    Frame(20);
    if (GamePerFrame() == 0) {
        EXPECT_TRUE(frames.empty());
        return;
    }
    // Missed points are not made up later. With 10 ms frames, 20 frames pass 40 points of a 5 ms
    // grid but give 20 ticks.
    ASSERT_EQ(frames.size(), 20u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], first + static_cast<int64_t>(i));
}

TEST_P(IntervalTiming, ARealTimeIntervalIgnoresTheScale) {
    int ticks = 0;
    auto sub = Interval(100ms, TimeBase::Real).Subscribe([&](const int64_t&) { ++ticks; });
    int64_t start = Time::RealMicros();
    Frame(static_cast<int>(1'000'000 / GetParam().stepMicros) + 1);
    // Real time moves on at scale 0 as well, so this count needs no special case.
    EXPECT_EQ(ticks, (Time::RealMicros() - start) / 100'000);
}

INSTANTIATE_TEST_SUITE_P(StepsAndScales, IntervalTiming, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

class Intervals : public plat::testing::EngineFixture {};

TEST_F(Intervals, EachSubscriptionRunsItsOwnTimerFromTheMomentItSubscribes) {
    auto stream = Interval(100ms);
    std::vector<std::string> ticks;
    auto a = stream.Subscribe(
        [&](const int64_t& n) { ticks.push_back("a" + std::to_string(n) + "@" + std::to_string(Time::FrameCount())); });
    Frame(3);
    auto b = stream.Subscribe(
        [&](const int64_t& n) { ticks.push_back("b" + std::to_string(n) + "@" + std::to_string(Time::FrameCount())); });
    Frame(20);
    // Frames last 10 ms, so a ticks at 10 and 20, while b, subscribed after frame 3, ticks at 13
    // and 23. Each counts its own ticks from 0.
    EXPECT_EQ(ticks, (std::vector<std::string>{"a0@10", "b0@13", "a1@20", "b1@23"}));
}

TEST_F(Intervals, FilteredTicksAreDroppedNotQueued) {
    bool open = false;
    int seen = 0;
    auto sub = Interval(100ms).Where([&](const int64_t&) { return open; }).Subscribe([&](const int64_t&) { ++seen; });
    Frame(25);
    open = true;
    Frame(10);
    // Ticks at frames 10 and 20 meet a closed filter and are lost; of the ten frames after
    // opening, just frame 30 has a tick.
    EXPECT_EQ(seen, 1);
}

TEST_F(Intervals, DisposingStopsTheTimerAndATimerFiresOnce) {
    int ticks = 0, fired = 0;
    bool completed = false;
    auto sub = Interval(10ms).Subscribe([&](const int64_t&) { ++ticks; });
    auto once = Timer(30ms).Subscribe([&](const int64_t&) { ++fired; }, {}, [&] { completed = true; });
    Frame(3);
    sub.Dispose();
    Frame(10);
    // The interval ticks in frames 1 to 3 and is then disposed. The 30 ms timer fires in frame 3,
    // completes, and stays silent for the remaining ten frames.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(completed);
}

}  // namespace
