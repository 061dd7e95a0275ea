/*
 * Drives an Animator through a small four-state controller and checks which state it stands in,
 * how far its clip has run and which events it fired. The fixture builds a fresh object for each
 * test, so parameters and states do not carry over. A test sets parameters or calls Play, steps
 * the engine with Frame and then reads the state info; transitions are taken while a frame runs,
 * not inside the setters. A frame is 0.01 s of game time here, so the 0.5 s Attack clip lasts 50
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "tests/platform/anim/EventLog.h"
#include "tests/support/EngineFixture.h"

using namespace plat;
using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

namespace {

// Idle loops; the "attack" trigger plays Attack, which goes back to Idle at its end; "dead"
// leads from any state to Dead; "hp" and "rage" pick Rage from Idle.
std::shared_ptr<const AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>();
    c->Name = "Unit";
    // With hp starting at 100, the way to Rage stays shut until a test lowers it below 30.
    c->Parameters = {{"attack", Type::Trigger}, {"dead", Type::Bool}, {"hp", Type::Int, 100}, {"rage", Type::Float}};
    // Rage's trailing 2 is its state speed, which multiplies the animator's own speed. The Hit
    // event sits at 0.25 s, halfway through Attack, and so falls on that clip's 25th frame.
    c->States = {{"Idle", AnimationClip::Make("Idle", 1, WrapMode::Loop)},
                 {"Attack", AnimationClip::Make("Attack", 0.5f, WrapMode::Once, {At(0.25f, "Hit")})},
                 {"Dead", AnimationClip::Make("Dead", 1)},
                 {"Rage", AnimationClip::Make("Rage", 1, WrapMode::Loop), 2}};
    c->DefaultState = "Idle";
    // Conditions inside one transition must hold together. Attack to Idle has none and waits for
    // normalized time 1 instead, the full length of the clip. An empty source name stands for any
    // state.
    c->Transitions = {
        {"Idle", "Attack", {{Mode::If, "attack"}}},
        {"Attack", "Idle", {}, true, 1},
        {"Idle", "Rage", {{Mode::Less, "hp", 30}, {Mode::Greater, "rage", 0.5f}}},
        {"", "Dead", {{Mode::If, "dead"}}},
    };
    return c;
}

class AnimatorMachine : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = GameObject::Create("Boss");
        // The receiver sits on the animator's own object and appends to the fixture's vector by
        // reference, so tests read hits directly.
        object->AddComponent<EventReceiver>(hits, "boss");
        animator = object->AddComponent<Animator>();
        animator->SetController(UnitController());
    }
    std::string Current() const { return animator->GetCurrentStateInfo().Name; }

    std::vector<EventHit> hits;
    Ref<GameObject> object;
    Ref<Animator> animator;
};

TEST_F(AnimatorMachine, ATriggerTakesItsTransitionOnceAndExitTimeLeadsBack) {
    EXPECT_EQ(Current(), "Idle");
    Frame(5);
    animator->SetTrigger("attack");
    // A trigger reads as true through GetBool from the moment it is set until a transition uses it
    // up.
    EXPECT_TRUE(animator->GetBool("attack"));
    Frame();
    EXPECT_EQ(Current(), "Attack");
    EXPECT_FALSE(animator->GetBool("attack"));  // consumed
    // The frame that takes the transition does not advance the new state, so the next 25 frames
    // bring it exactly to the event at 0.25 s.
    EXPECT_EQ(animator->GetCurrentStateInfo().NormalizedTime, 0.0f);
    Frame(25);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].function, "Hit");
    // 25 + 24 = 49 frames put Attack at 0.49 s, normalized 0.98, just short of its exit time; the
    // 50th frame reaches 1 and leaves.
    Frame(24);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Base Layer.Attack"));
    Frame();
    EXPECT_EQ(Current(), "Idle");
    Frame(100);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(AnimatorMachine, ConditionsOnIntsAndFloatsMustAllHold) {
    struct Case {
        int hp;
        float rage;
        const char* state;
    };
    // Both comparisons are strict: hp 30 is not less than 30 and rage 0.5 is not greater than 0.5,
    // so either border value keeps Idle. The last case alone passes both.
    for (Case c : {Case{100, 1, "Idle"}, Case{29, 0.5f, "Idle"}, Case{30, 1, "Idle"}, Case{29, 0.6f, "Rage"}}) {
        SCOPED_TRACE(c.hp);
        // The controller has no transition from Rage to Idle, so Play brings the machine back to a
        // known start whatever the case before did.
        animator->Play("Idle");
        animator->SetInteger("hp", c.hp);
        animator->SetFloat("rage", c.rage);
        Frame();
        EXPECT_EQ(Current(), c.state);
    }
}

// A state left standing for many frames still sees each later change of its conditions.
TEST_F(AnimatorMachine, ConditionsThatComeTrueFramesApartAreSeenTheFrameAfterTheLast) {
    Frame(20);
    animator->SetInteger("hp", 29);
    Frame(20);
    EXPECT_EQ(Current(), "Idle");
    animator->SetFloat("rage", 0.6f);
    Frame();
    EXPECT_EQ(Current(), "Rage");
    animator->Play("Idle");
    Frame(20);
    EXPECT_EQ(Current(), "Rage");  // the conditions still hold in the state entered again
    // hp has to go back up before Idle is played again; otherwise the next frame would lead to
    // Rage, and the Dead transition would not be tried from a long-standing Idle.
    animator->SetInteger("hp", 100);
    animator->Play("Idle");
    Frame(20);
    animator->SetBool("dead", true);
    Frame();
    EXPECT_EQ(Current(), "Dead");
}

TEST_F(AnimatorMachine, AnAnyStateTransitionLeavesEveryStateButDoesNotReenterItsTarget) {
    animator->SetTrigger("attack");
    // One frame enters Attack and nine run it, so dead comes true in the middle of the clip, well
    // before the exit time.
    Frame(10);
    animator->SetBool("dead", true);
    Frame();
    EXPECT_EQ(Current(), "Dead");
    // dead stays true all this while. Entering Dead again would set its time back to 0, so 0.5
    // after 50 frames of a 1 s clip shows that it was entered once.
    Frame(50);
    EXPECT_EQ(Current(), "Dead");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().NormalizedTime, 0.5f);
    Frame(100);
    EXPECT_EQ(animator->GetCurrentStateInfo().NormalizedTime, 1.0f);  // a Once state holds its end
}

TEST_F(AnimatorMachine, TimeRunsOnGameTimeTimesAnimatorAndStateSpeed) {
    // The third argument is the normalized start time, and Play applies it at once, without a
    // frame in between.
    animator->Play("Rage", 0, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().NormalizedTime, 0.25f);
    animator->SetSpeed(1.5f);
    // 0.25 + 0.1 x 1.5 x 2 = 0.55 on a clip of 1 s. With speed 0 the next ten frames add nothing.
    Frame(10);  // 0.1 s x 1.5 x state speed 2
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().NormalizedTime, 0.55f);
    animator->SetSpeed(0);
    Frame(10);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().NormalizedTime, 0.55f);
    EXPECT_EQ(animator->GetCurrentStateInfo().Length, 1.0f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().Loop);
}

TEST_F(AnimatorMachine, UnknownParametersStatesAndLayersAreIgnoredWithAWarning) {
    animator->SetBool("missing", true);
    animator->SetInteger("dead", 1);  // a bool
    animator->Play("Nowhere");
    animator->Play("Dead", 1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetBool("missing"));
    EXPECT_EQ(animator->GetCurrentStateInfo(1).Name, "");
    // One warning for each of the four calls that change something; the two reads above ran before
    // this count and add none.
    EXPECT_EQ(Log().Lines(log::Level::Warning).size(), 4u);
    Frame(5);
    EXPECT_EQ(Current(), "Idle");
}

}  // namespace
