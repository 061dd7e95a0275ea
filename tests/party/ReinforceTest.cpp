/*
 * Drives the unit reinforcement popup and the item list against scripted server replies and a
 * clock the tests advance. A reinforcement test puts a unit with a chosen level and experience on
 * the catalog, opens the popup, taps its item rows, registers the reply and then clicks OK; the
 * reply has to be in place before the click. The checks compare the request, the units and stacks
 * held by UserManager and the texts on screen, with the home panel staying up while the request
 * and its animation run. The item list tests call ItemManager directly instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/player/ItemData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "net/PartyUnitRecords.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/HenseiReinforce.h"
#include "party/ItemManager.h"
#include "tests/party/PartyScreen.h"

namespace {

using Sent = std::vector<std::pair<std::int64_t, std::int32_t>>;

class Reinforce : public PartyScreen {
  protected:
    // Works on a copy, so the held unit changes through UpdateUnit and not in place. The catalog
    // is awaited because the popup reinforces the unit shown there.
    std::shared_ptr<UnitData> Show(std::int64_t sn, int level, int exp) {
        auto unit = std::make_shared<UnitData>(*UserManager::GetUnit(sn));
        unit->Level = level;
        unit->Exp = exp;
        UserManager::UpdateUnit(unit);
        Await(hensei->UnitCatalogSet(unit));
        return unit;
    }
    // Waits for both the object and its log line, because the tests read rows and texts straight
    // after this returns.
    plat::Ref<HenseiReinforce> Open() {
        hensei->UnitCatalogReinforce();
        plat::Ref<HenseiReinforce> popup;
        RunUntil([&] {
            popup = plat::FindObjectOfType<HenseiReinforce>();
            return popup && Logged("Reinforce Init");
        });
        return popup;
    }
    // The item rows in list order.
    std::vector<plat::Ref<HenseiUnitReinforce>> Rows(const plat::Ref<HenseiReinforce>& popup) {
        std::vector<plat::Ref<HenseiUnitReinforce>> rows;
        for (int i = 0; i < popup->Content->ChildCount(); ++i)
            rows.push_back(popup->Content->GetChild(i)->GetGameObject()->GetComponent<HenseiUnitReinforce>());
        return rows;
    }
    static std::string Texts(const std::vector<plat::Ref<HenseiUnitReinforce>>& rows) {
        std::string s;
        for (const auto& row : rows) s += row->SelectCount->GetText();
        return s;
    }
    // Reads the newest request, with pairs in the map's own order. The result is empty both when
    // nothing was sent and when the map was empty, so a test that expects no items has to wait for
    // a request first.
    Sent SentItems() const {
        Sent sent;
        const auto requests = server.RequestsOf<UnitReinforceReq>();
        if (requests.empty()) return sent;
        for (const auto& [sn, count] : requests.back()->Item) sent.emplace_back(sn, count);
        return sent;
    }
    // Code 0 is the successful answer. Level and exp are the unit's totals after the gain, not
    // increments.
    void Answer(std::int64_t sn, int unitID, int level, int exp) {
        UnitReinforceRes res;
        res.UnitData = std::make_shared<UnitData>(UnitData{sn, unitID, level, exp, 0, 0, 0});
        server.On<UnitReinforceReq>().Reply(0, res);
    }
    bool PanelUp() const { return home->Panel->Enabled(); }
};

TEST_F(Reinforce, ThePreviewTakesTheItemThatCrossesTheTopOfTheTableAndRefusesTheNext) {
    Show(13, 59, 5850);  // level 59 runs from 5800 to 5900; the table ends at 6000
    auto popup = Open();
    auto rows = Rows(popup);
    ASSERT_EQ(rows.size(), 3u);  // the potions 31, 32, 33; no ticket
    EXPECT_EQ(rows[0]->Count->GetText(), "3");
    EXPECT_EQ(rows[1]->Exp->GetText(), "500");
    EXPECT_EQ(popup->MaxLevel->GetText(), "888");
    EXPECT_EQ(popup->NextExp->GetText(), "50");
    // One potion of stack 31 is worth 100: 5850 + 100 = 5950, which lies in level 60 and leaves 50
    // up to 6000.
    rows[0]->OnIncrease();
    EXPECT_EQ(popup->SetLevel->GetText(), "60");
    EXPECT_EQ(popup->NextExp->GetText(), "50");
    // The second slider stands in for the first during this preview; they swap back below once
    // both potions are taken back.
    EXPECT_TRUE(popup->ExpSlider2->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(popup->ExpSlider->GetGameObject()->ActiveSelf());
    // 5950 + 100 = 6050 passes the end of the table, so the item still counts but the shown
    // experience stops at 6000.
    rows[0]->OnIncrease();
    EXPECT_EQ(popup->NextExp->GetText(), "0");
    EXPECT_EQ(popup->ExpSlider2->Value(), 6000);
    // At the top each of the three rows refuses, so the counts stay 2, 0 and 0. TotalExp keeps the
    // full 200 of the chosen items, not the 150 that fitted.
    rows[2]->OnIncrease();
    rows[1]->OnIncrease();
    rows[0]->OnIncrease();
    EXPECT_EQ(Texts(rows), "200");
    EXPECT_EQ(popup->TotalExp, 200);
    rows[0]->OnDecrease();
    EXPECT_EQ(popup->NextExp->GetText(), "50");
    rows[0]->OnDecrease();
    EXPECT_TRUE(popup->ExpSlider->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(popup->ExpSlider2->GetGameObject()->ActiveSelf());
    rows[0]->OnDecrease();  // nothing left to take back
    Answer(13, 203, 59, 5850);
    ASSERT_TRUE(popup->OkButton->Click());
    RunUntil([&] { return !server.RequestsOf<UnitReinforceReq>().empty() && !PanelUp(); });
    // A stack raised and then lowered to zero keeps its entry with count 0, while the refused taps
    // on 32 and 33 left no entry.
    EXPECT_EQ(SentItems(), (Sent{{31, 0}}));
    EXPECT_EQ(server.RequestsOf<UnitReinforceReq>().back()->UnitSN, 13);
    EXPECT_FALSE(plat::FindObjectOfType<HenseiReinforce>());
}

TEST_F(Reinforce, ATwoLevelGainPlaysThreeStepsAndTheSentCountsLeaveTheHeldStacks) {
    Show(12, 20, 1950);
    auto popup = Open();
    auto rows = Rows(popup);
    rows[1]->OnIncrease();
    rows[0]->OnIncrease();
    rows[0]->OnIncrease();
    rows[1]->OnDecrease();
    // Going from 1950 to 2150 crosses 2000 and 2100, so the bar has three stretches: 1950 to 2000,
    // 2000 to 2100 and 2100 to 2150.
    Answer(12, 202, 22, 2150);
    ASSERT_TRUE(popup->OkButton->Click());
    ASSERT_TRUE(RunUntil([&] { return UserManager::GetUnit(12)->Level == 22; }));
    // The entries follow the order of the first tap, not the list: 32 was touched first and stays
    // in front although its count went back to 0.
    EXPECT_EQ(SentItems(), (Sent{{32, 0}, {31, 2}}));
    EXPECT_TRUE(PanelUp());
    EXPECT_TRUE(hensei->levelUp->IsPlaying());
    EXPECT_FALSE(hensei->enhancement->IsPlaying());
    // UserManager already holds level 22 here; the catalog text lags behind and climbs one level
    // per finished step.
    EXPECT_EQ(hensei->CatalogUnitLevelText->GetText(), "20");
    // The checks fall at 320, 620 and 920 ms in total, each a little past a multiple of 300, so a
    // step has ended before its result is read.
    AdvanceGameMs(320);
    EXPECT_EQ(hensei->CatalogUnitLevelText->GetText(), "21");
    AdvanceGameMs(300);
    EXPECT_EQ(hensei->CatalogUnitLevelText->GetText(), "22");
    EXPECT_TRUE(PanelUp());
    AdvanceGameMs(300);
    Frame(3);
    EXPECT_EQ(hensei->CatalogUnitExpText->GetText(), "50");
    EXPECT_FALSE(PanelUp());
    EXPECT_EQ(UserManager::ItemGet(100001)->Count, 1);  // stack 31: 3 - 2
    // Stack 32 was sent with count 0, so it keeps its 2.
    EXPECT_EQ(UserManager::ItemCheck(100002), 2);
    EXPECT_EQ(ItemManager::Instance()->dic.at(31)->CountText->GetText(), "1");
    EXPECT_EQ(hensei->unitIconDic.find(12)->second->LevelText->GetText(), "20");
}

TEST_F(Reinforce, AGainWithoutALevelPlaysOneStepAndTheEnhancementAndAnEmptiedStackLeaves) {
    Show(12, 20, 1900);
    auto popup = Open();
    Rows(popup)[2]->OnIncrease();  // stack 33 holds one
    // From 1900 to 1950 the unit stays inside level 20, so there is a single step and the
    // enhancement effect plays.
    Answer(12, 202, 20, 1950);
    ASSERT_TRUE(popup->OkButton->Click());
    ASSERT_TRUE(RunUntil([&] { return UserManager::GetUnit(12)->Exp == 1950; }));
    EXPECT_TRUE(hensei->enhancement->IsPlaying());
    EXPECT_TRUE(PanelUp());
    AdvanceGameMs(320);
    Frame(3);
    EXPECT_FALSE(PanelUp());
    // The slider works on total experience, 1950, while the text shows a figure within the level,
    // 50.
    EXPECT_EQ(hensei->CatalogUnitExpSlider->Value(), 1950);
    EXPECT_EQ(hensei->CatalogUnitExpText->GetText(), "50");
    // A stack used up has to go from both the held items and the shown list.
    for (const auto& item : UserManager::Items) EXPECT_NE(item->ItemSN, 33);
    EXPECT_FALSE(ItemManager::Instance()->dic.contains(33));
}

TEST_F(Reinforce, AnAnswerOfNothingLowersThePanelAndChangesNothing) {
    Show(12, 20, 1900);
    auto popup = Open();
    Rows(popup)[0]->OnIncrease();
    // A failing code with no body. The panel must come down on this path too.
    server.On<UnitReinforceReq>().Reply(-1);
    ASSERT_TRUE(popup->OkButton->Click());
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsOf<UnitReinforceReq>().empty() && !PanelUp(); }));
    // Extra frames give a late change the chance to show up before the old values are checked.
    Frame(5);
    EXPECT_EQ(UserManager::GetUnit(12)->Exp, 1900);
    EXPECT_EQ(UserManager::ItemGet(100001)->Count, 3);
    EXPECT_EQ(hensei->CatalogUnitLevelText->GetText(), "20");
}

TEST_F(Reinforce, WithNoExperienceItemThePopupHasNoRowsAndSendsAnEmptyMap) {
    // Cleared before the popup opens, because its rows are built from the held items.
    UserManager::Items.clear();
    Show(12, 20, 1900);
    auto popup = Open();
    EXPECT_TRUE(Rows(popup).empty());
    Answer(12, 202, 20, 1900);
    ASSERT_TRUE(popup->OkButton->Click());
    // SentItems is also empty before anything is sent, so the request has to be seen first.
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsOf<UnitReinforceReq>().empty(); }));
    EXPECT_TRUE(SentItems().empty());
}

TEST_F(Reinforce, TheWeaponFormShowsTheTemplateAndOnlyCloses) {
    hensei->WeaponCatalogReinforce();
    // No waiting here: the weapon form exists as soon as the call returns.
    auto popup = plat::FindObjectOfType<HenseiReinforce>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->popup);
    EXPECT_TRUE(Logged("Reinforce Init"));
    ASSERT_TRUE(popup->CloseButton->Click());
    Frame(2);
    EXPECT_FALSE(plat::FindObjectOfType<HenseiReinforce>());
    EXPECT_TRUE(server.RequestsOf<UnitReinforceReq>().empty());
}

class ItemList : public PartyScreen {
  protected:
    plat::Ref<ItemManager> items;
    // The list is filled over later frames, so this waits for the five held stacks. The result of
    // the wait is dropped, which is why the first test asserts the size itself.
    void SetUp() override {
        PartyScreen::SetUp();
        items = ItemManager::Instance();
        RunUntil([&] { return items->dic.size() == 5; });
    }
    std::string Count(std::int64_t sn) const { return items->dic.at(sn)->CountText->GetText(); }
};

TEST_F(ItemList, TheListHoldsOneRowPerStackAndUseAndDelOnlyTouchShownStacks) {
    ASSERT_EQ(items->dic.size(), 5u);
    EXPECT_EQ(items->dic.at(33)->NameText->GetText(), "経験値ポーション小");
    EXPECT_EQ(party::SpriteName(items->dic.at(32)->Frame), "Item_Frame_SR");
    auto stack = UserManager::Items[0];
    // Use on a stack with count 0 rewrites its row to "0" but keeps it; taking the row away is
    // left to Del.
    stack->Count = 0;
    items->Use(*stack);
    EXPECT_EQ(Count(31), "0");
    EXPECT_EQ(items->Content->ChildCount(), 5);
    // Stack 99 has the same item id as stack 31, so this shows that rows are found by serial
    // number and that an unknown one is ignored.
    items->Use(ItemData{99, 100001, 4, 1});
    items->Del(ItemData{99, 100001, 4, 1});
    EXPECT_EQ(items->dic.size(), 5u);
    items->Del(*stack);
    EXPECT_FALSE(items->dic.contains(31));
    // The dictionary entry goes at once, while the row object is counted again only after frames
    // have run.
    Frame(2);
    EXPECT_EQ(items->Content->ChildCount(), 4);
}

TEST_F(ItemList, AddUpdatesAShownStackOrAppendsARow) {
    auto held = UserManager::Items[1];
    held->Count = 9;
    // 32 already has a row, so Add rewrites its count and the number of children stays at five.
    Await(items->Add(held));
    EXPECT_EQ(Count(32), "9");
    EXPECT_EQ(items->Content->ChildCount(), 5);
    Await(items->Add(std::make_shared<ItemData>(ItemData{36, 200004, 1, 3})));
    EXPECT_EQ(Count(36), "1");
    // Index 5 is the place right after the five existing rows, and the dictionary must point at
    // that same row.
    EXPECT_EQ(items->Content->GetChild(5)->GetGameObject()->GetComponent<ItemListData>(), items->dic.at(36));
}

}  // namespace
