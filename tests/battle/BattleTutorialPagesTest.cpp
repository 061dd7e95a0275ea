/*
 * Clicks through the tutorial pages that open over a starting battle and checks that play waits
 * for the press after the last picture. The page is looked up under the battle canvas once the
 * battle has started, and its own button drives the rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/battle/BattleFixture.h"
#include "tutorial/TutorialContent.h"

namespace {

// The battle with the real tutorial pages in place of the fakes.
class BattleTutorialPages : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        TutorialContent::Register();
    }
};

TEST_F(BattleTutorialPages, TheFirstStagesPagesTurnAndThePressAfterTheLastStartsTheBattle) {
    const struct {
        int stage;
        std::string page;
        std::string stem;
        int pictures;
    } cases[] = {{19, "Tutorial_Attribute(Clone)", "Tutorial_Attribute", 2},
                 {1, "Tutorial_Battle(Clone)", "Tutorial_Battle", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        UserManager::MainQuest.clear();
        Sortie(c.stage, {9001});
        Initialized();
        ASSERT_TRUE(RunUntil([&] { return battle->IsBattleStart; }));
        AdvanceGameMs(500);
        auto canvas = plat::GameObject::Find("BreltBattleCanvas")->GetTransform();
        auto page = canvas->Find(c.page);
        ASSERT_TRUE(page);
        auto button = page->Find("Button")->GetGameObject()->GetComponent<plat::Button>();
        // The page opens on its first picture, so pictures counts the ones still to come. For
        // Tutorial_Attribute with 2, press 0 must show 02 and press 1 must show 03; the click
        // after the loop closes the page.
        for (int press = 0; press < c.pictures; ++press) {
            ASSERT_TRUE(Click(button).Delivered());
            AdvanceGameMs(100);
            EXPECT_NE(battle->CurrentState(), BattleState::Play) << "press " << press + 1;
            const auto sprite = page->Find("Image")->GetGameObject()->GetComponent<plat::Image>()->GetSprite();
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->Name(), c.stem + "0" + std::to_string(press + 2));
        }
        ASSERT_TRUE(Click(button).Delivered());
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }));
        // The page is looked for one frame after play begins, not in the same frame.
        Frame();
        EXPECT_FALSE(canvas->Find(c.page));
    }
}

}  // namespace
