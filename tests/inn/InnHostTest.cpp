/*
 * Follows the inn's host from her bubble and pose through choosing a buff, checking it and paying
 * for it. A tap opens the selection, EffectSelect opens a check popup, Ok opens a payment popup
 * and Apply sends the purchase, whose answer updates the buff, stones and bubble. The tests enter
 * this chain at different points, with OpenCheck going as far as the check popup and Payment
 * building a payment popup for a pay type directly. Many loop over cases on one fixture, so they
 * set the player's state again and leave the inn before the next case. The last test covers the
 * login bonus on the home page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inn/HouseFukidashi.h"
#include "inn/LoginBonusOlbrin.h"
#include "inn/OlbrinBuffApplyPopup.h"
#include "inn/OlbrinBuffSelectPopup.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "tests/inn/InnScreenFixture.h"

namespace {

class InnHost : public InnScreen {
  protected:
    // The host's tap, then the kind's check popup (3: experience, offer 1).
    plat::Ref<HouseBffSelectCheckPopup> OpenCheck(int no = 3) {
        OpenInn();
        Press(house->GoddessButton);
        auto select = Shown<OlbrinBuffSelectPopup>();
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty reference goes back for the caller to test.
        EXPECT_TRUE(select);
        if (!select) return {};
        Run(select->EffectSelect(no));
        Settle();
        return Shown<HouseBffSelectCheckPopup>();
    }
    // A payment popup of the pay type for offer 1, placed as a template carrying it would be.
    plat::Ref<OlbrinBuffApplyPopup> Payment(int payType) {
        auto check = OpenCheck();
        EXPECT_TRUE(check);
        if (!check) return {};
        // Ok normally stores the chosen offer; this path skips Ok, so the ID is set by hand for
        // Apply to send.
        house->OlbrinBuffSelectBuffID = 1;
        plat::Template withType{
            "Payment", [payType](plat::Ref<plat::GameObject> root) {
                // The types and text fields are filled in while the object is built, because Init,
                // called afterwards, writes the preview into them.
                auto p = root->AddComponent<OlbrinBuffApplyPopup>();
                p->PayType = payType;
                p->BuyType = payType;
                for (auto* field : {&p->BeforeTicket, &p->AfterTicket, &p->CurrentBonus, &p->AfterBonus,
                                    &p->CurrentReal, &p->AfterReal})
                    *field = plat::GameObject::Create("Text", root->GetTransform())->AddComponent<plat::Text>();
            }};
        // The popup is placed under the check popup, so it hangs in the same chain as one opened
        // by a tap.
        auto payment = plat::Instantiate(withType, check->GetTransform())->GetComponent<OlbrinBuffApplyPopup>();
        payment->Init();
        return payment;
    }
    // The order is free stones before and after, then paid stones before and after, matching the
    // rows of the preview table.
    static std::vector<std::string> Preview(const plat::Ref<OlbrinBuffApplyPopup>& p) {
        return {TextOf(p->CurrentBonus), TextOf(p->AfterBonus), TextOf(p->CurrentReal), TextOf(p->AfterReal)};
    }
};

TEST_F(InnHost, TheBubbleShowsTheRunningBuffOrTheFreeUseAndTicketsOrHidesWithNothing) {
    // The last value is the number of uses left, shown below as "残り 3回".
    AnswerBuff(Buff(true, 0, 2, 3));
    OpenInn();
    // The same bubble is read over three visits, so each visit must also undo what the one before
    // it displayed.
    auto bubble = house->fukidashi;
    EXPECT_TRUE(bubble->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(bubble->BuffOnObj->ActiveSelf());
    EXPECT_FALSE(bubble->DefaultObj->ActiveSelf());
    EXPECT_EQ(TextOf(bubble->TitleText), "発動中");
    EXPECT_EQ(TextOf(bubble->BuffNameText), "効果20%");
    EXPECT_EQ(TextOf(bubble->TimeText), "残り 3回");
    // The manager's counter is the bubble's own text object, so whatever is written through one
    // shows in the other.
    EXPECT_EQ(house->_timecount, bubble->TimeText);
    LeaveInn();

    AnswerBuff(Buff(false, 0, 0, 0));
    OpenInn();
    EXPECT_FALSE(bubble->GetGameObject()->ActiveSelf());
    LeaveInn();

    // The server still answers with an unused buff and no free use; the ticket alone brings the
    // bubble back.
    Tickets(1);
    OpenInn();
    EXPECT_TRUE(bubble->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(bubble->DefaultObj->ActiveSelf());
    EXPECT_FALSE(bubble->BuffOnObj->ActiveSelf());
    EXPECT_EQ(TextOf(bubble->RemainText), "今日の残り 0 / 1");
    EXPECT_EQ(TextOf(bubble->TicketCountText), "x 1");
    // The title from the first visit must be cleared, not just hidden along with the buff's part.
    EXPECT_EQ(TextOf(bubble->TitleText), "");
}

TEST_F(InnHost, TheHostSleepsWithNothingToOfferAndShowsARunningBuff) {
    struct Case {
        const char* what;
        bool used;
        int uses, tickets;
        const char* state;
    };
    const Case cases[] = {
        {"a running buff", true, 0, 0, "Buff"},
        {"a free use", false, 1, 0, "Normal"},
        {"a ticket", false, 0, 2, "Normal"},
        {"nothing", false, 0, 0, "Sleep"},
    };
    // The running buff has neither free uses nor tickets here, so its pose cannot come from having
    // something to offer. A free use or a ticket is enough by itself to keep the host awake.
    for (const auto& c : cases) {
        AnswerBuff(Buff(c.used, c.uses, c.used ? 1 : 0, c.used ? 2 : 0));
        Tickets(c.tickets);
        OpenInn();
        EXPECT_TRUE(house->_simpleAnimation->IsPlaying(c.state)) << c.what;
        LeaveInn();
    }
}

TEST_F(InnHost, ATapOnTheHostWhileABuffRunsOpensNothing) {
    AnswerBuff(Buff(true, 0, 1, 2));
    OpenInn();
    // The tap must also leave the blocking panel down, since no popup appears that could lower it
    // later.
    Press(house->GoddessButton);
    EXPECT_FALSE(Shown<OlbrinBuffSelectPopup>());
    EXPECT_FALSE(PanelRaised());
}

// The selection's number is not the buff type: 1, 2, 3 and 4 give types 2, 3, 1 and 4. The double
// keeps the type of the check it was opened from.
TEST_F(InnHost, EachKindOpensItsCheckAndItsDoubleAndCancelClosesOnlyItsOwnPopup) {
    struct Case {
        int no;
        const char* check;
        int buffType;
        const char* doubled;
    };
    const Case cases[] = {
        {1, "Olbrinbuff_BuffCheck_Equipment(Clone)", 2, "Olbrinbuff_BuffCheck_Equipment_Double(Clone)"},
        {2, "Olbrinbuff_BuffCheck_Money(Clone)", 3, "Olbrinbuff_BuffCheck_Money_Double(Clone)"},
        {3, "Olbrinbuff_BuffCheck_EXP(Clone)", 1, "Olbrinbuff_BuffCheck_EXP_Double(Clone)"},
        {4, "Olbrinbuff_BuffCheck_Ticket(Clone)", 4, "Olbrinbuff_BuffCheck_Ticket_Double(Clone)"},
    };
    for (const auto& c : cases) {
        auto check = OpenCheck(c.no);
        ASSERT_TRUE(check) << c.no;
        EXPECT_EQ(check->GetGameObject()->Name(), c.check);
        EXPECT_EQ(check->BuffType, c.buffType) << c.no;
        ASSERT_EQ(house->HousePopupGoList.size(), 1u);
        // The list holds the check popup alone; the selection beneath it is not entered.
        EXPECT_EQ(house->HousePopupGoList[0], check->GetGameObject());
        EXPECT_FALSE(PanelRaised());
        Press(check->GetGameObject(), "Double");
        // The check and its double share a component type, so the double is found by name rather
        // than by type.
        auto doubled = plat::GameObject::Find(c.doubled);
        ASSERT_TRUE(doubled) << c.doubled;
        EXPECT_EQ(doubled->GetComponent<HouseBffSelectCheckPopup>()->BuffType, c.buffType);
        // Cancel on the check must leave the selection open, and a second Cancel closes that. The
        // list must be empty afterwards, or the next kind would not start with a single entry.
        Press(check->GetGameObject(), "Cancel");
        EXPECT_FALSE(plat::GameObject::Find(c.check));
        ASSERT_TRUE(plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone));
        Press(plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone), "Cancel");
        EXPECT_FALSE(plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone));
        EXPECT_TRUE(house->HousePopupGoList.empty());
        LeaveInn();
    }
}

// Free uses come before tickets: with 1 use and 5 tickets the free check opens, and with 0 uses
// the ticket check does. Asking for the double changes which ticket popup opens, and with neither
// means of payment Ok opens nothing.
TEST_F(InnHost, TheNormalBuffIsPaidWithTheFreeUseFirstThenATicketElseNothingOpens) {
    struct Case {
        const char* what;
        int uses, tickets, payType;
        const char* opened;
    };
    const Case cases[] = {
        {"a free use and tickets", 1, 5, 1, "Olbrinbuff_FreeCheck(Clone)"},
        {"tickets only", 0, 5, 1, "Olbrinbuff_TicketCheck(Clone)"},
        {"the double, by ticket", 0, 5, 2, "Olbrinbuff_TicketCheck_Double(Clone)"},
        {"neither", 0, 0, 1, nullptr},
        {"neither, double", 0, 0, 2, nullptr},
    };
    for (const auto& c : cases) {
        AnswerBuff(Buff(false, c.uses, 0, 0));
        Tickets(c.tickets);
        // The state is set both in the server's answer and in the local record, so the two agree
        // whichever one the page reads.
        UserManager::HouseBuff = Buff(false, c.uses, 0, 0);
        auto check = OpenCheck();
        ASSERT_TRUE(check) << c.what;
        Run(check->Ok(c.payType));
        Settle();
        auto payment = Shown<OlbrinBuffApplyPopup>();
        if (c.opened) {
            ASSERT_TRUE(payment) << c.what;
            EXPECT_EQ(payment->GetGameObject()->Name(), c.opened) << c.what;
            // Ok also stores the offer that the payment will later send.
            EXPECT_EQ(house->OlbrinBuffSelectBuffID, 1) << c.what;
        } else {
            EXPECT_FALSE(payment) << c.what;
        }
        // No step in these cases closes the selection, so it is removed by hand before the next
        // visit looks popups up again.
        if (auto select = plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone)) plat::Destroy(select);
        LeaveInn();
    }
}

TEST_F(InnHost, TheStonePreviewSpendsFreeStonesFirstAndMayGoNegative) {
    struct Case {
        int free, paid;
        std::vector<std::string> shown;
    };
    // Pay type 13: 200 + 100 stones.
    const Case cases[] = {
        {120, 500, {"120", "0", "500", "320"}},
        {400, 500, {"400", "100", "500", "500"}},
        {0, 150, {"0", "0", "150", "-150"}},
        {-20, 400, {"0", "0", "400", "100"}},
    };
    for (const auto& c : cases) {
        UserManager::BonusCash = c.free;
        UserManager::RealCash = c.paid;
        auto payment = Payment(13);
        ASSERT_TRUE(payment);
        // With 120 free and 500 paid, the 300 takes all 120 free stones and the other 180 from the
        // paid ones, leaving 320. With 400 free, the paid stones are untouched. A free balance of
        // -20 counts as 0, so the whole 300 comes from the 400 paid stones and leaves 100.
        EXPECT_EQ(Preview(payment), c.shown) << c.free << "/" << c.paid;
        // A payment in stones leaves the ticket text blank.
        EXPECT_EQ(TextOf(payment->BeforeTicket), "") << c.free << "/" << c.paid;
        if (auto select = plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone)) plat::Destroy(select);
        LeaveInn();
    }
}

// For pay type 3, free and paid stones count together: 100 + 99 falls one short of 200, while 100
// + 100 is just enough. For pay type 13, 99 is below the 100 tested and 150 passes.
TEST_F(InnHost, AShortageOpensTheStoneAlertAndSendsNothing) {
    struct Case {
        int payType, free, paid;
        bool sent;
    };
    // PayCost 200, GradeUpCost 100; the double by stones is tested against the upgrade price alone.
    const Case cases[] = {{3, 100, 99, false}, {3, 100, 100, true}, {13, 0, 99, false}, {13, 0, 150, true}};
    HouseBuffUseRes res;
    res.HouseBuff = Buff(true, 0, 1, 3);
    server.On<HouseBuffUseReq>().Reply(0, res);
    for (const auto& c : cases) {
        // The balances are set for each case because a purchase that goes through replaces them
        // with the server's.
        UserManager::BonusCash = c.free;
        UserManager::RealCash = c.paid;
        auto payment = Payment(c.payType);
        ASSERT_TRUE(payment);
        // This call empties the record of requests so far, including those from opening the inn,
        // so the next one shows just what Apply sent.
        Sent();
        Run(payment->Apply());
        Settle();
        const bool sent = !Sent().empty();
        EXPECT_EQ(sent, c.sent) << c.payType << ": " << c.free << "/" << c.paid;
        // Exactly one outcome is allowed: either a request goes out or the alert appears.
        EXPECT_EQ(static_cast<bool>(plat::GameObject::Find("Passive_AlertStone_PopUp(Clone)")), !c.sent);
        EXPECT_FALSE(PanelRaised());
        if (auto select = plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone)) plat::Destroy(select);
        LeaveInn();
    }
}

TEST_F(InnHost, ThePurchaseSendsThePayTypeAndOfferAndAppliesTheServersAnswer) {
    Tickets(5);
    UserManager::HouseBuff = Buff(false, 0, 0, 0);
    AnswerBuff(Buff(false, 0, 0, 0));
    auto check = OpenCheck();
    ASSERT_TRUE(check);
    Run(check->Ok(1));
    Settle();
    auto payment = Shown<OlbrinBuffApplyPopup>();
    ASSERT_TRUE(payment);
    EXPECT_EQ(TextOf(payment->BeforeTicket), "5");
    EXPECT_EQ(TextOf(payment->AfterTicket), "4");
    HouseBuffUseRes res;
    res.HouseBuff = Buff(true, 0, 1, 3);
    // The new balances are unrelated to the price, so finding them later proves that the client
    // takes the server's numbers instead of subtracting by itself.
    res.RealCash = 11;
    res.BonusCash = 22;
    server.On<HouseBuffUseReq>().Reply(0, res);
    Press(payment->GetGameObject(), "Apply");
    const auto sent = server.RequestsOf<HouseBuffUseReq>();
    ASSERT_EQ(sent.size(), 1u);
    // The pay type sent belongs to the ticket popup that opened; it is not the 1 passed to Ok.
    EXPECT_EQ(sent[0]->PayType, 2);
    EXPECT_EQ(sent[0]->HouseBuffID, 1);
    EXPECT_TRUE(UserManager::HouseBuff->IsUsed);
    EXPECT_EQ(UserManager::RealCash, 11);
    EXPECT_EQ(UserManager::BonusCash, 22);
    // The home header shows paid and free stones together, 11 + 22.
    EXPECT_EQ(TextOf(home->Stone), "33");
    // The answer set here gives no ticket count, so the drop from 5 to 4 is made on the client.
    EXPECT_EQ(UserManager::ItemCheck(ConstData::HouseTicketID), 4);
    EXPECT_FALSE(plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone));
    // The bubble follows the new buff at once, without another visit.
    EXPECT_EQ(TextOf(house->fukidashi->TitleText), "発動中");
    // The host keeps its look until the next visit.
    EXPECT_TRUE(house->_simpleAnimation->IsPlaying("Normal"));
    EXPECT_FALSE(PanelRaised());
}

TEST_F(InnHost, ARefusedPurchaseAppliesNothingAndLowersThePanel) {
    for (const int refusal : {-1020, -1021, -1031}) {
        UserManager::RealCash = 500;
        UserManager::BonusCash = 0;
        Tickets(5);
        UserManager::HouseBuff = Buff(false, 1, 0, 0);
        auto payment = Payment(2);
        ASSERT_TRUE(payment);
        HouseBuffUseRes res;
        // The refusal carries a running buff and a balance of 1, so a client that applied the
        // answer despite its code would fail the checks below.
        res.HouseBuff = Buff(true, 0, 1, 3);
        res.RealCash = 1;
        // The reply code is a 16-bit value, and the three codes fit without loss.
        server.On<HouseBuffUseReq>().Reply(static_cast<std::int16_t>(refusal), res);
        Run(payment->Apply());
        Settle();
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "エラー")) << refusal;
        EXPECT_FALSE(UserManager::HouseBuff->IsUsed) << refusal;
        EXPECT_EQ(UserManager::RealCash, 500) << refusal;
        EXPECT_EQ(UserManager::ItemCheck(ConstData::HouseTicketID), 5) << refusal;
        EXPECT_FALSE(PanelRaised()) << refusal;
        // A refusal closes the selection too, so this loop needs no removal by hand between cases.
        EXPECT_FALSE(plat::GameObject::Find(OlbrinBuffApplyPopup::kSelectClone)) << refusal;
        LeaveInn();
    }
}

TEST_F(InnHost, TheLoginBonusButtonStartsTheGameOverFromTheTitle) {
    bool titleLoaded = false;
    // The scene loader only sets a local flag, captured by reference, so the load has to happen
    // before the test ends.
    plat::SceneManager::Register("Title", [&titleLoaded](plat::Scene) { titleLoaded = true; });
    // The flag must be set before the home page opens, because the bonus popup appears during that
    // opening.
    UserManager::IsFirstLogin = true;
    OpenHome();
    auto bonus = Shown<LoginBonusOlbrin>();
    ASSERT_TRUE(bonus);
    Press(bonus->GetGameObject(), "Button");
    // Frames are run after the press so that the scene change can take effect.
    Frame(2);
    EXPECT_TRUE(titleLoaded);
    // The button leads to the title, so no inn may have been opened on the way.
    EXPECT_FALSE(plat::FindObjectOfType<HouseManager>());
}

}  // namespace
