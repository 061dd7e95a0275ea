/*
 * Walks the ticket exchange through its chain of four popups: the entry, the selection, the
 * confirmation and the completion. Each test sets the held ticket counts, opens the chain, changes
 * the amount and, where it goes on to confirm, registers the server's reply before clicking the
 * exchange button. Five tickets of the lower kind buy one of the next, and the stacks in the reply
 * become the held ones. The steps are started without being awaited, so each next popup is found
 * by polling the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "net/PartyUnitRecords.h"
#include "party/TicketExchange.h"
#include "tests/party/PartyScreen.h"

namespace {

class Exchange : public PartyScreen {
  protected:
    // Depends on the order of the items from the base set-up: index 3 is the R stack (200002) and
    // index 4 the SR stack (200003). Call it before opening the popups, which show these counts.
    void Hold(int r, int sr) {
        UserManager::Items[3]->Count = r;
        UserManager::Items[4]->Count = sr;
    }
    template <class T>
    plat::Ref<T> Wait() {
        // Runs frames until a popup of this type exists, then 200 ms more before the test touches
        // it. The result is null if none turned up, so callers assert on it.
        plat::Ref<T> popup;
        RunUntil([&] { return static_cast<bool>(popup = plat::FindObjectOfType<T>()); });
        AdvanceGameMs(200);
        return popup;
    }
    plat::Ref<TicketExchangeSelect> OpenSelect() {
        hensei->TicketExchange();
        auto first = Wait<TicketExchange>();
        if (!first) return {};
        // Started and let go, since the selection popup it brings up is what the test waits for.
        first->SRExchangeView().Forget();
        return Wait<TicketExchangeSelect>();
    }
    bool AnyOfTheFour() const {
        return plat::FindObjectOfType<TicketExchange>() || plat::FindObjectOfType<TicketExchangeSelect>() ||
               plat::FindObjectOfType<TicketExchangeConfirm>() || plat::FindObjectOfType<TicketExchangeComplete>();
    }
    static std::shared_ptr<ItemData> Stack(std::int64_t sn, int id, int count) {
        return std::make_shared<ItemData>(ItemData{sn, id, count, 3});
    }
    bool PanelUp() const { return home->Panel->Enabled(); }
};

TEST_F(Exchange, TwelveRTicketsMakeTwoSRTicketsAndTheCompletionClosesTheWholeChain) {
    Hold(12, 1);
    auto select = OpenSelect();
    ASSERT_TRUE(select);
    EXPECT_EQ(select->CurrentBaseTicketNo->GetText(), "12");
    EXPECT_EQ(select->NextRareTicketNo->GetText(), "1");
    // Each step takes 5 R tickets: 12 to 7 to 2. The third finds 2, fewer than 5, and changes
    // nothing, so SR goes from 1 to 3.
    select->CountUp();
    select->CountUp();
    select->CountUp();
    EXPECT_EQ(select->NextBaseTicketNo->GetText(), "2");
    EXPECT_EQ(select->NextRareTicketNo->GetText(), "3");
    EXPECT_EQ(select->ChangeCountNo->GetText(), "2");
    EXPECT_TRUE(select->ExchangeButton->Interactable());
    select->Exchange().Forget();
    auto confirm = Wait<TicketExchangeConfirm>();
    ASSERT_TRUE(confirm);
    // The confirmation shows the amounts exchanged, 2 × 5 = 10 given and 2 gained, not the
    // remaining totals.
    EXPECT_EQ(confirm->BaseCountText->GetText(), "10");
    EXPECT_EQ(confirm->RareCountText->GetText(), "2");
    TicketExchangeRes res;
    // The reply carries whole stacks with their new totals: 12 - 10 = 2 and 1 + 2 = 3.
    res.BaseItemData = Stack(34, 200002, 2);
    res.ExchangeItemData = Stack(35, 200003, 3);
    server.On<TicketExchangeReq>().Reply(0, res);
    ASSERT_TRUE(confirm->ExchangeBtn->Click());
    auto complete = Wait<TicketExchangeComplete>();
    ASSERT_TRUE(complete);
    const auto sent = server.RequestsOf<TicketExchangeReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Type, 1);
    EXPECT_EQ(sent[0]->Count, 2);
    EXPECT_EQ(hensei->RTicket->GetText(), "2");
    EXPECT_EQ(hensei->SRTicket->GetText(), "3");
    EXPECT_FALSE(PanelUp());
    complete->Close();
    // Closing the last popup has to take the three beneath it along.
    AdvanceGameMs(300);
    EXPECT_FALSE(AnyOfTheFour());
}

TEST_F(Exchange, FourLowerTicketsMakeNoneAndCountingDownTurnsTheButtonOff) {
    Hold(4, 0);
    auto select = OpenSelect();
    ASSERT_TRUE(select);
    select->CountUp();
    EXPECT_EQ(select->changeCount, 0);
    EXPECT_EQ(select->ChangeCountNo->GetText(), "0");
    // Raised by hand to exactly one step's worth: up leaves 0, down gives the 5 back, and at a
    // count of 0 the button is off.
    select->currentBaseTicket = 5;
    select->CountUp();
    select->CountDown();
    EXPECT_EQ(select->NextBaseTicketNo->GetText(), "5");
    EXPECT_FALSE(select->ExchangeButton->Interactable());
}

TEST_F(Exchange, AFailedExchangeLowersPanelAndOverlayAndAppliesNothing) {
    Hold(10, 1);
    auto select = OpenSelect();
    ASSERT_TRUE(select);
    select->CountUp();
    select->Exchange().Forget();
    auto confirm = Wait<TicketExchangeConfirm>();
    ASSERT_TRUE(confirm);
    server.On<TicketExchangeReq>().Reply(-5);
    ASSERT_TRUE(confirm->ExchangeBtn->Click());
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsOf<TicketExchangeReq>().empty(); }));
    // Leaves time for a completion popup or a late update to appear, so the checks below mean that
    // none came.
    AdvanceGameMs(1500);
    EXPECT_FALSE(PanelUp());
    EXPECT_FALSE(connecting->IsShown());
    EXPECT_EQ(UserManager::ItemCheck(200002), 10);
    EXPECT_FALSE(plat::FindObjectOfType<TicketExchangeComplete>());
    // The confirmation stays open after a failure, and the ten tickets are still held.
    EXPECT_TRUE(plat::FindObjectOfType<TicketExchangeConfirm>());
    EXPECT_EQ(LoggedCount("TicketExchange Exception"), 1);
}

TEST_F(Exchange, AReturnedStackThePlayerHeldNoneOfIsAppended) {
    Hold(2, 5);
    hensei->TicketExchange();
    auto first = Wait<TicketExchange>();
    ASSERT_TRUE(first);
    first->SSRExchangeView().Forget();
    auto select = Wait<TicketExchangeSelect>();
    ASSERT_TRUE(select);
    // With no SSR stack held the count reads as 0.
    EXPECT_EQ(select->CurrentRareTicketNo->GetText(), "0");
    // All 5 SR tickets go into one SSR ticket, hence the reply with 0 left and 1 gained.
    select->CountUp();
    select->Exchange().Forget();
    auto confirm = Wait<TicketExchangeConfirm>();
    ASSERT_TRUE(confirm);
    TicketExchangeRes res;
    res.BaseItemData = Stack(35, 200003, 0);
    // No held stack matches 36, so applying the reply has to add one instead of updating.
    res.ExchangeItemData = Stack(36, 200004, 1);
    server.On<TicketExchangeReq>().Reply(0, res);
    ASSERT_TRUE(confirm->ExchangeBtn->Click());
    ASSERT_TRUE(Wait<TicketExchangeComplete>());
    EXPECT_EQ(server.RequestsOf<TicketExchangeReq>()[0]->Type, 2);
    EXPECT_EQ(UserManager::ItemCheck(200004), 1);
    EXPECT_EQ(UserManager::ItemCheck(200003), 0);
    EXPECT_EQ(hensei->SSRTicket->GetText(), "1");
}

}  // namespace
