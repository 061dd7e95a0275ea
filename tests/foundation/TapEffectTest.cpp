/*
 * Drives the tap effect manager with simulated touches and checks how often its effect plays,
 * where it lands and how often the click sound is heard. SetUp finishes loading before a test body
 * runs, because the play counter reads straight through the loaded effect. Counts add up within a
 * test, so later expectations include earlier touches.
 */
#include <gtest/gtest.h>

#include "platform/base/Vector2.h"
#include "platform/core/Transform.h"
#include "platform/input/InputEvent.h"
#include "tests/support/InputDriver.h"
#include "tests/support/ManagerFixture.h"

using namespace plat;

namespace {

class TapEffects : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // Queued before Initialize, which draws the design; the clone's name expected in the first
        // test belongs to this 2.
        Rand().PushInt(2);
        Await(tap->Initialize());
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(tap->tapEffect); }));
    }
    int Effects() const { return tap->tapEffect->PlayCount(); }
};

TEST_F(TapEffects, InitializeClonesTheDrawnDesignUnderTheManagerAndKeepsItAcrossScenes) {
    EXPECT_EQ(Rand().Draws().back().Min, 1);
    EXPECT_EQ(Rand().Draws().back().Max, 4);
    EXPECT_EQ(tap->tapEffect->GetGameObject()->Name(), "TapEffect_Tavisko(Clone)");
    EXPECT_EQ(tap->tapEffect->GetTransform()->Parent(), tap->GetTransform());
    EXPECT_TRUE(tap->isActiveEffect);
    EXPECT_TRUE(tap->isActiveSound);
    tap->ChangeEffect(4);
    Frame(3);
    EXPECT_EQ(tap->GetTransform()->ChildCount(), 1) << "an unknown design does nothing";
}

TEST_F(TapEffects, EachNewTouchShowsOneEffectWhereItLandsAndPlaysTheClickSound) {
    Touch({540, 960});
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(Plays("SE_006"), 1);
    Vector3 expected = camera->ScreenToWorldPoint({540, 960, 10});
    EXPECT_EQ(tap->tapEffect->GetTransform()->Position(), expected);

    Frame(5);
    EXPECT_EQ(Effects(), 1) << "a touch counts once, at its start";

    // Both presses are queued before the frame runs, so they arrive together; the first one queued
    // decides the position.
    Input().Queue(InputEvent::PressAt({100, 200}));
    Input().Queue(InputEvent::PressAt({900, 1700}));
    Frame();
    EXPECT_EQ(Effects(), 2) << "two fingers in one frame give one effect";
    EXPECT_EQ(tap->tapEffect->GetTransform()->Position(), camera->ScreenToWorldPoint({100, 200, 10}));
    EXPECT_EQ(Plays("SE_006"), 2);
}

TEST_F(TapEffects, TouchesDoNothingWhileTheOverlayIsUpOrWhilePaused) {
    // Each press ends in the frame after it; a new press then is not the first touch.
    auto press = [&] {
        Touch({10, 10});
        Frame();
    };
    loading->On(false);
    press();
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(Plays("SE_006"), 0);
    loading->Off();
    press();
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(Plays("SE_006"), 1);

    // The overlay is down again before the press, so only the pause can hold the effect back; the
    // count stays at 1 from the press above.
    tap->Pause();
    loading->On(false);
    loading->Off();
    press();
    EXPECT_EQ(Effects(), 1) << "a pause outlasts the overlay's ShowEffect";
    tap->UnPause();
    press();
    EXPECT_EQ(Effects(), 2);
}

}  // namespace
