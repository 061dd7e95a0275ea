/*
 * Tests the inn page's second set of host-buff popups, the speech bubble they lead to and the room
 * widget. A purchase runs from the selection through the checked toggle and Ok to the
 * confirmation, whose "Fix" button sends the request; the answer then updates the buff, the stones
 * and the bubble. The page carries the chosen kind in _buffTypeNo between these steps. The tests
 * start the page's popup routines directly and find the copies by name under the page, so a copy
 * has to be gone before the next one is looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ClientHouseData.h"
#include "data/player/HouseData.h"
#include "foundation/AssetLoader.h"
#include "inn/HouseDetail.h"
#include "inn/HouseFukidashi.h"
#include "inn/OlbrinBuffConfirmPopup.h"
#include "inn/OlbrinBuffSelectPopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Toggle.h"
#include "tests/inn/InnScreenFixture.h"

namespace {

class InnSecondRoad : public InnScreen {
  protected:
    void TearDown() override {
        // The room table is loaded by this file's last test and the base class does not unload it,
        // so it is dropped here to keep it out of later tests.
        ClientHouseData::Unload();
        InnScreen::TearDown();
    }
    plat::Ref<plat::GameObject> Under(std::string_view name) const {
        const auto found = house->_transform->Find(std::string(name));
        // A missing object gives an empty reference instead of a failure, so tests can also use
        // this to check that a popup is gone.
        return found ? found->GetGameObject() : plat::Ref<plat::GameObject>();
    }
    static plat::Ref<plat::Transform> PanelOf(const plat::Ref<plat::GameObject>& popup) {
        // Goes by position: the panel has to stay the second child of the popup's root.
        return popup->GetTransform()->GetChild(1);
    }
    // The second selection with the toggle of kind no on, then its Ok: the kind's confirmation.
    plat::Ref<OlbrinBuffConfirmPopup> Confirm(int no) {
        Run(house->OlbrinBuffSelectPopup());
        auto select = Under("OlbrinBuffSelectPopup(Clone)");
        EXPECT_TRUE(select);
        // ASSERT cannot be used in a function that returns a value, so a missing popup is reported
        // by the EXPECT above and ends here with an empty reference.
        if (!select) return {};
        auto popup = select->GetComponent<OlbrinBuffSelectPopup>();
        const plat::Ref<plat::Toggle> toggles[] = {popup->Toggle1, popup->Toggle2, popup->Toggle3, popup->Toggle4};
        // Kinds count from 1 and the array from 0, so no has to lie between 1 and 4.
        toggles[no - 1]->SetIsOn(true);
        Run(popup->Ok());
        Settle();
        return Shown<OlbrinBuffConfirmPopup>();
    }
    static std::string KindShown(const plat::Ref<OlbrinBuffConfirmPopup>& confirm) {
        return PanelOf(confirm->GetGameObject())->GetChild(1)->GetGameObject()->GetComponent<plat::Text>()->GetText();
    }
    static HouseBuffUseRes Bought(int buffID, int real, int bonus) {
        HouseBuffUseRes res;
        // A buff in use, with no free use left and 3 remaining. The cash values are the totals
        // after the purchase, not the price.
        res.HouseBuff = Buff(true, 0, buffID, 3);
        res.RealCash = real;
        res.BonusCash = bonus;
        return res;
    }
};

TEST_F(InnSecondRoad, TheSelectionOpensTheCheckedKindsConfirmationAndItsPurchaseAppliesTheServersAnswer) {
    OpenInn();
    Run(house->OlbrinBuffSelectPopup());
    const auto select = Under("OlbrinBuffSelectPopup(Clone)");
    ASSERT_TRUE(select);
    EXPECT_FLOAT_EQ(PanelOf(select)->LocalScale().x, 0.7f);
    EXPECT_FALSE(PanelRaised());
    // No kind checked: nothing opens.
    Run(select->GetComponent<OlbrinBuffSelectPopup>()->Ok());
    EXPECT_FALSE(Shown<OlbrinBuffConfirmPopup>());
    // Confirm() looks its popup up by this same name, so the old copy has to be gone before it
    // opens another.
    plat::Destroy(select);
    Settle();

    const char* kinds[] = {"装備DropUP", "経験値UP", "マネーUP", "ガチャチケットUP"};
    for (int no = 1; no <= 4; ++no) {
        auto confirm = Confirm(no);
        ASSERT_TRUE(confirm) << no;
        EXPECT_EQ(confirm->_bufID, no);
        EXPECT_EQ(house->_buffTypeNo, no);
        EXPECT_EQ(KindShown(confirm), kinds[no - 1]);
        EXPECT_FALSE(PanelRaised());
        confirm->Cancel();
        // The selection is cleared away by the test, so that the next pass cannot pick up this
        // copy with its toggle already on.
        plat::Destroy(Under("OlbrinBuffSelectPopup(Clone)"));
        Settle();
    }

    UserManager::RealCash = 500;
    UserManager::BonusCash = 40;
    auto confirm = Confirm(2);
    ASSERT_TRUE(confirm);
    // The totals fit no price in the offer table: 500 and 40 become 480 and 40. The 520 checked
    // below therefore has to come from the answer and not from a subtraction on the client.
    server.On<HouseBuffUseReq>().Reply(0, Bought(2, 480, 40));
    Press(PanelOf(confirm->GetGameObject())->Find("Fix")->GetGameObject()->GetComponent<plat::Button>());
    const auto sent = server.RequestsOf<HouseBuffUseReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->PayType, 0) << "nothing sets the road's pay type";
    EXPECT_EQ(sent[0]->HouseBuffID, 2);
    EXPECT_TRUE(house->_buffTrigger);
    EXPECT_TRUE(UserManager::HouseBuff->IsUsed);
    EXPECT_EQ(UserManager::RealCash, 480);
    EXPECT_EQ(TextOf(home->Stone), "520");
    EXPECT_FALSE(Under("OlbrinBuffSelectPopup(Clone)"));
    EXPECT_FALSE(Shown<OlbrinBuffConfirmPopup>());
    EXPECT_EQ(TextOf(house->fukidashi->TitleText), "発動中");
    // Offer 2 has the value 20, which fills the placeholder of its text.
    EXPECT_EQ(TextOf(house->fukidashi->BuffNameText), "効果20%");
}

// The premium choice asks for the double offer (id + 10). The stones are the server's to count: a refusal
// leaves them and the bubble as they were, an acceptance brings the server's totals, and nothing is taken
// off beforehand from an offer row that this road never has.
TEST_F(InnSecondRoad, APremiumPurchaseAsksForTheDoubleOfferAndTakesTheStonesOnlyFromTheAnswer) {
    OpenInn();
    UserManager::RealCash = 500;
    UserManager::BonusCash = 0;
    auto confirm = Confirm(3);
    ASSERT_TRUE(confirm);
    const auto panel = PanelOf(confirm->GetGameObject());
    Press(panel->Find("PremiumButton")->GetGameObject()->GetComponent<plat::Button>());
    EXPECT_TRUE(confirm->_premiumCash);
    // Kind 3 plus 10; the press changes the page's choice, and the request below carries the same
    // number.
    EXPECT_EQ(house->_buffTypeNo, 13);
    EXPECT_FALSE(panel->GetChild(7)->GetGameObject()->ActiveSelf());

    // The refusal brings a body with totals of 1 and 1. If the client read it in spite of the
    // error code, RealCash would become 1 instead of staying 500.
    server.On<HouseBuffUseReq>().Reply(-1031, Bought(13, 1, 1));
    Press(panel->Find("Fix")->GetGameObject()->GetComponent<plat::Button>());
    ASSERT_EQ(server.RequestsOf<HouseBuffUseReq>().size(), 1u);
    EXPECT_EQ(server.RequestsOf<HouseBuffUseReq>()[0]->HouseBuffID, 13);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "エラー"));
    EXPECT_EQ(UserManager::RealCash, 500);
    EXPECT_FALSE(UserManager::HouseBuff->IsUsed);
    EXPECT_EQ(TextOf(house->fukidashi->TitleText), "");
    EXPECT_TRUE(house->fukidashi->DefaultObj->ActiveSelf());
    EXPECT_FALSE(house->fukidashi->BuffOnObj->ActiveSelf());
    EXPECT_TRUE(house->ff->Interactable());
    // The confirmation has to survive the refusal, because the second try presses "Fix" on the
    // same panel.
    ASSERT_TRUE(Shown<OlbrinBuffConfirmPopup>());

    server.On<HouseBuffUseReq>().Reply(0, Bought(13, 200, 0));
    Press(panel->Find("Fix")->GetGameObject()->GetComponent<plat::Button>());
    // RequestsOf() does not reset between calls, so the refused request is still counted along
    // with the accepted one.
    EXPECT_EQ(server.RequestsOf<HouseBuffUseReq>().size(), 2u);
    EXPECT_EQ(UserManager::RealCash, 200);
    EXPECT_EQ(TextOf(home->Stone), "200");
    EXPECT_TRUE(UserManager::HouseBuff->IsUsed);
    EXPECT_FALSE(Shown<OlbrinBuffConfirmPopup>());
}

TEST_F(InnSecondRoad, TheBubbleIsWrittenASecondWayAndThePremiumPopupOpensUnderThePage) {
    OpenInn();
    // The buff is replaced after the page has opened, so the new texts come from the
    // Goddess_SpeechBox call alone. Offer 1 has the value 10, and the remaining count of 3 goes to
    // _timecount.
    UserManager::HouseBuff = Buff(true, 0, 1, 3);
    house->Goddess_SpeechBox();
    EXPECT_EQ(TextOf(house->fukidashi->TitleText), "発動中");
    EXPECT_EQ(TextOf(house->fukidashi->BuffNameText), "効果10%");
    EXPECT_EQ(TextOf(house->_timecount), "残り 3回");

    // Ticket count and buff state are both in place before the bubble is rewritten; it reads the 2
    // tickets and the single free use from them.
    Tickets(2);
    UserManager::HouseBuff = Buff(false, 1, 0, 0);
    house->Goddess_SpeechBox();
    EXPECT_EQ(TextOf(house->fukidashi->TitleText), "Olbrin加護");
    EXPECT_EQ(TextOf(house->fukidashi->RemainText), "今日の残り 1 / 1");
    EXPECT_EQ(TextOf(house->fukidashi->TicketCountText), "x 2");

    // The page's trigger and kind can also be set directly, with no popup involved.
    house->BuffTrigger(true);
    house->BuffTypeNo(4);
    EXPECT_TRUE(house->_buffTrigger);
    EXPECT_EQ(house->_buffTypeNo, 4);

    Run(house->OlbrinBuffPremiumPopup(2));
    EXPECT_FALSE(PanelRaised());
    const auto premium = Under("OlbrinBuffPremiumPopup(Clone)");
    ASSERT_TRUE(premium);
    // The scale is read after the page has settled, while the selection's is read straight after
    // its routine has run.
    Settle();
    EXPECT_FLOAT_EQ(PanelOf(premium)->LocalScale().x, 0.7f);
}

// Rooms 1 to 3 of the sample room table, five levels each.
TEST_F(InnSecondRoad, TheRoomWidgetShowsItsRoomByStateAndFollowsItsToggle) {
    LoadRows<ClientHouseData>({{{"HouseID", 1}, {"MaxLevel", 5}, {"ToggleSprite", "HouseToggle_1"}},
                               {{"HouseID", 2}, {"MaxLevel", 5}, {"ToggleSprite", "HouseToggle_2"}},
                               {{"HouseID", 3}, {"MaxLevel", 5}, {"ToggleSprite", "HouseToggle_3"}}});
    OpenInn();
    auto loader = AssetLoader::Instance();
    // Each call makes a separate widget under the page and waits until it is loaded. Init is left
    // to the caller, so the toggle can be set before it.
    const auto place = [&] {
        return Await(loader->LoadInstantiate<HouseDetail>(std::string(HouseDetail::kTemplate), house->_transform));
    };
    const auto open = place(), closed = place(), top = place();
    // Switched on before its watch starts: the first value is not taken as a change.
    open->toggle->SetGroup(house->TGroup);
    open->toggle->SetIsOn(true);
    // Room id, level and open state. Room 1 is open at level 2 of 5, room 2 is closed, and room 3
    // is open at its top level, the one case here that shows the notice.
    Await(open->Init(HouseData{1, 2, true}));
    Await(closed->Init(HouseData{2, 0, false}));
    Await(top->Init(HouseData{3, 5, true}));
    // Lets the toggle watches deliver their first value before anything is checked.
    Frame();
    const plat::Color white{1, 1, 1, 1}, grey{0.52f, 0.52f, 0.52f, 1};

    EXPECT_EQ(SpriteOf(open->House), "HouseToggle_1");
    EXPECT_EQ(SpriteOf(open->Notice), "MyHouse_RenovationDone");
    EXPECT_EQ(SpriteOf(open->Select), "House_SelectText");
    EXPECT_EQ(SpriteOf(open->Unit), "Kelvoda1");
    EXPECT_EQ(open->HouseMask->GetSprite(), house->CardBoardMaskSprite);
    EXPECT_EQ(open->toggle->Group(), house->TGroup);
    // The select mark follows the state the toggle starts in, while the unit picture below waits
    // for a real change.
    EXPECT_TRUE(open->Select->Enabled());
    EXPECT_FALSE(open->Unit->Enabled()) << "the first value is ignored";
    EXPECT_FALSE(open->Notice->Enabled());
    EXPECT_EQ(open->House->GetColor(), white);

    EXPECT_FALSE(closed->toggle->Interactable());
    EXPECT_EQ(closed->House->GetColor(), grey);
    EXPECT_FALSE(closed->Select->Enabled());
    EXPECT_FALSE(closed->Notice->Enabled());

    EXPECT_TRUE(top->Notice->Enabled());
    EXPECT_FALSE(top->Select->Enabled());

    // Another room of the group on: this one goes off, then back on.
    top->toggle->SetIsOn(true);
    // The group switches the first room off, and the widgets show it once a frame has passed.
    Frame();
    EXPECT_FALSE(open->toggle->IsOn());
    EXPECT_FALSE(open->Select->Enabled());
    EXPECT_FALSE(open->Unit->Enabled());
    EXPECT_TRUE(top->Select->Enabled());
    EXPECT_TRUE(top->Unit->Enabled());
    open->toggle->SetIsOn(true);
    Frame();
    EXPECT_TRUE(open->Select->Enabled());
    // Off and on again is a change, so the picture that stayed hidden at the start now appears.
    EXPECT_TRUE(open->Unit->Enabled());
    EXPECT_EQ(open->House->GetColor(), white);
    EXPECT_FALSE(top->Unit->Enabled());

    const auto unknown = place();
    // An id without a row in the room table has to end in a logged error, with Init still running
    // to its end.
    Await(unknown->Init(HouseData{9, 1, true}));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "room 9 is not in the room table"));
}

}  // namespace
