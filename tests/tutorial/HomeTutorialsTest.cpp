/*
 * Opens the home page with different tutorial flags missing and checks which tutorial appears.
 * Flags live in UserManager and decide both what the home start places and what a return from the
 * inn places, so each test arranges them before it navigates. The tutorials are recognised by the
 * names of their active clones, and the present tutorial is also played through to its flag write
 * and the opened box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/HomeContent.h"
#include "net/HomeRecords.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialHensei.h"
#include "tutorial/TutorialPresent.h"

namespace {

// The home start and the home page with the real tutorials; the server's tutorial unit is 203 and its
// present box is empty.
class HomeTutorials : public TutorialScene {
  protected:
    // The base goes first because it sets up the scene and the server that the replies below are
    // given to.
    void SetUp() override {
        TutorialScene::SetUp();
        HomeContent::Register();
        TutorialGachaUnitIDGetRes unit;
        unit.UnitID = 203;
        server.On<TutorialGachaUnitIDGetReq>().Reply(0, unit);
        PresentBoxGetRes box;
        // Makes the list exist while holding nothing, which is an empty box and not a missing one.
        box.Presents.emplace();
        server.On<PresentBoxGetReq>().Reply(0, box);
    }
    // Counts active objects with exactly this name, so the "(Clone)" suffix is needed and a hidden
    // copy counts as none.
    static int Count(const std::string& clone) {
        int n = 0;
        for (const auto& t : plat::FindObjectsOfType<plat::Transform>())
            n += t->GetGameObject()->Name() == clone && t->GetGameObject()->ActiveInHierarchy();
        return n;
    }
};

TEST_F(HomeTutorials, TheHomeStartShowsTheTutorialTheFlagsLeadTo) {
    struct Case {
        const char* what;
        std::vector<const char*> unset;
        const char* shown;
        const char* text;  // the party tutorial's first words, when it shows
    };
    const Case cases[] = {
        {"nothing drawn", {"GachaTutorial1", "HenseiTutorial1", "TutorialHouse1"}, "Tutorial_Gacha(Clone)", ""},
        {"drawn, party not done",
         {"HenseiTutorial1", "TutorialHensei1", "TutorialHouse1"},
         "Tutorial_Hensei(Clone)",
         "せっかく強そうなキャラクターを\n手に入れたんだから使いましょ"},
        {"party done, inn not",
         {"TutorialHensei1", "TutorialHouse1", "TutorialPresent1"},
         "Tutorial_Hensei(Clone)",
         "ハウスで編成されてないキャラを設定しておけば、経験値を自動で獲得できるわ"},
        {"inn done", {"TutorialPresent1"}, "Tutorial_Present(Clone)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SamplePlayer();
        // The id is static and would otherwise carry the 203 of one case into the next.
        UserManager::TutorialUnitID = 0;
        for (const char* flag : c.unset) UserManager::PlayerProperty.erase(flag);
        OpenHome();
        EXPECT_EQ(Count(c.shown), 1);
        // At most one tutorial may be up, so the other two names must count 0.
        for (const char* other : {"Tutorial_Gacha(Clone)", "Tutorial_Hensei(Clone)", "Tutorial_Present(Clone)"})
            EXPECT_EQ(Count(other), std::string(other) == c.shown ? 1 : 0) << other;
        // True when the text is not empty; only the party tutorial's cases have words to compare.
        if (*c.text) {
            auto hensei = plat::FindObjectOfType<TutorialHensei>();
            ASSERT_TRUE(hensei);
            EXPECT_EQ(Text(hensei->Message), c.text);
        }
        // The server would answer 203 in each case, but the id may be taken over only when a unit
        // is drawn and the party is still to be done.
        EXPECT_EQ(UserManager::TutorialUnitID, std::string(c.what) == "drawn, party not done" ? 203 : 0);
    }
}

TEST_F(HomeTutorials, ThePresentTutorialComesOnceAfterTheInnOpensTheBoxAndWritesItsFlag) {
    Unset({"TutorialHouse1", "TutorialPresent1"});
    OpenHome();
    // With the inn tutorial's flag unset, coming back from the inn must not bring the present
    // tutorial, on the first or the second visit.
    for (int i = 0; i < 2; ++i) {
        Await(ui->House());
        Await(ui->MainMenu());
    }
    EXPECT_EQ(Count("Tutorial_Present(Clone)"), 0);
    // Changes the flag on the client without a request, which is why the write list further down
    // holds the present flag alone.
    UserManager::PropertyUp("TutorialHouse1", 200);
    Await(ui->House());
    Await(ui->MainMenu());
    ASSERT_EQ(Count("Tutorial_Present(Clone)"), 1);
    auto present = plat::FindObjectOfType<TutorialPresent>();
    TapOn(present->tapGesture);
    EXPECT_FALSE(present->Olbrin->ActiveSelf());
    EXPECT_TRUE(present->Mask1->ActiveSelf());
    TapOn(present->tapGesturePresent);
    // The reference turns false once its object is destroyed, so this waits for the tutorial to go
    // and for the blocking panel to drop.
    ASSERT_TRUE(RunUntil([&] { return !present && !home->Panel->Enabled(); }));
    EXPECT_EQ(FlagWrites(), std::vector<std::string>{"TutorialPresent1 200"});
    EXPECT_TRUE(UserManager::PropertyCheck("TutorialPresent1"));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(home->GetTransform()->Find("PresentBox(Clone)")); }));
    Await(ui->House());
    Await(ui->MainMenu());
    EXPECT_EQ(Count("Tutorial_Present(Clone)"), 0);
}

}  // namespace
