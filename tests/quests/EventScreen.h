/*
 * Sets up the main quest screen with event data and gives tests the means to fill, open and read
 * the event pages. SetUp fixes the clock, loads the tables and leaves the player's lists empty; a
 * test then adds its records and calls ShowEvents, ShowList or OpenPopup. The readers walk the
 * scene's children on each call, so their result is a snapshot that goes stale with the next
 * build. Tables and player lists are static, which is why they are emptied again in TearDown.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyQuestData.h"
#include "platform/device/DateTime.h"
#include "platform/device/DateTimeOffset.h"
#include "quests/DailyQuestData1.h"
#include "quests/DailyQuestList.h"
#include "quests/DailyQuestTop.h"
#include "quests/EventContent.h"
#include "quests/EventManager.h"
#include "quests/QuestPopup_Daily.h"
#include "tests/quests/QuestScreen.h"

// The quest screens with the event page. The device's clock stands at 2027/01/10 12:00:00 local time (zone
// +09:00). Category 1 ("Aw", banner 1) lists quests 100003 (No 1), 100001 (No 3) and 100002 (No 2, a boss);
// stage 24 is stage 4 of area 2. The player's lists are set by each test.
class EventScreen : public QuestScreen {
  protected:
    // The local reading of the instant that SetUp gives the clock in UTC: 03:00:00 plus nine hours
    // is 12:00:00.
    static inline const plat::DateTime kNow{2027, 1, 10, 12, 0, 0};

    void SetUp() override {
        QuestScreen::SetUp();
        SetWallClock(plat::DateTime(2027, 1, 10, 3, 0, 0, plat::DateTimeKind::Utc));
        // Signed in today: no day-change popup over the pages.
        UserManager::LastLogin = plat::DateTimeOffset(kNow);
        // Loaded after the base fixture's SetUp so that these stages are the ones in force; the
        // opening-stage texts are worked out from them.
        LoadRows<ClientMainQuestData>(
            {Stage(1, 1, 1, 3), Stage(1, 2, 2, 1, "Stage2Start"), Stage(1, 3, 3, 2), Stage(2, 24, 4, 1)});
        Categories({Category(1, 1, "Aw", "2027/01/01 00:00:00", "2027/12/31 23:59:59")});
        LoadRows<ClientDailyQuestData>({Daily(1, 100003, 1, 1), Daily(1, 100001, 3, 1), Daily(1, 100002, 2, 2)});
        // Quest 100002 has two enemy rows although it is a boss quest, so a test can tell that the
        // popup shows one by choice. The row for stage 10 serves the test that opens an event
        // quest numbered 10.
        LoadRows<ClientStageEnemyData>({J{{"StageID", 100001}, {"EnemyID", 1}}, J{{"StageID", 100001}, {"EnemyID", 2}},
                                        J{{"StageID", 100002}, {"EnemyID", 3}}, J{{"StageID", 100002}, {"EnemyID", 1}},
                                        J{{"StageID", 100003}, {"EnemyID", 2}}, J{{"StageID", 10}, {"EnemyID", 1}}});
        UserManager::DailyCategory.clear();
        UserManager::DailyQuest.clear();
    }
    void TearDown() override {
        ClientDailyCategoryData::Unload();
        ClientDailyQuestData::Unload();
        UserManager::DailyCategory.clear();
        UserManager::DailyQuest.clear();
        QuestScreen::TearDown();
    }

    // One row of the category table. The dates stay plain text so that tests can pass other
    // formats and unreadable values, and the banner name is derived from the id: category 1 gets
    // "EventBanner_1".
    static J Category(int id, int order, const char* code, const char* start, const char* end, int openStage = 1) {
        return J{{"CategoryID", id},
                 {"OrderNo", order},
                 {"Category", code},
                 {"Banner", "EventBanner_" + std::to_string(id)},
                 {"MenuPrefab", std::string(EventContent::kMenuTemplate)},
                 {"OpenStageID", openStage},
                 {"StartDate", start},
                 {"EndDate", end}};
    }
    static void Categories(const std::vector<J>& rows) { LoadRows<ClientDailyCategoryData>(rows); }
    // One row of the quest table. Level, Exp, Money and ItemID are fixed, and the popup tests
    // compare against them. A beforeOpen of 0 means that no stage has to be cleared first.
    static J Daily(int category, int quest, int no, int battleType, int beforeOpen = 0) {
        return J{{"CategoryID", category},
                 {"QuestID", quest},
                 {"No", no},
                 {"Name", "イベント" + std::to_string(quest)},
                 {"Prefab", std::string(EventContent::kRowTemplate)},
                 {"BattleType", battleType},
                 {"Level", 30},
                 {"Exp", 120},
                 {"Money", 340},
                 {"ItemID", 100001},
                 {"PopupText", "イベントのヒント"},
                 {"BeforeOpenQuestID", beforeOpen}};
    }

    // Appends a record without looking for an existing one with the same id, so a test that sets a
    // category up again has to clear the list first. The returned pointer is the stored record
    // itself, so changes through it reach the list.
    static std::shared_ptr<DailyCategoryData> PlayerCategory(int id, bool open, int remain) {
        auto record = std::make_shared<DailyCategoryData>();
        record->CategoryID = id;
        record->IsOpen = open;
        record->RemainCount = remain;
        UserManager::DailyCategory.push_back(record);
        return record;
    }
    static std::shared_ptr<DailyQuestData> PlayerQuest(int id, bool open, bool clear) {
        auto record = std::make_shared<DailyQuestData>();
        record->QuestID = id;
        record->IsOpen = open;
        record->IsClear = clear;
        UserManager::DailyQuest.push_back(record);
        return record;
    }

    plat::Ref<EventManager> Events() const { return EventManager::Instance(); }
    plat::Ref<DailyQuestList> QuestList() const { return Events()->QuestList; }

    // The event page's buttons in their order.
    std::vector<plat::Ref<DailyQuestTop>> Buttons() const {
        // Children are read in sibling order, which is the order on screen; children without a
        // DailyQuestTop are passed over.
        std::vector<plat::Ref<DailyQuestTop>> buttons;
        auto content = Events()->Content->GetTransform();
        for (int i = 0; i < content->ChildCount(); ++i)
            if (auto top = content->GetChild(i)->GetGameObject()->GetComponent<DailyQuestTop>()) buttons.push_back(top);
        return buttons;
    }
    std::vector<plat::Ref<DailyQuestData1>> Rows() const {
        std::vector<plat::Ref<DailyQuestData1>> rows;
        auto content = QuestList()->Content->GetTransform();
        for (int i = 0; i < content->ChildCount(); ++i)
            if (auto row = content->GetChild(i)->GetGameObject()->GetComponent<DailyQuestData1>()) rows.push_back(row);
        return rows;
    }
    // The last event popup placed over the quest list.
    plat::Ref<QuestPopup_Daily> PopupNow() const {
        // Later children overwrite earlier finds, so the newest popup wins. The result is null
        // when the list has none.
        plat::Ref<QuestPopup_Daily> popup;
        auto list = QuestList()->GetTransform();
        for (int i = 0; i < list->ChildCount(); ++i)
            if (auto found = list->GetChild(i)->GetGameObject()->GetComponent<QuestPopup_Daily>()) popup = found;
        return popup;
    }
    // The event popup once it has opened and the panel is down.
    plat::Ref<QuestPopup_Daily> WaitPopup() {
        // The outcome of the wait is not checked. If no popup comes, the result is null, so
        // callers assert on it before use.
        RunUntil([&] { return PopupNow() && !home->Panel->Enabled(); });
        return PopupNow();
    }
    // The server's daily lists as the player's lists stand, then the event page.
    void ShowEvents() {
        // The answer repeats the player's own lists, so taking it over leaves the state as the
        // test arranged it.
        DailyQuestGetRes res;
        res.DailyCategoryList = UserManager::DailyCategory;
        res.DailyQuestList = UserManager::DailyQuest;
        server.On<DailyQuestGetReq>().Reply(0, res);
        Await(ui->EventList());
        Frame();
    }
    void ShowList(int category = 1) {
        Await(ui->EventQuestList(category));
        Frame();
    }
    // Opens the list of category 1 and taps the row of quest; the popup once open.
    plat::Ref<QuestPopup_Daily> OpenPopup(int quest) {
        // A quest id without a row leads to no tap and normally to a null result after the wait.
        // The tap is checked with EXPECT_TRUE because gtest's fatal ASSERT_ macros cannot be used
        // in a function that returns a value.
        ShowList();
        for (const auto& row : Rows())
            if (row->questData.QuestID == quest) {
                const auto clicked = Click(row->QuestButton);
                EXPECT_TRUE(clicked) << clicked;
            }
        return WaitPopup();
    }
};
