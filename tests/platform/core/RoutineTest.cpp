/*
 * Checks coroutines that a component runs frame by frame. Roulette's routines write their steps
 * with the frame number into its trace, so a test can compare the exact frame of each resume. The
 * fixture makes a new Roulette for each test, and its routines run through StartRoutine, whose
 * handle tells whether they are still going.
 */
#include <gtest/gtest.h>

#include "platform/async/CompletionSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace plat;
using Trace = std::vector<std::string>;

namespace {

class Roulette : public Component {
  public:
    Trace trace;
    // With turns at 0 the loop is skipped and the routine goes straight to the timed wait. The
    // wait after the last turn still takes one frame before that wait begins.
    Routine Spin(int turns) {
        for (int i = 0; i < turns; ++i) {
            trace.push_back("turn " + std::to_string(i) + " @" + std::to_string(Time::FrameCount()));
            co_await WaitNextFrame();
        }
        co_await WaitForSeconds(0.05f);
        trace.push_back("stop @" + std::to_string(Time::FrameCount()));
    }
    Routine Outer() {
        trace.push_back("outer begins");
        co_await Spin(1);
        trace.push_back("outer ends @" + std::to_string(Time::FrameCount()));
    }
    Routine WaitFor(Task<int> task) {
        int v = co_await task;
        trace.push_back("got " + std::to_string(v));
    }
};

class Routines : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first, so the engine is prepared before an object is created.
        EngineFixture::SetUp();
        roulette = GameObject::Create("Roulette")->AddComponent<Roulette>();
    }
    Ref<Roulette> roulette;
};

TEST_F(Routines, ARoutineRunsAtOnceToItsFirstWaitThenResumesOncePerFrame) {
    auto handle = roulette->StartRoutine(roulette->Spin(2));
    EXPECT_EQ(roulette->trace, (Trace{"turn 0 @0"}));
    EXPECT_TRUE(handle.IsRunning());
    // Turn 0 runs inside StartRoutine at frame 0 and turn 1 at frame 1. Frame 2 leaves the loop
    // and begins the 0.05 second wait, which ends five frames later, at 7. After six frames "stop"
    // is therefore still missing.
    Frame(6);
    EXPECT_EQ(roulette->trace.size(), 2u);
    Frame();
    EXPECT_EQ(roulette->trace, (Trace{"turn 0 @0", "turn 1 @1", "stop @7"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, AWaitForSecondsStandsStillAtScaleZero) {
    roulette->StartRoutine(roulette->Spin(0));
    // WaitForSeconds counts scaled time, so fifty frames at scale 0 bring it no closer; at scale 1
    // five frames are enough.
    Time::SetTimeScale(0);
    Frame(50);
    EXPECT_TRUE(roulette->trace.empty());
    Time::SetTimeScale(1);
    Frame(5);
    EXPECT_EQ(roulette->trace.size(), 1u);
}

TEST_F(Routines, ANestedRoutineRunsAtOnceAndItsParentGoesOnWhenItEnds) {
    roulette->StartRoutine(roulette->Outer());
    EXPECT_EQ(roulette->trace, (Trace{"outer begins", "turn 0 @0"}));
    Frame(10);
    // Spin(1) leaves its loop at frame 1 and its wait ends at frame 6; the parent resumes in that
    // same frame.
    EXPECT_EQ(roulette->trace.back(), "outer ends @6");
}

TEST_F(Routines, ARoutineAwaitsATaskAndResumesInTheRoutinesPhase) {
    CompletionSource<int> source;
    roulette->StartRoutine(roulette->WaitFor(source.GetTask()));
    // Setting the result does not resume the routine on the spot: the trace stays empty until the
    // frame runs.
    source.SetResult(5);
    EXPECT_TRUE(roulette->trace.empty());
    Frame();
    EXPECT_EQ(roulette->trace, (Trace{"got 5"}));
}

TEST_F(Routines, DeactivationStopsRoutinesAndAnInactiveObjectRefusesNewOnes) {
    auto handle = roulette->StartRoutine(roulette->Spin(5));
    roulette->GetGameObject()->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // The refused routine does not run even to its first wait, so no second "turn 0" appears in
    // the trace below.
    EXPECT_FALSE(roulette->StartRoutine(roulette->Spin(1)));
    EXPECT_TRUE(Log().Contains(log::Level::Error, "inactive"));
    // Activation does not revive a stopped routine. LiveFrames at 0 shows that the coroutines of
    // both the stopped and the refused one were freed.
    roulette->GetGameObject()->SetActive(true);
    Frame(3);
    EXPECT_EQ(roulette->trace, (Trace{"turn 0 @0"}));
    EXPECT_EQ(LiveFrames(), 0);
}

TEST_F(Routines, DestroyingTheComponentEndsItsRoutines) {
    auto handle = roulette->StartRoutine(roulette->Spin(5));
    Destroy(roulette->GetGameObject());
    Frame(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(LiveFrames(), 0);
}

}  // namespace
