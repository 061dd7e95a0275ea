/*
 * Plays the tutorials that are made of pictures: each press on the page's button shows the next
 * picture, the last one gets the closing caption, and one more press writes the flag and removes
 * the page. Press, Shown and Caption look the page up by its clone name each time, so they also
 * work after it has gone. The later tests cover slow loading, a refused write, and the pages that
 * lead on to something else than a flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/AssetLoader.h"
#include "party/PartyWidgets.h"
#include "platform/assets/Content.h"
#include "platform/ui/Button.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/PictureTutorial.h"
#include "tutorial/TutorialEquipment.h"
#include "tutorial/TutorialHensei.h"

namespace {

class PictureTutorials : public TutorialScene {
  protected:
    // Clicks the page's button and waits until the blocking panel is down, then runs one more
    // frame before the caller looks at the page. A failed ASSERT leaves this helper but not the
    // calling test.
    void Press(const std::string& clone) {
        auto button = Object("Canvas/VelmoraPage/" + clone + "/Button");
        ASSERT_TRUE(button) << clone;
        ASSERT_TRUE(Click(button).Delivered()) << clone;
        ASSERT_TRUE(RunUntil([&] { return !home->Panel->Enabled(); }));
        Frame();
    }
    // Gives "gone" when the image cannot be found, so a closed page can be compared like a picture
    // name.
    std::string Shown(const std::string& clone) {
        auto image = Object("Canvas/VelmoraPage/" + clone + "/Image");
        return image ? party::SpriteName(image->GetComponent<plat::Image>()) : "gone";
    }
    std::string Caption(const std::string& clone) {
        auto text = Object("Canvas/VelmoraPage/" + clone + "/Button/Text");
        return text ? text->GetComponent<plat::Text>()->GetText() : "gone";
    }
};

TEST_F(PictureTutorials, EachPressShowsTheNextPictureAndThePressAfterTheLastWritesTheFlag) {
    struct Case {
        const char* path;
        const char* clone;
        std::vector<std::string> pictures;
        const char* flag;
    };
    // The pictures are those the presses bring, without the one the page opens with.
    // Tutorial_House has five, so the presses one to five show them and the sixth closes the page.
    const Case cases[] = {
        {"Scene/BreltPrefab/Tutorial_House",
         "Tutorial_House(Clone)",
         {"Tutorial_House02", "Tutorial_House03", "Tutorial_House04", "Tutorial_House05", "Tutorial_House06"},
         "TutorialHouse1"},
        {"Scene/BreltPrefab/Tutorial_Passive",
         "Tutorial_Passive(Clone)",
         {"Tutorial_Passive02", "Tutorial_Passive03", "Tutorial_Passive04"},
         "TutorialPassive1"},
    };
    OpenHome();
    for (const auto& c : cases) {
        Unset({c.flag});
        Place<PictureTutorial>(c.path);
        for (std::size_t k = 0; k < c.pictures.size(); ++k) {
            Press(c.clone);
            EXPECT_EQ(Shown(c.clone), c.pictures[k]) << c.clone << " press " << k + 1;
            // Compares two truths: the caption must be the closing one on the last picture and
            // must not be on an earlier one.
            EXPECT_EQ(Caption(c.clone) == "閉じる", k + 1 == c.pictures.size()) << c.clone << " press " << k + 1;
        }
        // The server's list keeps growing over both cases. While the second page is being read its
        // last entry is still "TutorialHouse1 200", so the check compares the flag's name and not
        // just whether the list is empty.
        EXPECT_TRUE(FlagWrites().empty() || FlagWrites().back() != std::string(c.flag) + " 200") << c.clone;
        Press(c.clone);
        EXPECT_EQ(FlagWrites().back(), std::string(c.flag) + " 200");
        EXPECT_TRUE(UserManager::PropertyCheck(c.flag));
        EXPECT_EQ(Shown(c.clone), "gone");
    }
}

TEST_F(PictureTutorials, TheLastCaptionComesOnlyOnceTheLastPictureHasLoaded) {
    OpenHome();
    // Set before the page is placed, so that the second picture's atlas is slow when the press
    // asks for it.
    plat::assets::Content::Instance().SetLatency("TutorialERouletteAtlas", 20);
    Place<PictureTutorial>("Scene/BreltPrefab/Tutorial_EnemyRoulette");
    const std::string clone = "Tutorial_EnemyRoulette(Clone)";
    auto button = Object("Canvas/VelmoraPage/" + clone + "/Button");
    ASSERT_TRUE(button);
    ASSERT_TRUE(Click(button).Delivered());
    Frame(2);
    EXPECT_NE(Shown(clone), "Tutorial_ERoulette02") << "the picture is still loading";
    EXPECT_NE(Caption(clone), "閉じる") << "the caption waits for its picture";
    ASSERT_TRUE(RunUntil([&] { return Shown(clone) == "Tutorial_ERoulette02"; }));
    // Checked with no further frame in between: the caption has to be there as soon as the picture
    // is.
    EXPECT_EQ(Caption(clone), "閉じる");
}

TEST_F(PictureTutorials, AFlagWriteTheServerRefusedStillSetsTheFlagAndAFlagAtOneCountsAsUnset) {
    OpenHome();
    // The flag exists with the value 1, yet PropertyCheck must still say it is not done.
    UserManager::PropertyUp("TutorialHouse1", 1);
    EXPECT_FALSE(UserManager::PropertyCheck("TutorialHouse1"));
    server.On<PlayerPropertyUpReq>().Reply(99);
    Place<PictureTutorial>("Scene/BreltPrefab/Tutorial_House");
    // Five presses for the pictures and a sixth that closes the page and sends the write, which
    // the server answers with 99.
    for (int press = 0; press < 6; ++press) Press("Tutorial_House(Clone)");
    EXPECT_EQ(FlagWrites(), std::vector<std::string>{"TutorialHouse1 200"});
    EXPECT_TRUE(UserManager::PropertyCheck("TutorialHouse1"));
    EXPECT_TRUE(log.Contains("Property : TutorialHouse1, CurrentValue : 1, SetValue : 200"));
    EXPECT_FALSE(Object("Canvas/VelmoraPage/Tutorial_House(Clone)"));
}

TEST_F(PictureTutorials, TheTicketPagesHandOverToThePartyTutorialsInnHint) {
    OpenHome();
    // Placed before the ticket pages, because closing those must find this tutorial and change its
    // message.
    auto hensei = Place<TutorialHensei>("Scene/BreltPrefab/Tutorial_Hensei");
    Place<PictureTutorial>("Scene/BreltPrefab/Tutorial_TicketExchange");
    Press("Tutorial_TicketExchange(Clone)");
    EXPECT_EQ(Shown("Tutorial_TicketExchange(Clone)"), "Tutorial_TicketExchange02");
    // This page has a single further picture, so the closing caption is there after the first
    // press.
    EXPECT_EQ(Caption("Tutorial_TicketExchange(Clone)"), "閉じる");
    Press("Tutorial_TicketExchange(Clone)");
    EXPECT_FALSE(Object("Canvas/VelmoraPage/Tutorial_TicketExchange(Clone)"));
    EXPECT_EQ(Text(hensei->Message), "ハウスで編成されてないキャラを設定しておけば、経験値を自動で獲得できるわ");
    EXPECT_TRUE(hensei->Mask1->ActiveSelf());
    EXPECT_EQ(hensei->Mask1->GetTransform()->LocalPosition().x, 176.94f);
    TapOn(hensei->tapGestureHensei);
    // The result is left unchecked because the comparison below reports the node that was reached
    // instead.
    RunUntil([&] { return ui->Controller->ActiveNodeName() == "House"; });
    EXPECT_EQ(ui->Controller->ActiveNodeName(), "House");
    EXPECT_FALSE(hensei->GetGameObject()->ActiveSelf());
}

TEST_F(PictureTutorials, TheWeaponHintShowsTheInnsSecondPictureThenRunsWhatItWasGiven) {
    OpenHome();
    auto loader = AssetLoader::Instance();
    // This page is loaded by name through the asset loader and not by Place, as its component is
    // taken from the loaded copy and needs a callback first.
    auto placed = Await(loader->LoadInstantiate("Tutorial_Weapon", tutorial::PageRoot()));
    auto hint = placed->GetComponent<TutorialWeapon>();
    ASSERT_TRUE(hint);
    bool ran = false;
    // The callback refers to a local variable, so it must have run before the test ends.
    hint->TutorialHenseiPhase9 = [&] { ran = true; };
    Press("Tutorial_Weapon(Clone)");
    EXPECT_EQ(Shown("Tutorial_Weapon(Clone)"), "Tutorial_House02");
    // The first press only changes the picture; the callback belongs to the press that closes the
    // page.
    EXPECT_FALSE(ran);
    Press("Tutorial_Weapon(Clone)");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Object("Canvas/VelmoraPage/Tutorial_Weapon(Clone)"));
}

TEST_F(PictureTutorials, TheEquipmentTutorialIgnoresAFourthPressAndGoesASecondAfterItsFlag) {
    OpenHome();
    Unset({"TutorialEquipment1"});
    auto equipment = Place<TutorialEquipment>("Scene/BreltPrefab/Tutorial_Equipment");
    const std::string clone = "Tutorial_Equipment(Clone)";
    Press(clone);
    EXPECT_EQ(Shown(clone), "Tutorial_Equipment02");
    Press(clone);
    EXPECT_EQ(Shown(clone), "Tutorial_Equipment03");
    EXPECT_EQ(Caption(clone), "閉じる");
    // The third press swaps the picture for the navigator and a mask, and from here a tap on the
    // mask's gesture is what goes on.
    Press(clone);
    EXPECT_FALSE(equipment->Image->ActiveSelf());
    EXPECT_TRUE(equipment->Olbrin->ActiveSelf());
    EXPECT_TRUE(equipment->Mask1->ActiveSelf());
    // The page button is hidden now; a press that still reaches it does nothing.
    Await(equipment->BattleBtn());
    // The counter stays at 3 after the fourth press, and no flag has been written by presses
    // alone.
    EXPECT_EQ(equipment->BattleNo, 3);
    EXPECT_TRUE(FlagWrites().empty());
    TapOn(equipment->tapGesture);
    ASSERT_TRUE(RunUntil([&] { return !FlagWrites().empty() && !home->Panel->Enabled(); }));
    EXPECT_EQ(FlagWrites(), std::vector<std::string>{"TutorialEquipment1 200"});
    EXPECT_TRUE(UserManager::PropertyCheck("TutorialEquipment1"));
    // The page is hidden at once but destroyed later: it must still exist 900 ms of game time from
    // here and be gone at 1100 ms.
    EXPECT_FALSE(equipment->GetGameObject()->ActiveSelf());
    AdvanceGameMs(900);
    EXPECT_TRUE(equipment);
    AdvanceGameMs(200);
    EXPECT_FALSE(equipment);
}

}  // namespace
