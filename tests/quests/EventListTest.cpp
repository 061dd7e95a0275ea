/*
 * Checks the event page and the quest list behind it: which categories are shown at the device's
 * time, in what order, with which marks, and which taps lead on. The tests write the category and
 * quest tables and the player's records first, then let the page build itself from them and read
 * the buttons or rows back from the scene. Because the page is built from static tables and lists,
 * a change to them shows only after the next build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Sprite.h"
#include "tests/quests/EventScreen.h"

namespace {

class EventListTest : public EventScreen {
  protected:
    void SetUp() override {
        EventScreen::SetUp();
        OpenHome();
    }
    // Reduces the buttons to their category ids in display order, so one comparison covers both
    // the selection and the sorting.
    static std::vector<int> Shown(const std::vector<plat::Ref<DailyQuestTop>>& buttons) {
        std::vector<int> ids;
        for (const auto& top : buttons) ids.push_back(top->category->CategoryID);
        return ids;
    }
};

// At 12:00:00 category 1 is on its last second and category 3 on its first, and both count as
// open. Category 4 ended one second earlier, and category 5 would be open only if the clock were
// read as 03:00:00. Category 3 leads with order number 1; 1 and 2 share number 5 and keep their
// table order, which gives 3, 1, 2.
TEST_F(EventListTest, TheDeviceClockOpensEachWindowWithBothBoundsIncludedInOrderNoThenTableOrder) {
    // Local now is 12:00:00 at +09:00; a window read in UTC would hold 03:00:00 instead.
    Categories({Category(1, 5, "Aw", "2027/01/01 00:00:00", "2027/01/10 12:00:00"),
                Category(2, 5, "Ev", "2027/01/01 00:00:00", "2027/02/01 00:00:00"),
                Category(3, 1, "Ev", "2027/01/10 12:00:00", "2027/02/01 00:00:00"),
                Category(4, 0, "Ev", "2027/01/01 00:00:00", "2027/01/10 11:59:59"),
                Category(5, 0, "Ev", "2027/01/10 03:00:00", "2027/01/10 03:00:00")});
    // Each category is open and has plays left for the player, so the dates alone decide what is
    // shown.
    for (int id = 1; id <= 5; ++id) PlayerCategory(id, true, 3);
    ShowEvents();
    EXPECT_EQ(ui->Controller->ActiveNodeName(), UIManager::kEventList);
    // The page change took frames; the bounds are checked with the clock standing on them.
    SetWallClock(plat::DateTime(2027, 1, 10, 3, 0, 0, plat::DateTimeKind::Utc));
    // The page was already built by ShowEvents. Expecting exactly three buttons after this second
    // build also proves that the old ones are replaced and not added to.
    Await(Events()->Init());
    EXPECT_EQ(Shown(Buttons()), (std::vector<int>{3, 1, 2}));
    // Nothing in its window: the page is emptied.
    Categories({Category(4, 0, "Ev", "2027/01/01 00:00:00", "2027/01/10 11:59:59")});
    Await(Events()->Init());
    Frame();
    EXPECT_TRUE(Buttons().empty());
}

// Month 13 spoils the start of category 4 and a plain word the end of category 5. The log has to
// name the category, the column and the text as it stands in the table, so that the bad row can be
// found.
TEST_F(EventListTest, ACategoryWithUnreadableDatesIsLeftOutAndLoggedAndTheOthersShow) {
    // The table's form, the dashed form and the round-trip form all hold now; 4 and 5 cannot be read.
    Categories({Category(1, 1, "Aw", "2027/01/01 00:00:00", "2027/12/31 23:59:59"),
                Category(2, 2, "Ev", "2027-01-01 00:00:00", "2027-12-31 23:59:59"),
                Category(3, 3, "Ev", "2027-01-01T00:00:00", "2027-12-31T23:59:59"),
                Category(4, 4, "Ev", "2027/13/01 00:00:00", "2027/12/31 23:59:59"),
                Category(5, 5, "Ev", "2027/01/01 00:00:00", "soon")});
    for (int id = 1; id <= 5; ++id) PlayerCategory(id, true, 3);
    ShowEvents();
    Await(Events()->Init());
    Frame();
    EXPECT_EQ(Shown(Buttons()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "category 4"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "StartDate \"2027/13/01 00:00:00\""));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "category 5"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "EndDate \"soon\""));
}

TEST_F(EventListTest, TheQuestPageOpensTheEventPageWithTheShippedCategoryTemplates) {
    auto shipped = Category(1, 1, "Aw", "2027/01/01 00:00:00", "2027/12/31 23:59:59");
    // Overrides the template name that Category fills in, so the button comes from the prefab of
    // this name. The instance is later looked up under that name with "(Clone)" added.
    shipped["MenuPrefab"] = "DailyCategory_Aw";
    Categories({shipped});
    PlayerCategory(1, true, 3);
    DailyQuestGetRes res;
    res.DailyCategoryList = UserManager::DailyCategory;
    server.On<DailyQuestGetReq>().Reply(0, res);
    Await(ui->QuestList());
    Frame();
    // The baseline is taken after the quest page has opened, so requests made by that page are not
    // counted as the button's. The click itself must add exactly one.
    const auto asked = server.RequestsOf<DailyQuestGetReq>().size();
    const auto clicked = Click("Canvas/VelmoraPage/Pages/QuestList/EventButton");
    ASSERT_TRUE(clicked) << clicked;
    // The click only starts the page change, so the test has to run frames until the event page is
    // the active node.
    ASSERT_TRUE(RunUntil([&] { return ui->Controller->ActiveNodeName() == UIManager::kEventList; }));
    Frame();
    EXPECT_EQ(server.RequestsOf<DailyQuestGetReq>().size(), asked + 1);
    const auto button =
        plat::GameObject::Find("Canvas/VelmoraPage/Pages/EventList/Categories/Content/DailyCategory_Aw(Clone)");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetComponent<DailyQuestTop>()->PlayRemainText->GetText(), "残り3回");
}

TEST_F(EventListTest, AButtonShowsItsPlaysOrItsOpeningStageAndOnlyPlaysLeftOpenTheList) {
    // With no plays left the button shows the lock and the finish mark; a closed category shows
    // the lock and the key plus the stage that opens it. A count of -1 shows the unlimited text
    // without a lock, but a tap on it does not open the list.
    const struct {
        bool open;
        int remain;
        const char* text;
        bool lock, key, finish, opens;
        const char* openStage;
    } cases[] = {
        {true, 3, "残り3回", false, false, false, true, ""},
        {true, 0, "残り0回", true, false, true, false, ""},
        {true, -1, "何度でも", false, false, false, false, ""},
        {false, 2, "残り2回", true, true, false, false, "ステージ2-4クリアで開放"},
    };
    // Opening stage 24 is stage 4 of area 2 in the fixture's table, hence the "2-4" in the text of
    // the closed case.
    Categories({Category(1, 1, "Aw", "2027/01/01 00:00:00", "2027/12/31 23:59:59", 24)});
    PlayerQuest(100001, true, false);
    PlayerQuest(100002, true, false);
    PlayerQuest(100003, true, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // PlayerCategory appends, so without this the record of the previous case would stay in
        // the list beside the new one.
        UserManager::DailyCategory.clear();
        PlayerCategory(1, c.open, c.remain);
        // Goes back to the main menu first, since the first case ends on the quest list and a
        // later case would otherwise start from there.
        Await(ui->MainMenu());
        ShowEvents();
        const auto buttons = Buttons();
        ASSERT_EQ(buttons.size(), 1u);
        const auto& top = buttons[0];
        EXPECT_EQ(top->PlayRemainText->GetText(), c.text);
        EXPECT_EQ(top->OpenStageText->GetText(), c.openStage);
        EXPECT_EQ(top->LockObj->ActiveSelf(), c.lock);
        EXPECT_EQ(top->KeyObj->ActiveSelf(), c.key);
        EXPECT_EQ(top->FinishObj->ActiveSelf(), c.finish);
        Click(top->btn);
        // Cases that expect no page change have no event to wait for, so a fixed number of frames
        // gives a wrong change time to show itself.
        Frame(60);
        RunUntil([&] { return !home->Panel->Enabled(); });
        EXPECT_EQ(ui->Controller->ActiveNodeName() == UIManager::kEventQuestList, c.opens);
    }
}

TEST_F(EventListTest, TheListShowsTheCategoryQuestsByIdWithTheirMarksAndLocks) {
    // The rows are loaded out of id order, and their No column disagrees with the ids as well, so
    // the expected order can come only from sorting by quest id. The label joins the category code
    // and No: quest 100001 has No 3 and reads "Aw-3".
    LoadRows<ClientDailyQuestData>(
        {Daily(1, 100003, 1, 1, 3), Daily(1, 100001, 3, 1), Daily(1, 100002, 2, 2), Daily(1, 100004, 4, 1)});
    PlayerCategory(1, true, 3);
    PlayerQuest(100001, true, false);
    PlayerQuest(100002, true, true);
    // Quests 100003 and 100004 are both closed for the player. Only 100003 names an opening stage,
    // stage 3 of area 1, and so only its row is locked and shows "1-3".
    PlayerQuest(100003, false, false);
    PlayerQuest(100004, false, false);
    ShowList();
    EXPECT_EQ(ui->Controller->ActiveNodeName(), UIManager::kEventQuestList);
    EXPECT_FALSE(home->Panel->Enabled());
    EXPECT_EQ(QuestList()->RemainCountText->GetText(), "残り3回");
    ASSERT_TRUE(QuestList()->Banner->GetSprite());
    EXPECT_EQ(QuestList()->Banner->GetSprite()->Name(), "EventBanner_1");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        int quest;
        const char* number;
        bool isNew, clear, lock;
    } expected[] = {{100001, "Aw-3", true, false, false},
                    {100002, "Aw-2", false, true, false},
                    {100003, "Aw-1", false, false, true},
                    {100004, "Aw-4", false, false, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].quest);
        EXPECT_EQ(rows[i]->questData.QuestID, expected[i].quest);
        EXPECT_EQ(QuestList()->list[i]->QuestID, expected[i].quest);
        EXPECT_EQ(rows[i]->Number->GetText(), expected[i].number);
        EXPECT_EQ(rows[i]->Level->GetText(), "推奨レベル：30");
        EXPECT_EQ(rows[i]->New->ActiveSelf(), expected[i].isNew);
        EXPECT_EQ(rows[i]->Clear->ActiveSelf(), expected[i].clear);
        EXPECT_EQ(rows[i]->Lock->ActiveSelf(), expected[i].lock);
    }
    EXPECT_EQ(rows[2]->LockStage1->GetText(), "イベント100003");
    EXPECT_EQ(rows[2]->LockStage2->GetText(), "・ステージ1-3");
    // The locked row is inert; a closed quest without an opening stage still opens.
    Click(rows[2]->QuestButton);
    // Nothing should happen here, so the test waits a fixed 60 frames before it looks for a popup.
    Frame(60);
    EXPECT_FALSE(PopupNow());
    // The fixture has no enemy row for 100004, and a quest without enemy rows does not open its
    // popup.
    LoadRows<ClientStageEnemyData>({J{{"StageID", 100004}, {"EnemyID", 1}}});
    Click(rows[3]->QuestButton);
    const auto popup = WaitPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->StageName->GetText(), "イベント100004");
}

TEST_F(EventListTest, AMissingRecordEndsTheBuildWithItsErrorAndLowersThePanel) {
    // Quest 100001 is missing in both cases. The first case still reports the category, which
    // shows that the category record is looked up before the quest records. The second reports
    // 100001 because it is the first quest by id.
    const struct {
        const char* why;
        bool category, quest;
        const char* logged;
    } cases[] = {{"no category record", false, true, "no record of event category 1"},
                 {"no quest record", true, false, "no record of event quest 100001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        UserManager::DailyCategory.clear();
        UserManager::DailyQuest.clear();
        if (c.category) PlayerCategory(1, true, 3);
        if (c.quest) {
            PlayerQuest(100002, true, false);
            PlayerQuest(100003, true, false);
        }
        Await(ui->MainMenu());
        // Called directly, Init passes its error on to the caller. The same build through
        // ui->EventQuestList below must log the error and return normally, as an exception there
        // would end the test.
        EXPECT_THROW(Await(QuestList()->Init(1)), QuestReward::Error);
        EXPECT_FALSE(home->Panel->Enabled());
        Await(ui->EventQuestList(1));
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, c.logged));
        EXPECT_FALSE(home->Panel->Enabled());
    }
}

}  // namespace
