/*
 * Checks how long the connecting overlay stays visible and that it does not get in the way of the
 * game. The timing tests run over several clock settings and measure in game time: On starts a
 * one-second minimum, an early Off leaves a pending hide, and a later On cancels it. The remaining
 * tests use the plain engine fixture for a stopped clock, touches and scene loads. Both fixtures
 * instantiate the prefab and run one frame before the test body.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/Connecting.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"

using plat::testing::ClockCase;

namespace {

constexpr std::int64_t kSecond = 1'000'000;

class ConnectingTiming : public plat::testing::ClockTableFixture {
  protected:
    plat::Ref<Connecting> overlay;

    void SetUp() override {
        ClockTableFixture::SetUp();
        overlay = plat::Instantiate(Connecting::Prefab())->GetComponent<Connecting>();
        Frame();
    }

    // Stops on the first frame at or past the target, so the clock may overshoot by part of a
    // frame; tests therefore read GameMicros again after On instead of assuming the round number.
    void RunTo(std::int64_t gameMicros) {
        while (plat::Time::GameMicros() < gameMicros) Frame();
    }
    // The game time of the first frame that finds the overlay hidden.
    std::int64_t HiddenAt() {
        while (overlay->IsShown()) Frame();
        return plat::Time::GameMicros();
    }
};

TEST_P(ConnectingTiming, StaysAtLeastOneSecondAfterOn) {
    RunTo(10 * kSecond);
    overlay->On();
    const std::int64_t on = plat::Time::GameMicros();
    RunTo(on + 300'000);
    overlay->Off();
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_TRUE(overlay->IsExtendDisp());
    const std::int64_t hidden = HiddenAt();
    EXPECT_GE(hidden, on + kSecond);
    // One frame earlier must still lie inside the minimum. With 33'333 per frame, 30 frames give
    // 999'990, just short, so the hide comes after 31 frames at 1'033'323, and taking one frame
    // off gives 999'990 again.
    EXPECT_LT(hidden - GamePerFrame(), on + kSecond) << "hidden on the first frame that reaches the minimum";
    EXPECT_FALSE(overlay->IsExtendDisp());
}

TEST_P(ConnectingTiming, OffAfterTheMinimumHidesAtOnce) {
    RunTo(10 * kSecond);
    overlay->On();
    RunTo(plat::Time::GameMicros() + 1'500'000);
    overlay->Off();
    // No frame runs between Off and this check, so the hide must happen inside the call itself.
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_FALSE(overlay->IsExtendDisp());
}

TEST_P(ConnectingTiming, OnAgainCancelsThePendingHide) {
    RunTo(10 * kSecond);
    overlay->On();
    const std::int64_t first = plat::Time::GameMicros();
    RunTo(first + 200'000);
    overlay->Off();
    RunTo(first + 500'000);
    // Comes half a second after the first On, while the first hide is still pending; if that hide
    // survived, the overlay would be gone well before the three-second check below.
    overlay->On();
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_FALSE(overlay->IsExtendDisp());
    RunTo(first + 3 * kSecond);
    EXPECT_TRUE(overlay->IsShown()) << "no Off since the second On";
}

INSTANTIATE_TEST_SUITE_P(Steps, ConnectingTiming,
                         ::testing::Values(ClockCase{10'000, 1}, ClockCase{10'000, 2}, ClockCase{16'000, 1},
                                           ClockCase{16'000, 2}, ClockCase{33'333, 1}, ClockCase{33'333, 2}),
                         plat::testing::ClockCaseName);

class ConnectingOverlay : public plat::testing::EngineFixture {
  protected:
    plat::Ref<Connecting> overlay;

    void SetUp() override {
        EngineFixture::SetUp();
        overlay = plat::Instantiate(Connecting::Prefab())->GetComponent<Connecting>();
        Frame();
    }
};

TEST_F(ConnectingOverlay, StartsHiddenAndOffWithoutOnHidesAtOnce) {
    EXPECT_FALSE(overlay->IsShown());
    // Activates the root directly, so Off meets a visible overlay that no On has opened and has no
    // minimum to wait out.
    overlay->ConnectingRoot->SetActive(true);
    overlay->Off();
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_FALSE(overlay->IsExtendDisp());
}

TEST_F(ConnectingOverlay, AStoppedGameClockHoldsThePendingHide) {
    AdvanceGameMs(2000);
    overlay->On();
    const std::int64_t on = plat::Time::GameMicros();
    AdvanceGameMs(300);
    overlay->Off();
    // Off left 700 ms of the minimum to run. At scale 0 the game clock stands still, so the five
    // seconds that follow use up none of it, and the hide comes exactly one game second after On.
    plat::Time::SetTimeScale(0);
    AdvanceMs(5000);
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_TRUE(overlay->IsExtendDisp());
    plat::Time::SetTimeScale(1);
    while (overlay->IsShown()) Frame();
    EXPECT_EQ(plat::Time::GameMicros(), on + kSecond);
}

TEST_F(ConnectingOverlay, LeavesTheScreenBelowItTouchable) {
    plat::EventSystem::CreateDefault();
    auto canvas = plat::GameObject::Create("Canvas");
    canvas->AddComponent<plat::Canvas>();
    auto ok = plat::GameObject::Create("OK", canvas->GetTransform())->AddComponent<plat::Button>();
    int clicks = 0;
    ok->Clicked().AddListener([&] { ++clicks; });

    overlay->On();
    auto result = Click(ok);
    EXPECT_EQ(result.refusal, plat::ClickRefusal::None) << result;
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(overlay->IsShown());
}

TEST_F(ConnectingOverlay, SurvivesASceneLoad) {
    plat::SceneManager::Register("Home", [](plat::Scene) { plat::GameObject::Create("HomeRoot"); });
    overlay->On();
    plat::SceneManager::LoadScene("Home");
    Frame();
    // The reference tests false once its object is destroyed, so this stops the test before the
    // overlay is used.
    ASSERT_TRUE(overlay);
    EXPECT_EQ(Connecting::Instance(), overlay);
    EXPECT_TRUE(overlay->IsShown());
}

}  // namespace
