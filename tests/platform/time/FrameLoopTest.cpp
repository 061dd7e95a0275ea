#include <gtest/gtest.h>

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
        FrameLoop::SetStep(10'000);
        FrameLoop::Register(Phase::Timers, &Timers::RunPhase);
    }
    void TearDown() override {
        Timers::Clear();
        FrameLoop::Reset();
        Time::Reset();
    }
};

TEST_F(Loop, RunsThePhasesInTheirFixedOrderAfterTheClockMoves) {
    std::vector<std::string> order;
    for (int p = kPhaseCount - 1; p >= 0; --p) {
        auto phase = static_cast<Phase>(p);
        FrameLoop::Register(phase, [&order, phase] {
            order.push_back(std::string(PhaseName(phase)) + "@" + std::to_string(Time::FrameCount()));
        });
    }
    FrameLoop::RunFrame();
    std::vector<std::string> expected;
    for (int p = 0; p < kPhaseCount; ++p) expected.push_back(std::string(PhaseName(static_cast<Phase>(p))) + "@1");
    EXPECT_EQ(order, expected);
}

TEST_F(Loop, ATimeScaleTakesEffectFromTheNextFrame) {
    FrameLoop::RunFrame();
    Time::SetTimeScale(2);
    EXPECT_EQ(Time::DeltaGameMicros(), 10'000);
    FrameLoop::RunFrame();
    EXPECT_EQ(Time::DeltaGameMicros(), 20'000);
    EXPECT_EQ(Time::GameMicros(), 30'000);
    EXPECT_EQ(Time::RealMicros(), 20'000);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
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
        Timers::At(TimeBase::Game, 0, [&] { ran.push_back("added in the phase"); });
    });
    Timers::At(TimeBase::Game, 20'000, [&] { ran.push_back("game 20 second"); });
    auto cancelled = Timers::At(TimeBase::Game, 0, [&] { ran.push_back("cancelled"); });
    EXPECT_TRUE(Timers::Cancel(cancelled));
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"game 10", "real 0", "frame 1"}));
    FrameLoop::RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"game 10", "real 0", "frame 1", "added in the phase", "game 20 first",
                                             "game 20 second"}));
    EXPECT_EQ(Timers::Pending(), 0u);
}

}  // namespace
