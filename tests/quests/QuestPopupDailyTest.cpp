/*
 * Tests the popup of an event quest: its texts and reward preview, its start call, the way to the
 * party page and back, and its clean-up when it cannot open. Most tests reach it through
 * OpenPopup, which builds the list and taps a row; the fault test creates it by hand to keep hold
 * of the Init task. Several expectations differ on purpose from those for the main quest popup,
 * which shares the base type QuestPopup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/UnitData.h"
#include "foundation/AssetLoader.h"
#include "platform/core/Transform.h"
#include "platform/ui/Sprite.h"
#include "tests/quests/EventScreen.h"

namespace {

class QuestPopupDailyTest : public EventScreen {
  protected:
    void SetUp() override {
        EventScreen::SetUp();
        // Rates are in hundredths of a percent, so 2500 is 25%. The rows include a weapon and a
        // rate above 10000 to show that the preview drops the one and does not cap the other.
        LoadRows<ClientStageDropItemData>({Drop(100001, 1, 2500, false, 200001), Drop(100001, 2, 900, true, 301),
                                           Drop(100001, 3, 12000, false, 100001)});
        OpenHome();
        PlayerCategory(1, true, 3);
        PlayerQuest(100001, true, false);
        PlayerQuest(100002, true, false);
        PlayerQuest(100003, true, true);
    }
    static J Drop(int stage, int no, int rate, bool weapon, int item) {
        return J{{"StageID", stage}, {"No", no},   {"Rate", rate},  {"IsWeapon", weapon},
                 {"ItemID", item},   {"Count", 1}, {"DropLimit", 5}};
    }
    struct Shown {
        int item;
        std::string count;
        // Lets whole icon lists be compared in one expectation.
        bool operator==(const Shown&) const = default;
    };
    static std::vector<Shown> Icons(const plat::Ref<QuestPopup>& popup) {
        std::vector<Shown> icons;
        // The popup has a set of icons ready and leaves the ones it does not need inactive, so
        // only active ones count as shown.
        for (const auto& icon : popup->DropIcons)
            if (icon->GetGameObject()->ActiveSelf()) icons.push_back({icon->item.ItemID, icon->Remain->GetText()});
        return icons;
    }
    static std::string SpriteOf(const plat::Ref<plat::Image>& image) {
        // A missing image and an image without a sprite both give an empty name.
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
    static std::vector<std::string> Levels(const plat::Ref<QuestPopup>& popup) {
        std::vector<std::string> levels;
        for (const auto& text : popup->UnitLevels) levels.push_back(text->GetText());
        return levels;
    }
};

TEST_F(QuestPopupDailyTest, ThePopupNamesTheQuestAndPreviewsTheTableValuesOnly) {
    // The level table is filled with 30s so that a popup applying it would show a bonus; the event
    // popup must still read 0%.
    LevelRates(30, 30, 30, 30);
    const auto popup = OpenPopup(100001);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(popup->GetTransform()->Parent(), QuestList()->GetTransform());
    EXPECT_EQ(popup->StageName->GetText(), "イベント100001");
    EXPECT_EQ(popup->HintText->GetText(), "イベントのヒント");
    EXPECT_EQ(popup->Enemies[0].Hp->GetText(), "450");
    EXPECT_EQ(popup->Enemies[1].Hp->GetText(), "300");
    // Quest 100001 has two enemy rows, so the third slot stays blank.
    EXPECT_EQ(popup->Enemies[2].Hp->GetText(), "");
    EXPECT_EQ(popup->RecommendationLevelText->GetText(), "30");
    EXPECT_EQ(popup->AllyLevelText->GetText(), "20");
    EXPECT_EQ(popup->BonusText->GetText(), "ボーナス 0%");
    EXPECT_EQ(popup->DropBonusText->GetText(), "+0%");
    EXPECT_EQ(popup->ClearExpText->GetText(), "120");
    EXPECT_EQ(popup->ClearMoneyText->GetText(), "340");
    // The fixed reward, then the item rows at the table's chance, unscaled and without counts.
    EXPECT_EQ(Icons(popup), (std::vector<Shown>{{100001, ""}, {200001, ""}, {100001, ""}}));
    // The same preview is computed once more to read the raw rates. The fixed reward comes first
    // with 10000, then the item rows with 2500 and 12000; the weapon row with 900 is absent.
    const auto preview = QuestReward::Daily(popup->_m_daily, popup->_daily.get());
    std::vector<int> rates;
    for (const auto& icon : preview.Icons) rates.push_back(icon.Rate);
    EXPECT_EQ(rates, (std::vector<int>{10000, 2500, 12000}));
}

// The fixed reward disappears only when a quest outside "Aw" has been cleared. It is recognised by
// its rate of 10000 at the front, a value that none of the drop rows has.
TEST_F(QuestPopupDailyTest, TheFixedRewardStaysAfterTheClearOnlyInCategoryAw) {
    const struct {
        const char* code;
        bool clear, listed;
    } cases[] = {{"Aw", false, true}, {"Aw", true, true}, {"Ev", false, true}, {"Ev", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.clear ? " cleared" : " uncleared"));
        Categories({Category(1, 1, c.code, "2027/01/01 00:00:00", "2027/12/31 23:59:59")});
        UserManager::DailyQuestFind(100001)->IsClear = c.clear;
        const auto preview = QuestReward::Daily(ClientDailyQuestData::Instance()->Find(100001),
                                                UserManager::DailyQuestFind(100001).get());
        // front() on an empty list is undefined, so the test stops here if the preview has no
        // icons.
        ASSERT_FALSE(preview.Icons.empty());
        EXPECT_EQ(preview.Icons.front().Rate == 10000, c.listed);
    }
}

TEST_F(QuestPopupDailyTest, APreviewFaultKeepsTheTextsWrittenBeforeIt) {
    LevelRates(30, 30, 30, 30);
    ShowList();
    auto popup = Await(AssetLoader::Instance()->LoadInstantiate<QuestPopup_Daily>(
        std::string(QuestPopup_Daily::kTemplate), QuestList()->GetTransform()));
    ASSERT_TRUE(popup);
    // Without its category row the preview stops at the fixed reward, after every text.
    Categories({});
    auto init = popup->Init(UserManager::DailyQuestFind(100001), ClientDailyQuestData::Instance()->Find(100001));
    // Waits for completion without awaiting the task, since Await would throw the fault that the
    // next line wants to inspect.
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }));
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_EQ(popup->RecommendationLevelText->GetText(), "30");
    EXPECT_EQ(popup->AllyLevelText->GetText(), "20");
    EXPECT_EQ(popup->BonusText->GetText(), "ボーナス 0%");
    EXPECT_EQ(popup->DropBonusText->GetText(), "+0%");
    EXPECT_EQ(popup->ClearExpText->GetText(), "120");
    EXPECT_EQ(popup->ClearMoneyText->GetText(), "340");
    EXPECT_TRUE(Icons(popup).empty());
}

TEST_F(QuestPopupDailyTest, EveryRowOpensTheEventPopupAndABossQuestShowsOneEnemy) {
    const auto popup = OpenPopup(100002);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Enemies[0].Icon->Enabled());
    // Quest 100002 has two enemy rows, yet slots 2 and 3 are switched off because of its battle
    // type.
    for (int slot : {1, 2})
        for (const auto& image : {popup->Enemies[slot].Frame, popup->Enemies[slot].Icon})
            EXPECT_FALSE(image->Enabled()) << "slot " << slot + 1;
}

TEST_F(QuestPopupDailyTest, PlayStartsTheEventQuestAndTheSortieCarriesTheQuestId) {
    const auto popup = OpenPopup(100001);
    ASSERT_TRUE(popup);
    // The slot is changed after the popup has opened, so SlotNo 1 in the request shows that the
    // slot was not fixed at opening.
    UserManager::ChangePartySlot(1);
    DailyQuestStartRes res;
    res.Units.push_back(std::make_shared<UnitData>());
    res.Enemies = RecordList<BattleEnemyData>{std::make_shared<BattleEnemyData>()};
    res.StageSN = 555;
    server.On<DailyQuestStartReq>().Reply(0, res);
    Click(popup->PlayButton);
    ASSERT_TRUE(RunUntil([] { return Director::initialized > 0; }));
    const auto starts = server.RequestsOf<DailyQuestStartReq>();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->QuestID, 100001);
    EXPECT_EQ(starts[0]->SlotNo, 1);
    EXPECT_TRUE(server.RequestsOf<MainQuestStartReq>().empty());
    // The quest id takes the place of the stage id in the sortie, and the main quest's start
    // request must not be sent.
    EXPECT_EQ(UserManager::SallyStageID, 100001);
    EXPECT_EQ(UserManager::SallyStageSN, 555);
}

TEST_F(QuestPopupDailyTest, TheStageFormOfInitThrowsAndTheQuestTenPopupPlacesNoTutorial) {
    // Number 10 is the stage at which the main quest popup places its equipment tutorial; an event
    // quest with that number must not.
    LoadRows<ClientDailyQuestData>({Daily(1, 10, 1, 1)});
    PlayerQuest(10, true, false);
    const auto popup = OpenPopup(10);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(plat::GameObject::Find("Tutorial_Equipment(Clone)"));
    const std::string before = popup->StageName->GetText();
    // Only the form of Init that takes a record and a row works for events. The form without
    // arguments must throw before it touches the text or the quest already shown.
    EXPECT_THROW(popup->Init(), QuestPopup_Daily::NotImplemented);
    EXPECT_EQ(popup->StageName->GetText(), before);
    EXPECT_EQ(popup->_m_daily.QuestID, 10);
}

TEST_F(QuestPopupDailyTest, TheWayBackFromThePartyPageShowsThePopupAsThePartyPageLeftIt) {
    const auto popup = OpenPopup(100001);
    ASSERT_TRUE(popup);
    Click(popup->GetTransform()->Find("ContentRoot/Container/HenseiButton")->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return ui->Controller->ActiveNodeName() == UIManager::kParty; }));
    EXPECT_TRUE(home->EventToHenseiButton->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(popup->GetGameObject()->ActiveInHierarchy());
    UserManager::ChangePartySlot(2);
    Await(ui->BackToEventQuestList());
    Frame(30);
    EXPECT_EQ(ui->Controller->ActiveNodeName(), UIManager::kEventQuestList);
    EXPECT_TRUE(popup->GetGameObject()->ActiveInHierarchy());
    // The party slot was changed to 2, but these are still the levels of the first party: coming
    // back does not redraw the event popup. The main quest popup in the same situation does
    // redraw.
    EXPECT_EQ(Levels(popup), (std::vector<std::string>{"10", "20", "5"}));
}

TEST_F(QuestPopupDailyTest, AQuestWithoutEnemyRowsRemovesItsHalfMadePopupAndLowersThePanel) {
    // Quest 100009 has no enemy rows in the fixture's table, which makes the opening fail after
    // the popup was created.
    LoadRows<ClientDailyQuestData>({Daily(1, 100009, 9, 1)});
    PlayerQuest(100009, true, false);
    ShowList();
    // The row is tapped directly, as OpenPopup would go on to wait for a popup that never comes.
    // The error in the log marks the end of the attempt instead.
    for (const auto& row : Rows())
        if (row->questData.QuestID == 100009) Click(row->QuestButton);
    ASSERT_TRUE(RunUntil([&] { return Log().Contains(plat::log::Level::Error, "event quest 100009 did not open"); }));
    Frame(10);
    EXPECT_FALSE(PopupNow());
    EXPECT_FALSE(home->Panel->Enabled());
}

}  // namespace
