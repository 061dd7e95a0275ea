/*
 * Drives the loading overlay through short sequences of its switches and reads the result from the
 * scene objects and from the tap manager. The table test gives every row a fresh overlay, while
 * the other two follow one overlay through scene loads. The sign-in message is the special state
 * here: once raised it must outlast further switches and an ordinary scene load, and loading the
 * Title scene clears it. The tap manager is shared by all steps of a test, so its flags are part
 * of what a sequence leaves behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "tests/support/ManagerFixture.h"

using namespace plat;

namespace {

class LoadingOverlay : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // The builders are empty because these tests need the scene change itself, not anything in
        // the scenes.
        for (std::string name : {"Title", "Home"}) SceneManager::Register(name, [](Scene) {});
        Await(tap->Initialize());
    }
};

// One expectation can cover several checks: active also stands for the animation playing, scale is
// compared on x and z, and tapEffects is compared with both the effect flag and the sound flag.
struct Shown {
    bool active;
    float scale;
    bool backdrop;
    bool authError;
    bool tapEffects;
};

// The text in steps is used for failure messages alone, while calls is what runs, so a changed row
// needs both edited together.
struct SwitchCase {
    std::string steps;
    std::vector<std::function<void(Loading&)>> calls;
    Shown expected;
};

const auto kOnFull = [](Loading& l) { l.On(false); };
const auto kOnWeb = [](Loading& l) { l.On(true); };
const auto kOff = [](Loading& l) { l.Off(); };
const auto kOnAuth = [](Loading& l) { l.OnAuth(); };

TEST_F(LoadingOverlay, FollowsTheLastSwitch) {
    // The rows pin down what carries over between switches. On(false) then On(true) expects scale
    // 0.5 with the backdrop still shown, but with Off in between the backdrop is gone. After
    // OnAuth neither Off nor On(true) changes anything.
    const SwitchCase cases[] = {
        {"nothing", {}, {false, 1, false, false, true}},
        {"On(false)", {kOnFull}, {true, 1, true, false, false}},
        {"On(true)", {kOnWeb}, {true, 0.5f, false, false, false}},
        {"On(false) On(true)", {kOnFull, kOnWeb}, {true, 0.5f, true, false, false}},
        {"On(false) Off On(true)", {kOnFull, kOff, kOnWeb}, {true, 0.5f, false, false, false}},
        {"On(false) Off", {kOnFull, kOff}, {false, 1, false, false, true}},
        {"Off", {kOff}, {false, 1, false, false, true}},
        {"OnAuth", {kOnAuth}, {true, 1, true, true, false}},
        {"On(true) OnAuth", {kOnWeb, kOnAuth}, {true, 1, true, true, false}},
        {"OnAuth Off", {kOnAuth, kOff}, {true, 1, true, true, false}},
        {"OnAuth On(true) Off", {kOnAuth, kOnWeb, kOff}, {true, 1, true, true, false}},
    };
    for (const auto& c : cases) {
        // The frame after Destroy lets the old overlay go before its successor is made, and the
        // fixture's handle is then pointed at the new one.
        Destroy(loading->GetGameObject());
        Frame();
        loading = Instantiate(Loading::Prefab())->GetComponent<Loading>();
        Frame();
        // The overlay is new but the tap manager is carried over from the previous row, so its
        // state is set again before the calls.
        tap->ShowEffect();
        for (const auto& call : c.calls) call(*loading);
        Frame();
        EXPECT_EQ(loading->GetGameObject()->ActiveSelf(), c.expected.active) << c.steps;
        EXPECT_EQ(loading->GetTransform()->LocalScale().x, c.expected.scale) << c.steps;
        EXPECT_EQ(loading->GetTransform()->LocalScale().z, c.expected.scale) << c.steps;
        EXPECT_EQ(loading->back->Enabled(), c.expected.backdrop) << c.steps;
        EXPECT_EQ(loading->animation->IsPlaying(), c.expected.active) << c.steps;
        EXPECT_EQ(loading->AuthError->ActiveSelf(), c.expected.authError) << c.steps;
        EXPECT_EQ(tap->isActiveEffect, c.expected.tapEffects) << c.steps;
        EXPECT_EQ(tap->isActiveSound, c.expected.tapEffects) << c.steps;
    }
}

TEST_F(LoadingOverlay, StartsHiddenAndSurvivesSceneLoads) {
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
    SceneManager::LoadScene("Home");
    Frame();
    // Asserted first, since two empty references could compare equal in the next check.
    ASSERT_TRUE(loading);
    EXPECT_EQ(Loading::Instance(), loading) << "registered when it was made, so found while hidden";
}

TEST_F(LoadingOverlay, TheSignInAgainMessageLastsUntilTheGameStartsOverFromTheTitle) {
    loading->OnAuth();
    // Repeated calls show that the message is not a count which enough Off calls would bring down.
    for (int i = 0; i < 3; ++i) loading->Off();
    SceneManager::LoadScene("Home");
    Frame();
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(loading->AuthError->ActiveSelf());

    SceneManager::LoadScene("Title");
    Frame();
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(loading->AuthError->ActiveSelf());
    EXPECT_TRUE(tap->isActiveEffect);
    // A full cycle after the Title load shows that the switches work again, which the message had
    // blocked until then.
    loading->On(true);
    EXPECT_EQ(loading->GetTransform()->LocalScale().x, 0.5f);
    loading->Off();
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
}

}  // namespace
