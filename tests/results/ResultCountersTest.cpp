/*
 * Checks the timed parts of ResultPopup1 one at a time, without playing the whole result: the
 * arrow animations, the coin count-up and the wait for the drop. The fixture gives the screen its
 * icons and an empty answer, and tests then start a task or a count and advance game time. A last
 * test covers how a DropItem picks its path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Sprite.h"
#include "results/DropItem.h"
#include "results/ResultPopup1.h"
#include "tests/support/ManagerFixture.h"

namespace {

class ResultCounters : public ManagerFixture {
  protected:
    plat::Ref<ResultPopup1> screen;

    void SetUp() override {
        ManagerFixture::SetUp();
        screen = plat::Instantiate(ResultPopup1::Prefab())->GetComponent<ResultPopup1>();
        // Three separate sprites, so a test can tell by pointer which icon an arrow shows.
        screen->UpIcon1 = plat::Sprite::Create("up1", 8, 8);
        screen->UpIcon2 = plat::Sprite::Create("up2", 8, 8);
        screen->UpIcon3 = plat::Sprite::Create("up3", 8, 8);
        screen->Res = std::make_shared<MainQuestEndRes>();
        Frame();
    }
    // Game milliseconds until the task ends.
    int64_t Run(const plat::Task<>& task) {
        const int64_t start = plat::Time::GameMicros();
        Await(task);
        return (plat::Time::GameMicros() - start) / 1000;
    }
};

// The icon number runs 1, 2, 3 and round again. Twenty steps move it on by two, from 1 to 3 and in
// the second run from 3 to 2; the icon shown last is the one before the final step, UpIcon2. The
// money arrows keep their own number, and fourteen steps also move it by two.
TEST_F(ResultCounters, TheArrowRunsTakeTwentyAndFourteenFramesAndCarryTheirFrameOn) {
    SetFrameStep(5000);  // 75 ms falls on a frame
    EXPECT_NEAR(Run(screen->ExpGuageAnim()), 20 * 75, 5);
    EXPECT_EQ(screen->GuageNo, 3);
    EXPECT_EQ(screen->Unit2UpIcon->GetSprite(), screen->UpIcon2) << "the twentieth frame";
    Run(screen->ExpGuageAnim());
    EXPECT_EQ(screen->GuageNo, 2);
    EXPECT_NEAR(Run(screen->MoneyGuageAnim()), 14 * 75, 5);
    EXPECT_EQ(screen->MoneyNo, 3);
}

TEST_F(ResultCounters, TheCoinCountUpAddsTheDropsCoinsOverOneSecond) {
    struct Case {
        const char* shown;
        int add;
        const char* after;
    };
    // Text that is no number counts as 0, so "abc" plus 30 ends at 30. A negative amount counts
    // down.
    for (const Case c : {Case{"50", 30, "80"}, Case{"50", 0, "50"}, Case{"50", -20, "30"}, Case{"abc", 30, "30"}}) {
        screen->CoinText->SetText(c.shown);
        screen->Res->AddMoney = c.add;
        screen->AddMoneyUp();
        AdvanceGameMs(500);
        if (c.add != 0) {
            EXPECT_NE(screen->CoinText->GetText(), c.after) << "still counting: " << c.shown << " " << c.add;
        }
        AdvanceGameMs(600);
        EXPECT_EQ(screen->CoinText->GetText(), c.after) << c.shown << " " << c.add;
    }
}

TEST_F(ResultCounters, TheDropWaitPassesAtOnceWhenSetAndNothingRunsAtTimeScaleZero) {
    screen->IsDropEff = true;
    EXPECT_TRUE(screen->WaitDrop().IsCompleted());
    screen->IsDropEff = false;
    auto wait = screen->WaitDrop();
    auto arrows = screen->ExpGuageAnim();
    plat::Time::SetTimeScale(0.0f);
    Frame(200);
    // Setting the flag is not enough while game time stands still; the wait notices it after the
    // scale is back at 1.
    screen->IsDropEff = true;
    Frame(200);
    EXPECT_FALSE(wait.IsCompleted());
    EXPECT_FALSE(arrows.IsCompleted());
    plat::Time::SetTimeScale(1.0f);
    Await(wait);
}

TEST_F(ResultCounters, ADropTakesItsPathByBandsOfTwenty) {
    auto drop = plat::Instantiate(DropItem::Prefab())->GetComponent<DropItem>();
    // Addresses are compared, since PathOf returns a reference to one of the member paths. 19 and
    // 20 are the two sides of the first band's edge.
    EXPECT_EQ(&drop->PathOf(19), &drop->pos1);
    EXPECT_EQ(&drop->PathOf(20), &drop->pos2);
    EXPECT_EQ(&drop->PathOf(99), &drop->pos5);
}

}  // namespace
