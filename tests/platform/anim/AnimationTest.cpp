/*
 * Checks how the animation player advances its clips, fires their events and ends, loops, freezes
 * or rewinds them. The tests build an object with one player between two event receivers, step
 * frames and compare the recorded events and the state's time. The parameterized tests run over a
 * table of frame steps and time scales and compute the expected frame from the game time per
 * frame. The others use a fixed step of 10 ms, so ten frames are 0.1 s of a clip at normal speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "tests/platform/anim/EventLog.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MediaTiming.h"

using namespace plat;
using plat::testing::FramesToReach;

namespace {

// The events are listed out of time order on purpose; the tests expect Start, Hit, End, so they
// must fire by time and not by position.
std::shared_ptr<AnimationClip> AttackClip() {
    return AnimationClip::Make("Attack", 0.3f, WrapMode::Once, {At(0.1f, "Hit"), At(0, "Start"), At(0.3f, "End")});
}

// The receivers write into hits for as long as the object lives, so a Player must stay where it is
// once built.
struct Player {
    Ref<GameObject> object;
    Ref<Animation> anim;
    std::vector<EventHit> hits;
};

// One receiver is added before the player and one after it, so delivery is tested on both sides.
// GetComponent finds "first", which is where the tests hang their handlers.
void Build(Player& p, std::vector<std::shared_ptr<AnimationClip>> clips) {
    p.object = GameObject::Create("Unit");
    p.object->AddComponent<EventReceiver>(p.hits, "first");
    p.anim = p.object->AddComponent<Animation>();
    p.object->AddComponent<EventReceiver>(p.hits, "second");
    for (auto& c : clips) p.anim->AddClip(c);
}

// Every event is recorded once per receiver, so the log is filtered down to one of them to read as
// a plain sequence.
std::vector<std::string> Functions(const std::vector<EventHit>& hits, const std::string& receiver = "first") {
    std::vector<std::string> out;
    for (auto& h : hits)
        if (h.receiver == receiver) out.push_back(h.function);
    return out;
}

class AnimationTiming : public plat::testing::ClockTableFixture {};

TEST_P(AnimationTiming, EventsAndTheEndFireInTheFrameThatReachesThemScaledBySpeedAndTimeScale) {
    for (float speed : {1.0f, 0.5f, 2.0f, 1.5f}) {
        SCOPED_TRACE(speed);
        Player p;
        Build(p, {AttackClip()});
        (*p.anim)["Attack"]->SetSpeed(speed);
        ASSERT_TRUE(p.anim->Play("Attack"));
        int64_t played = Time::FrameCount();
        // Microseconds of clip time per frame; it is 0 when game time stands still.
        double perFrame = static_cast<double>(GamePerFrame()) * speed;
        int endFrame = -1;
        // The bound ends the loop for a clip that never finishes, and endFrame then stays at -1.
        for (int n = 1; n <= 300 && endFrame < 0; ++n) {
            Frame();
            if (!p.anim->IsPlaying()) endFrame = n;
        }
        auto* state = (*p.anim)["Attack"];
        if (perFrame == 0) {
            EXPECT_EQ(endFrame, -1);
            EXPECT_TRUE(p.hits.empty());
            EXPECT_EQ(state->NormalizedTime(), 0.0f);
            continue;
        }
        // The clip lasts 300'000 microseconds. At 10'000 per frame and speed 2 it covers 20'000 a
        // frame and ends in the 15th.
        EXPECT_EQ(endFrame, FramesToReach(300'000, perFrame));
        EXPECT_EQ(state->NormalizedTime(), 1.0f);
        EXPECT_EQ(state->Time(), 0.3f);
        ASSERT_EQ(Functions(p.hits), (std::vector<std::string>{"Start", "Hit", "End"}));
        // Two receivers log each event, so indexes 0, 2 and 4 are the first receiver's Start, Hit
        // and End, and the total is 6.
        EXPECT_EQ(p.hits[0].frame - played, FramesToReach(0, perFrame));
        EXPECT_EQ(p.hits[2].frame - played, FramesToReach(100'000, perFrame));
        EXPECT_EQ(p.hits[4].frame - played, endFrame);
        // Further frames must neither move the finished state nor fire End again.
        Frame(3);
        EXPECT_EQ(state->NormalizedTime(), 1.0f);
        EXPECT_EQ(p.hits.size(), 6u);
        Destroy(p.object);
    }
}

TEST_P(AnimationTiming, ALoopWrapsFiringItsEventsEveryCycleWhileItsNormalizedTimeGrows) {
    Player p;
    Build(p, {AnimationClip::Make("Wait", 0.1f, WrapMode::Loop, {At(0, "Begin"), At(0.05f, "Tick")})});
    p.anim->Play("Wait");
    // Enough frames to pass one second, ten cycles of the clip; with game time stopped, any fixed
    // number will do.
    int frames = GamePerFrame() > 0 ? static_cast<int>(1'000'000 / GamePerFrame()) + 1 : 50;
    Frame(frames);
    auto* state = (*p.anim)["Wait"];
    EXPECT_TRUE(p.anim->IsPlaying());
    if (GamePerFrame() == 0) {
        EXPECT_TRUE(p.hits.empty());
        return;
    }
    // Game time since the play: the frames after it, each one step.
    double elapsed = static_cast<double>(frames) * GamePerFrame();
    EXPECT_NEAR(state->NormalizedTime(), elapsed / 100'000, 1e-4);
    // The extra microsecond keeps a total that rounding left just under a boundary from losing a
    // cycle. At 10'000 per frame, 101 frames give 1'010'000, which is 10 full cycles.
    auto cycles = static_cast<size_t>((elapsed + 1) / 100'000);
    auto f = Functions(p.hits);
    // Begin fires at the start and at each wrap, so 10 cycles give 11. Tick first fires at 50'000
    // and then every 100'000: 960'001 / 100'000 is 9, plus 1 makes 10.
    EXPECT_EQ(std::count(f.begin(), f.end(), "Begin"), static_cast<long>(cycles + 1));
    EXPECT_EQ(std::count(f.begin(), f.end(), "Tick"),
              static_cast<long>(static_cast<size_t>((elapsed + 1 - 50'000) / 100'000) + 1));
}

INSTANTIATE_TEST_SUITE_P(StepsAndScales, AnimationTiming, plat::testing::StepsAndScales(),
                         plat::testing::ClockCaseName);

using AnimationPlayer = plat::testing::EngineFixture;

TEST_F(AnimationPlayer, PlayLeavesAPlayingStateWhereItIsAndStartsAFinishedOneOver) {
    Player p;
    Build(p, {AttackClip()});
    p.anim->Play("Attack");
    Frame(10);
    auto* state = (*p.anim)["Attack"];
    EXPECT_FLOAT_EQ(state->Time(), 0.1f);
    // Play on a state that is still running succeeds but does not rewind it or fire Start again.
    EXPECT_TRUE(p.anim->Play("Attack"));
    EXPECT_FLOAT_EQ(state->Time(), 0.1f);
    // 0.1 s plus 25 frames would be 0.35 s, past the end at 0.3, so the state finishes and the
    // next Play starts from 0.
    Frame(25);
    EXPECT_FALSE(p.anim->IsPlaying());
    EXPECT_EQ(state->NormalizedTime(), 1.0f);
    p.anim->Play("Attack");
    EXPECT_EQ(state->NormalizedTime(), 0.0f);
    Frame();
    EXPECT_EQ(Functions(p.hits), (std::vector<std::string>{"Start", "Hit", "End", "Start"}));
    // The game restarts a playing state by setting its normalized time.
    Frame(5);
    // Set back to the start while running, the state fires Start again on the next frame and
    // stands one step in, at 0.01.
    state->SetNormalizedTime(0);
    Frame();
    EXPECT_EQ(Functions(p.hits).back(), "Start");
    EXPECT_FLOAT_EQ(state->Time(), 0.01f);
}

TEST_F(AnimationPlayer, AZeroLengthClipFiresItsEventsAndEndsAtNormalizedTimeOne) {
    Player p;
    Build(p, {AnimationClip::Make("Flash", 0, WrapMode::Once, {At(0, "On")}),
              AnimationClip::Make("Spin", 0, WrapMode::Loop)});
    p.anim->Play("Flash");
    // With no length there is nothing to advance through, yet the event at 0 still fires and the
    // clip ends within one frame at normalized time 1.
    Frame();
    EXPECT_FALSE(p.anim->IsPlaying());
    EXPECT_EQ((*p.anim)["Flash"]->NormalizedTime(), 1.0f);
    EXPECT_EQ(Functions(p.hits), (std::vector<std::string>{"On"}));
    p.anim->Play("Spin");  // nothing to cycle through: it stands
    Frame(3);
    EXPECT_TRUE(p.anim->IsPlaying("Spin"));
    EXPECT_EQ((*p.anim)["Spin"]->NormalizedTime(), 0.0f);
}

TEST_F(AnimationPlayer, PlayStopsAndRewindsTheOtherStatesAndStopRewinds) {
    Player p;
    Build(p, {AttackClip(), AnimationClip::Make("Wait", 1, WrapMode::Loop), AnimationClip::Make("Dead2", 1)});
    p.anim->Play("Wait");
    (*p.anim)["Dead2"]->SetEnabled(true);
    Frame(20);
    EXPECT_EQ(p.anim->PlayingStates(), (std::vector<std::string>{"Wait", "Dead2"}));
    p.anim->Play("Attack");
    EXPECT_EQ(p.anim->PlayingStates(), (std::vector<std::string>{"Attack"}));
    EXPECT_EQ((*p.anim)["Wait"]->Time(), 0.0f);
    EXPECT_EQ((*p.anim)["Dead2"]->Time(), 0.0f);
    Frame(5);
    p.anim->Stop();
    EXPECT_FALSE(p.anim->IsPlaying());
    EXPECT_EQ((*p.anim)["Attack"]->Time(), 0.0f);
    // An unknown name is reported by the return value and a warning, and looking it up gives null.
    EXPECT_FALSE(p.anim->Play("Missing"));
    EXPECT_EQ((*p.anim)["Missing"], nullptr);
    EXPECT_TRUE(Log().Contains(log::Level::Warning, "Missing"));
}

TEST_F(AnimationPlayer, SpeedZeroFreezesAStateAndANegativeSpeedRunsItBackToItsStart) {
    Player p;
    Build(p, {AttackClip()});
    auto* state = (*p.anim)["Attack"];
    p.anim->Play("Attack");
    Frame(15);
    // NaN and infinity must hold the state still just as 0 does, or its time would stop being a
    // usable number. A frozen state still counts as playing.
    for (float frozen : {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        state->SetSpeed(frozen);
        Frame(50);
        EXPECT_FLOAT_EQ(state->Time(), 0.15f);
        EXPECT_TRUE(p.anim->IsPlaying());
    }
    EXPECT_EQ(Functions(p.hits), (std::vector<std::string>{"Start", "Hit"}));
    // From 0.15 the way back takes 15 frames: after 14 the state is at 0.01 and still playing, and
    // the last one brings it to 0 and ends it. Hit and Start fire again as they are passed, in
    // reverse order.
    state->SetSpeed(-1);
    Frame(14);
    EXPECT_TRUE(p.anim->IsPlaying());
    Frame();
    EXPECT_FALSE(p.anim->IsPlaying());
    EXPECT_EQ(state->Time(), 0.0f);
    EXPECT_EQ(Functions(p.hits), (std::vector<std::string>{"Start", "Hit", "Hit", "Start"}));
}

TEST_F(AnimationPlayer, EventsReachEveryComponentOfTheObjectAndNoOther) {
    Player p;
    Build(p, {AttackClip()});
    std::vector<EventHit> elsewhere;
    // Neither a child of the animated object nor an unrelated object may receive its events.
    auto child = GameObject::Create("Child", p.object->GetTransform());
    child->AddComponent<EventReceiver>(elsewhere, "child");
    GameObject::Create("Other")->AddComponent<EventReceiver>(elsewhere, "other");
    p.anim->Play("Attack");
    Frame(40);
    EXPECT_EQ(Functions(p.hits, "first"), (std::vector<std::string>{"Start", "Hit", "End"}));
    EXPECT_EQ(Functions(p.hits, "second"), Functions(p.hits, "first"));
    EXPECT_TRUE(elsewhere.empty());
}

TEST_F(AnimationPlayer, AHandlerThatStopsTheStateDropsTheEventsAfterTheOneItHandles) {
    Player p;
    Build(p, {AnimationClip::Make("Burst", 0.1f, WrapMode::Once, {At(0.01f, "A"), At(0.02f, "B"), At(0.03f, "C")})});
    auto receiver = p.object->GetComponent<EventReceiver>();
    // Set on the first receiver, so the stop happens before the second one has received B.
    receiver->onEvent = [&](const AnimationEvent& e) {
        if (e.FunctionName == "B") p.anim->Stop();
    };
    p.anim->Play("Burst");
    (*p.anim)["Burst"]->SetSpeed(4);  // every event in the first frame
    Frame();
    // An event reaches every receiver; the stop on B drops C.
    EXPECT_EQ(Functions(p.hits, "first"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Functions(p.hits, "second"), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(p.anim->IsPlaying());
}

TEST_F(AnimationPlayer, PlaysOnlyWhileActiveAndEnabled) {
    Player p;
    Build(p, {AttackClip()});
    p.anim->Play("Attack");
    Frame(5);
    // Being inactive and being disabled both hold the time at 0.05, and after either the state
    // goes on from there without a new Play.
    p.object->SetActive(false);
    Frame(50);
    p.object->SetActive(true);
    p.anim->SetEnabled(false);
    Frame(50);
    EXPECT_FLOAT_EQ((*p.anim)["Attack"]->Time(), 0.05f);
    p.anim->SetEnabled(true);
    Frame(5);
    EXPECT_FLOAT_EQ((*p.anim)["Attack"]->Time(), 0.1f);
}

// The phase walks only the enabled players, in creation order, while an event reshapes the scene.
TEST_F(AnimationPlayer, AnEventThatDestroysTurnsOffOrMakesPlayersLeavesTheRestOfTheFrameSound) {
    Player a, b, c, d;
    for (Player* p : {&a, &b, &c}) {
        Build(*p, {AttackClip()});
        p->anim->Play("Attack");
    }
    Frame();
    a.object->GetComponent<EventReceiver>()->onEvent = [&](const AnimationEvent& e) {
        // Acts on Hit alone, so the scene is reshaped once and not again on End.
        if (e.FunctionName != "Hit") return;
        Destroy(b.object);
        c.anim->SetEnabled(false);
        Build(d, {AttackClip()});
        d.anim->Play("Attack");
        c.anim->SetEnabled(true);  // back on before its place comes: it plays on this frame
    };
    while (Functions(a.hits).size() < 2) Frame();
    const auto hitFrame = a.hits.back().frame;
    // a was built first and so steps first: b is destroyed before its turn and never reaches its
    // own Hit.
    EXPECT_EQ(Functions(b.hits), (std::vector<std::string>{"Start"}));
    ASSERT_EQ(Functions(c.hits), (std::vector<std::string>{"Start", "Hit"}));
    EXPECT_EQ(c.hits.back().frame, hitFrame);
    // Made during the walk: its first step comes on the next frame.
    EXPECT_FLOAT_EQ((*d.anim)["Attack"]->Time(), 0.0f);
    Frame();
    EXPECT_GT((*d.anim)["Attack"]->Time(), 0.0f);
}

TEST_F(AnimationPlayer, PlayAutomaticallyPlaysTheDefaultClipOnTheFirstEnableOnly) {
    auto go = GameObject::Create("Overlay");
    // Turned off first, so the clip is already set when the player is enabled for the first time.
    go->SetActive(false);
    auto anim = go->AddComponent<Animation>();
    anim->SetClip(AnimationClip::Make("Loading", 0.5f, WrapMode::Loop));
    go->SetActive(true);
    EXPECT_EQ(anim->PlayingStates(), (std::vector<std::string>{"Loading"}));
    anim->Stop();
    // A second enable does not play the clip again, but an explicit Play still finds it.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_TRUE(anim->Play());

    auto manual = GameObject::Create("Manual")->AddComponent<Animation>();
    // Without a default clip there is nothing to start, so Play reports false.
    EXPECT_FALSE(manual->Play());
}

}  // namespace
