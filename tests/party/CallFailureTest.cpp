/*
 * Puts two server calls of the organization screen, renaming a party and exchanging tickets,
 * through a shared table of call failures. For both it supplies the steps that open the screen and
 * press the button, a good reply, and the states that count as success and as failure. A failure
 * has to leave the popup open, its button pressable and the player's data unchanged. A last set of
 * checks, common to both calls, looks for a panel or overlay left up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/UserManager.h"
#include "net/PartyUnitRecords.h"
#include "party/PartyChangeNamePopUp.h"
#include "party/TicketExchange.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "tests/party/PartyScreen.h"
#include "tests/support/game/CallFailureTable.h"

namespace {

class PartyCallFailures : public PartyScreen {
  protected:
    void BeforeOpen() override {
        // An event system that is already current is kept; a default one is created just when
        // there is none.
        if (!plat::EventSystem::Current()) plat::EventSystem::CreateDefault();
    }

    // Looks the popup up afresh at each call, so a closed one reads as empty. The success check
    // relies on that.
    plat::Ref<PartyChangeNamePopUp> Rename() const { return plat::FindObjectOfType<PartyChangeNamePopUp>(); }
    // The rename popup over the party page, the new name typed.
    void OpenRename() {
        Await(ui->Party(UIManager::QuestType::None));
        ASSERT_TRUE(Click(hensei->_ChangeNameButton));
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Rename()); }));
        Frame(30);
        // The field is emptied first so that the typed name stands alone; the success check
        // compares the whole name.
        Rename()->T1->SetText("");
        Frame();
        ASSERT_TRUE(Type(Rename()->T1, "あおい"));
    }

    plat::Ref<TicketExchangeConfirm> Confirm() const { return plat::FindObjectOfType<TicketExchangeConfirm>(); }
    // Ten R tickets to be made into one SR ticket, the confirmation open.
    void OpenExchange() {
        // Sets both counts at each opening, so the exchange starts from 10 and 1 whatever an
        // earlier one left.
        UserManager::Items[3]->Count = 10;
        UserManager::Items[4]->Count = 1;
        hensei->TicketExchange();
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(plat::FindObjectOfType<TicketExchange>()); }));
        AdvanceGameMs(200);
        // The task is started without being awaited; the wait for the selection popup below tells
        // when to go on.
        plat::FindObjectOfType<TicketExchange>()->SRExchangeView().Forget();
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(plat::FindObjectOfType<TicketExchangeSelect>()); }));
        AdvanceGameMs(200);
        auto select = plat::FindObjectOfType<TicketExchangeSelect>();
        select->CountUp();
        select->Exchange().Forget();
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Confirm()); }));
        AdvanceGameMs(200);
    }
    static std::shared_ptr<ItemData> Stack(std::int64_t sn, int id, int count) {
        return std::make_shared<ItemData>(ItemData{sn, id, count, 3});
    }
};

TEST_F(PartyCallFailures, EveryFailedCallEndsOnItsScreensFailurePathAndTheScreenWorksAfter) {
    // Copied before a rename is tried, so the failure check can compare with the old name.
    const auto before = UserManager::CurrentParty()->Name;
    // An entry holds, in order, its label, the opening step, the script of its request, the good
    // reply, the press, the success check and the failure check.
    const std::vector<CallSite> sites = {
        {"the party's name (PartyNameChange)", [&] { OpenRename(); },
         [&]() -> GameTestServer::Script& { return server.On<PartyNameChangeReq>(); },
         [&] { server.On<PartyNameChangeReq>().Reply(0, PartyNameChangeRes{}); },
         [&] {
             ASSERT_TRUE(Click(Rename()->OKButton));
             SettleCalls(*this);
         },
         [&] { return UserManager::CurrentParty()->Name == "あおい" && !Rename(); },
         [&] { return Rename() && Rename()->OKButton->Interactable() && UserManager::CurrentParty()->Name == before; }},
        {"a ticket exchange (TicketExchange)", [&] { OpenExchange(); },
         [&]() -> GameTestServer::Script& { return server.On<TicketExchangeReq>(); },
         [&] {
             // The reply carries the resulting stacks, not the differences: 10 - 10 = 0 of item
             // 200002 and 1 + 1 = 2 of item 200003.
             TicketExchangeRes res;
             res.BaseItemData = Stack(34, 200002, 0);
             res.ExchangeItemData = Stack(35, 200003, 2);
             server.On<TicketExchangeReq>().Reply(0, res);
         },
         [&] {
             ASSERT_TRUE(Confirm()->ExchangeBtn->Click());
             SettleCalls(*this);
         },
         [&] {
             return static_cast<bool>(plat::FindObjectOfType<TicketExchangeComplete>()) &&
                    UserManager::ItemCheck(200003) == 2;
         },
         [&] {
             // On failure neither count may move: still 10 and 1, with the confirmation ready for
             // another press.
             return Confirm() && Confirm()->ExchangeBtn->Interactable() && UserManager::ItemCheck(200002) == 10 &&
                    UserManager::ItemCheck(200003) == 1;
         }},
    };
    RunCallFailureTable(sites, Log(), [&] {
        EXPECT_FALSE(home->Panel->Enabled()) << "the blocking panel stays up";
        EXPECT_FALSE(loading->GetGameObject()->ActiveSelf()) << "the loading overlay stays up";
        EXPECT_FALSE(connecting->IsShown()) << "the connecting overlay stays up";
    });
}

}  // namespace
