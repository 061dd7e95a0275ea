/*
 * Drives the world map from the area buttons to the stage rows and their popups, using player
 * records and master rows set up per test. World() and Quest() add records, OpenHome() builds the
 * screens from them, and TapArea() or OpenPopup() then walks on as a player would. Records must
 * therefore be in place before the home screen opens. Scenario gates are followed through the list
 * of property updates sent to the server, and failures through the log, the input panel and the
 * active screen node.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/player/PartyData.h"
#include "platform/log/Log.h"
#include "platform/ui/Sprite.h"
#include "tests/quests/QuestScreen.h"

namespace {

class WorldMapTest : public QuestScreen {};

// Lit means that the silhouette shows the very sprite kept as the active one. The null test comes
// first because two missing sprites would also compare equal.
bool Lit(const plat::Ref<WorldData>& area) {
    const auto& sprite = area->BossSilhouette->GetSprite();
    return sprite && sprite == area->BossActive;
}

TEST_F(WorldMapTest, TheAreaButtonsFollowTheWorldRecordsByPosition) {
    // The default records are dropped so that the calls below alone decide the order. Buttons are
    // matched by position, not by area: button 0 gets area 0, button 1 area 2, button 2 area 4,
    // button 3 area 5, button 4 the record of world 2 and button 5 area 1.
    UserManager::MainWorld.clear();
    World(1, 0, true);   // no area: its button stays as the scene made it
    World(1, 2, false);  // closed
    World(1, 4, true);   // open, its boss lit by a record of stage 37
    World(1, 5, false);  // closed: never lit
    World(2, 4, true);   // another world: never lit
    World(1, 1, true);
    Quest(37, false, false);
    Quest(15, true, true);  // area 2's stage, but area 2 is closed
    Quest(58, true, true);  // area 5's
    OpenHome();
    const auto& areas = World()->World1;
    EXPECT_EQ(areas[0]->AreaID, 0);
    // Both objects being active is the scene's own state, which shows that this button was not
    // touched; a button with an area has exactly one of them on.
    EXPECT_TRUE(areas[0]->OnObj->ActiveSelf());
    EXPECT_TRUE(areas[0]->OffObj->ActiveSelf());
    EXPECT_FALSE(areas[1]->OnObj->ActiveSelf());
    EXPECT_TRUE(areas[1]->OffObj->ActiveSelf());
    EXPECT_TRUE(areas[2]->OnObj->ActiveSelf());
    EXPECT_FALSE(areas[2]->OffObj->ActiveSelf());
    const bool lit[] = {false, false, true, false, false, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Lit(areas[i]), lit[i]) << "button " << i;
    // A tap on the button without an area or on a closed one does nothing, not even the gate.
    ShowMap();
    Tap(areas[0]->GetGameObject());
    Tap(areas[1]->GetGameObject());
    Frame(30);
    // An empty list of updates shows that no start scenario was begun, and the unchanged node
    // shows that no list was opened.
    EXPECT_TRUE(PropertyUps().empty());
    EXPECT_EQ(ui->Controller->ActiveNodeName(), std::string(UIManager::kQuestList));
}

TEST_F(WorldMapTest, AreaFourIsLitOnlyByARecordOfStageThirtySeven) {
    UserManager::MainWorld.clear();
    World(1, 4, true);
    // The neighbouring stages are added as open and cleared records, the strongest state there is,
    // and still must not light the area.
    for (int stage = 30; stage <= 45; ++stage)
        if (stage != 37) Quest(stage, true, true);
    OpenHome();
    EXPECT_FALSE(Lit(World()->World1[0]));
}

// The start scenario of area 1 by the state of its flag, and the server's answer to the flag updates.
TEST_F(WorldMapTest, TheStartScenarioPlaysOnceAndTheListOpensWhateverTheServerSays) {
    const struct {
        const char* name;
        // 1 marks a scenario that was begun and 200 one that was finished. A flag left at 1
        // therefore plays again from the start, while 200 skips it and sends nothing.
        int flag;  // 0: absent
        bool refused;
        std::vector<std::pair<std::string, int>> ups;
    } cases[] = {
        {"absent", 0, false, {{"Area1Start", 1}, {"Area1Start", 200}}},
        {"left half-way", 1, false, {{"Area1Start", 1}, {"Area1Start", 200}}},
        {"seen", 200, false, {}},
        {"refused", 0, true, {{"Area1Start", 1}, {"Area1Start", 200}}},
    };
    OpenHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is erased first because the previous case leaves it at 200, which would turn
        // the later cases into the seen one.
        UserManager::PlayerProperty.erase("Area1Start");
        if (c.flag) UserManager::PropertyUp("Area1Start", c.flag);
        server.On<PlayerPropertyUpReq>().Reply(c.refused ? -1 : 0, PlayerPropertyUpRes{});
        // Counted after the flag has been prepared, so an update made by that preparation is not
        // taken for one made by the tap.
        const auto before = PropertyUps().size();
        // The previous case ended in the area list, so the next one has to return to the main menu
        // before it can tap an area.
        UIManager::Instance()->MainMenu().Forget();
        RunUntil([this] { return ui->Controller->ActiveNodeName() == UIManager::kHomeFooterButton; });
        TapArea(0);
        auto ups = PropertyUps();
        // The list of updates grows over all cases; cutting off the earlier ones leaves those of
        // this tap.
        ups.erase(ups.begin(), ups.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(ups, c.ups);
        // Holds for the refused case too: the flag counts as seen on the client even though the
        // server answered -1.
        EXPECT_TRUE(UserManager::PropertyCheck("Area1Start"));
        EXPECT_FALSE(home->Panel->Enabled());
        EXPECT_EQ(List()->list.size(), 3u);
    }
}

TEST_F(WorldMapTest, TheAreaListShowsTheHeldStagesLastFirstWithTheirMarks) {
    UserManager::MainWorld.clear();
    World(1, 3, true);
    UserManager::MainQuest.clear();
    Quest(11, true, true);
    Quest(12, false, false);
    Quest(13, true, false);
    OpenHome();
    TapArea(0);
    EXPECT_EQ(ui->Controller->ActiveNodeName(), std::string(UIManager::kMainMenu_Area));
    ASSERT_EQ(List()->list.size(), 3u);
    // The order is read from the children as they stand in the hierarchy, since that is what is
    // displayed, and not from the list member.
    std::vector<int> order;
    for (int i = 0; i < List()->Content->GetTransform()->ChildCount(); ++i)
        order.push_back(List()
                            ->Content->GetTransform()
                            ->GetChild(i)
                            ->GetGameObject()
                            ->GetComponent<QuestData1>()
                            ->questData.StageID);
    EXPECT_EQ(order, (std::vector<int>{13, 12, 11}));
    // The list runs the same way as the display: entry 0 is stage 13, open and not cleared, entry
    // 1 is stage 12 and entry 2 is the cleared stage 11.
    const auto& last = List()->list[0];
    EXPECT_EQ(last->Number->GetText(), "3-7");
    EXPECT_EQ(last->Level->GetText(), "推奨レベル：20");
    EXPECT_TRUE(last->New->ActiveSelf());
    EXPECT_FALSE(last->Clear->ActiveSelf());
    // A closed stage still gets its row and is only hidden, which is why the list holds three
    // entries.
    EXPECT_FALSE(List()->list[1]->GetGameObject()->ActiveSelf());  // not open
    EXPECT_TRUE(List()->list[2]->Clear->ActiveSelf());
    EXPECT_FALSE(List()->list[2]->New->ActiveSelf());
    ASSERT_TRUE(List()->BackGround->GetSprite());
    EXPECT_EQ(List()->BackGround->GetSprite()->Name(), "QuestList_BG_3");
}

TEST_F(WorldMapTest, TheBattleTypePicksThePopupTemplate) {
    // Of these types only 2 leads to the boss popup; the others share the trainer popup.
    const std::pair<int, std::string_view> cases[] = {{2, QuestData1::kBossPopup},     {1, QuestData1::kTrainerPopup},
                                                      {3, QuestData1::kTrainerPopup},  {11, QuestData1::kTrainerPopup},
                                                      {21, QuestData1::kTrainerPopup}, {31, QuestData1::kTrainerPopup}};
    for (const auto& [type, name] : cases) EXPECT_EQ(QuestData1::PopupFor(type), name) << type;
}

TEST_F(WorldMapTest, ARowOpensItsPopupGrownUnderTheAreaListAfterItsGate) {
    OpenHome();
    const auto popup = OpenPopup(2);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetGameObject()->Name(), "QuestSelectPopup_Trainer(Clone)");
    // The stage's own scenario runs before the popup and writes its flag twice, first as begun and
    // then as finished.
    EXPECT_EQ(PropertyUps(), (std::vector<std::pair<std::string, int>>{{"Stage2Start", 1}, {"Stage2Start", 200}}));
    // Full scale shows that the growing has come to its end and the popup was not left small.
    EXPECT_EQ(popup->GetTransform()->LocalScale().x, 1.0f);
    // The equipment tutorial finds the drop list by this path.
    EXPECT_EQ(List()->GetGameObject()->Name(), "MainQuest_Area");
    EXPECT_TRUE(List()->GetTransform()->Find(
        "QuestSelectPopup_Trainer(Clone)/ContentRoot/Container/Drop/Scroll View/Viewport"));
    const auto boss = OpenPopup(3);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->GetGameObject()->Name(), "QuestSelectPopup_Boss(Clone)");
}

TEST_F(WorldMapTest, RecordsBeyondTheButtonsAndAnOpenAreaWithoutItsRowsAreLoggedAndOpenNothing) {
    UserManager::MainWorld.clear();
    World(1, 4, true);                               // open, but the world table has no row of area 4
    World(1, 3, true);                               // its world row stands, but no stage of the area does
    // Together with the two records above this makes 14. The first two take buttons 0 and 1, and
    // those past the last button have to be logged and skipped.
    for (int i = 0; i < 12; ++i) World(1, 1, true);  // more than the map's buttons
    // This replaces the quest table with a single row, so the list of area 3 finds no stage to
    // show.
    LoadRows<ClientMainQuestData>({Stage(1, 1, 1, 3)});
    OpenHome();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "no area button for world record"));
    ShowMap();
    // The tap itself must land, as the area is open; the failure comes only when its rows are
    // looked up.
    ASSERT_TRUE(Tap(World()->World1[0]->GetGameObject()));
    Frame(30);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "no world row for world 1 area 4"));
    // The missing row is noticed before the gate, so no scenario is marked as begun for an area
    // that cannot open.
    EXPECT_TRUE(PropertyUps().empty());
    EXPECT_FALSE(home->Panel->Enabled());
    EXPECT_EQ(ui->Controller->ActiveNodeName(), std::string(UIManager::kQuestList));

    // This second tap also shows that the first failure left the map usable.
    ASSERT_TRUE(Tap(World()->World1[1]->GetGameObject()));
    Frame(30);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "the quest list of area 3 did not open"));
    EXPECT_FALSE(home->Panel->Enabled());
    EXPECT_EQ(ui->Controller->ActiveNodeName(), std::string(UIManager::kQuestList));
}

TEST_F(WorldMapTest, ARowWhosePopupFailsLowersThePanelAndLeavesNoHalfMadePopup) {
    const struct {
        const char* name;
        void (*fault)();
        const char* logged;
    } cases[] = {
        {"no enemy rows", [] { LoadRows<ClientStageEnemyData>({}); }, "did not open"},
        {"more drops than icon slots",
         [] {
             // Thirty drops for stage 1 are more than the popup has icon slots for, which has to
             // be an error and not a write past the last slot.
             std::vector<J> drops;
             for (int no = 1; no <= 30; ++no)
                 drops.push_back(J{{"StageID", 1}, {"No", no}, {"Rate", 100}, {"ItemID", 100001}, {"DropLimit", 5}});
             LoadRows<ClientStageDropItemData>(drops);
         },
         "lists more drops than the popup's"},
        {"a party unit not held", [] { UserManager::Parties[0]->Unit2 = 999; }, "the unit is not held"},
    };
    OpenHome();
    // The area's start scenario is marked as seen, so the taps below reach the list without
    // playing it.
    UserManager::PropertyUp("Area1Start", 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are loaded again before each fault, so rows replaced by one case do not reach
        // the next.
        Tables();
        c.fault();
        TapArea(0);
        // Stages are listed last first, so entry 2 of the three is stage 1, the one the faults are
        // made for.
        Click(List()->list[2]->QuestButton);  // stage 1
        Frame(120);
        EXPECT_FALSE(home->Panel->Enabled());
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, c.logged))
            << testing::PrintToString(Log().Lines(plat::log::Level::Error));
        auto area = List()->GetTransform();
        // A popup that failed halfway would still hang under the area list, so all children are
        // searched for one.
        for (int i = 0; i < area->ChildCount(); ++i)
            EXPECT_FALSE(area->GetChild(i)->GetGameObject()->GetComponent<QuestPopup>())
                << area->GetChild(i)->GetGameObject()->Name();
    }
}

}  // namespace
