/*
 * Drives the awakening of unit 12 from the unit catalog: the popup that compares the two counts,
 * the request to a scripted server, the effects and voice that follow, and the paths on which the
 * call or the item count fails. Show puts the unit into the catalog with a chosen count, Open
 * brings up the popup and Answer scripts the reply. A reply has to be scripted before the step
 * that sends the request. Results are read back from the records in UserManager and from the texts
 * on the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientUnitBaseStatusData.h"
#include "data/player/ItemData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "net/PartyUnitRecords.h"
#include "party/HenseiAwakening.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/ItemManager.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioClip.h"
#include "shell/PlayerRankUp.h"
#include "tests/party/PartyScreen.h"

namespace {

class Awakening : public PartyScreen {
  protected:
    void BeforeOpen() override {
        // Both clips last two seconds and are registered before the screen opens. The test of the
        // tenth awakening recognises the second one by its name in a sound slot.
        for (const char* voice : {"Awakening1", "Awakening2"})
            plat::assets::Content::Instance().RegisterClip(std::string("Sound/Unit202/") + voice, 2.0f);
    }
    std::shared_ptr<UnitData> Show(int awakening) {
        // The change is made on a copy, which then takes the place of the held record. The catalog
        // is set to that same object, so the stored unit and the displayed one agree.
        auto unit = std::make_shared<UnitData>(*UserManager::GetUnit(12));
        unit->Awakening = awakening;
        UserManager::UpdateUnit(unit);
        Await(hensei->UnitCatalogSet(unit));
        return unit;
    }
    plat::Ref<HenseiAwakening> Open() {
        hensei->UnitCatalogAwakening();
        plat::Ref<HenseiAwakening> popup;
        // The popup object can exist before its texts are filled, so the wait also asks for the
        // line logged by its init.
        RunUntil([&] {
            popup = plat::FindObjectOfType<HenseiAwakening>();
            return popup && Logged("Reinforce Init");
        });
        AdvanceGameMs(200);
        return popup;
    }
    // Scripts a successful reply that returns unit 12 at level 20 with the given count. Used items
    // are named by the serial number of the stack, not by item id: 35 is the stack of item 200003.
    // The defaults leave the player at rank 1 with 40 experience.
    void Answer(int awakening, std::vector<UseItem> used, bool rankUp = false, int level = 1, int exp = 40) {
        UnitAwakeningRes res;
        res.UnitData = std::make_shared<UnitData>(UnitData{12, 202, 20, 0, awakening, 0, 0});
        res.UseItems = std::move(used);
        res.IsPlayerLevelUp = rankUp;
        res.PlayerLevel = level;
        res.PlayerExp = exp;
        server.On<UnitAwakeningReq>().Reply(0, res);
    }
    bool PanelUp() const { return home->Panel->Enabled(); }
    // An empty slot reads as an empty string, so a test can compare against "" to show that no
    // voice was put there.
    std::string SystemVoice(int slot) const {
        return sound->SystemVoice[slot] ? sound->SystemVoice[slot]->Name() : std::string();
    }
};

TEST_F(Awakening, ThePopupComparesTheTwoCountsAndTheLastTicketLeavesTheItemsAndTheList) {
    Show(0);
    auto popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->CurrentAwakeningNo->GetText(), "0");
    EXPECT_EQ(popup->NextAwakeningNo->GetText(), "1");
    // Speed type, level 20: the plain interval, then 1.5 / 1.2.
    EXPECT_EQ(popup->EffectText->GetText(), "攻撃速度");
    EXPECT_EQ(popup->CurrentEffectNo->GetText(), "1.50");
    EXPECT_EQ(popup->NextEffectNo->GetText(), "1.25");
    EXPECT_EQ(popup->UnitAwakening->ItemNameText->GetText(), "SR覚醒チケット");
    EXPECT_EQ(popup->UnitAwakening->CurrentCountText->GetText(), "1");
    EXPECT_EQ(popup->UnitAwakening->RequireCountText->GetText(), "1");
    EXPECT_TRUE(popup->OkButton->Interactable());
    // The stack holds one ticket and the reply uses one. Its count falls to 0, and the icon has to
    // leave the item list instead of staying with a zero.
    Answer(1, {UseItem{35, 1}});
    ASSERT_TRUE(popup->OkButton->Click());
    // A lowered panel alone does not prove success, since a failed call lowers it too; the stored
    // count shows that the reply was applied.
    ASSERT_TRUE(RunUntil([&] { return !PanelUp() && UserManager::GetUnit(12)->Awakening == 1; }, 20000));
    EXPECT_EQ(UserManager::ItemCheck(200003), 0);
    EXPECT_FALSE(ItemManager::Instance()->dic.contains(35));
    // The new count has to reach the catalog icon, the cell in the organization list and the
    // detail text.
    EXPECT_EQ(hensei->unitIconDic.find(12)->second->AwakeningText->GetText(), "1");
    EXPECT_EQ(UnitCell(12)->AwakeningText->GetText(), "1");
    EXPECT_EQ(hensei->CatalogUnitAwakeningText->GetText(), "1");
    EXPECT_EQ(hensei->SRTicket->GetText(), "0");
    EXPECT_EQ(UserManager::Player->Exp, 40);
    // Rank 1 ends at 100 experience, so 40 leaves 60.
    EXPECT_EQ(home->RankExp->GetText(), "次のレベルまで 60");
    // Without a ticket the popup still opens, but it shows 0 held and its OK button cannot be
    // pressed.
    auto again = Open();
    EXPECT_EQ(again->UnitAwakening->CurrentCountText->GetText(), "0");
    EXPECT_FALSE(again->OkButton->Interactable());
}

// Unit 12's interval as the speed line shows it, two decimals after the seven-digit cut: 3.125 gives 3.13,
// then 3.125 / 1.2 = 2.6041665 gives 2.60; 2.675 (2.67499995) gives 2.68, then 2.2291665 gives 2.23.
TEST_F(Awakening, TheSpeedLineRoundsItsTwoDecimalsHalfAwayFromZero) {
    using J = nlohmann::ordered_json;
    const struct {
        float speed;
        const char *current, *next;
    } cases[] = {{3.125f, "3.13", "2.60"}, {2.675f, "2.68", "2.23"}, {1.5f, "1.50", "1.25"}};
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // Unit 12 takes its interval from row 2, so that row alone changes between the cases.
        LoadRows<ClientUnitBaseStatusData>({
            J{{"UnitBaseStatusID", 1}, {"Attack", 100}, {"Hp", 1000}, {"Speed", 2.0}, {"Recover", 0.3}},
            J{{"UnitBaseStatusID", 2}, {"Attack", 80}, {"Hp", 900}, {"Speed", c.speed}, {"Recover", 0.2}},
            J{{"UnitBaseStatusID", 3}, {"Attack", 60}, {"Hp", 1200}, {"Speed", 2.5}, {"Recover", 0.1}},
            J{{"UnitBaseStatusID", 4}, {"Attack", 90}, {"Hp", 800}, {"Speed", 1.8}, {"Recover", 0.4}},
        });
        Show(0);
        hensei->UnitCatalogAwakening();
        // Lines from earlier rounds stay in the log, so the wait is for one line more than the
        // rounds already done.
        ASSERT_TRUE(RunUntil([&] { return LoggedCount("Reinforce Init") > opened; }));
        ++opened;
        auto popup = plat::FindObjectOfType<HenseiAwakening>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->CurrentEffectNo->GetText(), c.current);
        EXPECT_EQ(popup->NextEffectNo->GetText(), c.next);
        popup->Close();
        // The old popup must be gone before the next round, or the lookup by type could return it
        // with the previous texts.
        ASSERT_TRUE(RunUntil([] { return !plat::FindObjectOfType<HenseiAwakening>(); }));
    }
}

TEST_F(Awakening, TheTenthPlaysTheSecondVoiceWaitsOnTheClockAndTheRankUpComesBeforeTheHeader) {
    Show(9);
    // Three tickets less one leave two, so here the icon stays in the list with a new count.
    UserManager::Items[4]->Count = 3;
    Answer(10, {UseItem{35, 1}}, true, 3, 350);
    std::vector<std::string> seen;
    // This overload takes the serial number and a continuation and needs no popup. The
    // continuation notes the player's rank at the moment it runs, which reveals whether the new
    // rank was stored first.
    hensei->UnitCatalogAwakening(
        12, [&] { seen.push_back("action at rank " + std::to_string(UserManager::Player->Level)); });
    ASSERT_TRUE(RunUntil([&] { return SystemVoice(42) == "Awakening2"; }));
    EXPECT_TRUE(hensei->awakening->IsPlaying());
    EXPECT_EQ(UserManager::ItemCheck(200003), 2);
    EXPECT_EQ(ItemManager::Instance()->dic.at(35)->CountText->GetText(), "2");
    // The second effect starts between 2150 and 2250 ms after the voice was seen. The two steps
    // check both sides of that moment.
    AdvanceGameMs(2150);
    EXPECT_FALSE(hensei->maxLevelUp->IsPlaying());
    AdvanceGameMs(100);
    EXPECT_TRUE(hensei->maxLevelUp->IsPlaying());
    EXPECT_TRUE(PanelUp());
    AdvanceGameMs(900);
    EXPECT_FALSE(plat::FindObjectOfType<PlayerRankUp>());
    plat::Ref<PlayerRankUp> rankUp;
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(rankUp = plat::FindObjectOfType<PlayerRankUp>()); }));
    EXPECT_EQ(rankUp->CurrentLevelText->GetText(), "1");
    EXPECT_EQ(rankUp->AfterLevelText->GetText(), "3");
    // While the rank popup is up, the stored player and the header still hold rank 1, although the
    // popup already names rank 3.
    EXPECT_EQ(UserManager::Player->Level, 1);
    EXPECT_EQ(home->Rank->GetText(), "1");
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"action at rank 3"}));
    EXPECT_EQ(home->Rank->GetText(), "3");
    // Rank 3 ends at 600 experience, so 350 leaves 250.
    EXPECT_EQ(home->RankExp->GetText(), "次のレベルまで 250");
    EXPECT_FALSE(hensei->CatalogUnitAwakeButton->Interactable());
}

TEST_F(Awakening, AFailedCallOrAnOverdrawnStackLowersThePanelAndRunsNoContinuation) {
    Show(0);
    int ran = 0;
    server.On<UnitAwakeningReq>().Reply(-1);
    hensei->UnitCatalogAwakening(12, [&] { ++ran; });
    // The request has to be seen first; otherwise a panel that was not yet raised would pass for
    // one lowered again.
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsOf<UnitAwakeningReq>().empty() && !PanelUp(); }));
    Frame(3);
    // The first entry can be met, while the second asks for five from a stack of one. Entries are
    // handled in order, so the first stays deducted (2 to 1) when the second stops the rest, and
    // the unit keeps awakening 0.
    Answer(1, {UseItem{34, 1}, UseItem{35, 5}});
    hensei->UnitCatalogAwakening(12, [&] { ++ran; });
    ASSERT_TRUE(RunUntil([&] { return server.RequestsOf<UnitAwakeningReq>().size() == 2 && !PanelUp(); }));
    // Gives a late continuation or voice time to show itself before the checks.
    AdvanceGameMs(4000);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(UserManager::GetUnit(12)->Awakening, 0);
    EXPECT_EQ(UserManager::ItemCheck(200002), 1);  // handled before the overdrawn one
    EXPECT_EQ(UserManager::ItemCheck(200003), 1);
    // The first call failed before item handling, so the single mismatch line comes from the
    // second.
    EXPECT_EQ(LoggedCount("Item所持数不一致"), 1);
    EXPECT_EQ(SystemVoice(42), "");
}

}  // namespace
