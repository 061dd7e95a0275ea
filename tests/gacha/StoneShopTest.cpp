/*
 * Tests what the stone shop shows and how it asks for the player's birth date. The BirthDate
 * fixture makes the server say that the date is unknown, so that the shop raises its question; the
 * StoneShop tests mostly start with a known date. An entered date passes through parsing, a range
 * check and a confirmation popup before it is sent, and after that the store and the shop are
 * built again. The remaining tests cover the rows, the legal pages, the stone alert and a missing
 * product list.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/AssetLoader.h"
#include "gacha/StoneAgeCheckPopup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/gacha/StoneShopFixture.h"

namespace {

class BirthDate : public StoneShop {
  protected:
    // The base SetUp scripts a known birth date, so this answer has to come after it to take its
    // place.
    void SetUp() override {
        StoneShop::SetUp();
        Products(false);
    }
    // Types both fields and presses OK. The question has to be open and its OK button enabled, or
    // the press fails the test.
    void Enter(const std::string& year, const std::string& month) {
        auto popup = AgePopup();
        ASSERT_TRUE(popup);
        popup->YearText->SetText(year);
        popup->MonthText->SetText(month);
        Press(popup->Ok);
    }
    // The confirmation is a child of the question, not of the shop page. Its name differs from the
    // question's by one character: AgePopUp against AgePopUp2.
    plat::Ref<plat::GameObject> Confirmation() const {
        auto found = AgePopup()->GetTransform()->Find("AgePopUp(Clone)");
        return found ? found->GetGameObject() : plat::Ref<plat::GameObject>();
    }
    // The buttons sit under the confirmation's second child: index 0 sends the date and index 1
    // goes back. The same parent holds the year text at 5 and the month text at 8.
    plat::Ref<plat::Button> ConfirmationButton(int index) const {
        return Confirmation()
            ->GetTransform()
            ->GetChild(1)
            ->GetChild(index)
            ->GetGameObject()
            ->GetComponent<plat::Button>();
    }
};

TEST_F(BirthDate, IsAskedOverTheShopWhoseRowsAreBuiltUnderneath) {
    OpenShop();
    ASSERT_TRUE(AgePopup());
    // The question does not hold up the page: both product rows and the balances are already there
    // while it is open.
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(shop->RealCash->GetText(), "30");
    EXPECT_EQ(shop->BonusCash->GetText(), "20");
}

TEST_F(BirthDate, AcceptsDatesInRangeAlertsOutsideAndOnlyReEnablesOkForNonNumbers) {
    OpenShop();
    enum Outcome { Confirm, Alert, Nothing };
    // The limits are tried from both sides: years 1900 and 2020 pass while 1899 and 2021 alert,
    // and months 1 and 12 pass while 0 and 13 alert. Text that does not parse, such as "19a0",
    // opens neither popup.
    struct Case {
        const char* year;
        const char* month;
        Outcome outcome;
    } cases[] = {
        {"1900", "1", Confirm}, {"2020", "12", Confirm}, {" 1990", "+5", Confirm}, {"1899", "6", Alert},
        {"2021", "6", Alert},   {"1990", "0", Alert},    {"1990", "13", Alert},    {"19a0", "5", Nothing},
        {"  ", "5", Nothing},   {"1990", "", Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month);
        Enter(c.year, c.month);
        auto popup = AgePopup();
        // Fetched anew in each pass, because the question has to survive whatever the case before
        // it led to.
        ASSERT_TRUE(popup);
        auto alert = popup->GetTransform()->Find("AgeAlertPopUp(Clone)");
        switch (c.outcome) {
            case Confirm:
                ASSERT_TRUE(Confirmation());
                // OK stays locked while the confirmation is open. Going back unlocks it, and the
                // next case's Enter() relies on that.
                EXPECT_FALSE(popup->Ok->Interactable());
                // The confirmation shows the parsed number, not the typed text: " 1990" appears as
                // "1990" and "+5" as "5".
                EXPECT_EQ(Confirmation()
                              ->GetTransform()
                              ->GetChild(1)
                              ->GetChild(5)
                              ->GetGameObject()
                              ->GetComponent<plat::Text>()
                              ->GetText(),
                          std::to_string(*StoneAgeCheckPopup::ParseInt(c.year)));
                EXPECT_EQ(Confirmation()
                              ->GetTransform()
                              ->GetChild(1)
                              ->GetChild(8)
                              ->GetGameObject()
                              ->GetComponent<plat::Text>()
                              ->GetText(),
                          std::to_string(*StoneAgeCheckPopup::ParseInt(c.month)));
                Press(ConfirmationButton(1));  // back
                EXPECT_FALSE(Confirmation());
                EXPECT_TRUE(popup->Ok->Interactable());
                break;
            case Alert:
                ASSERT_TRUE(alert);
                EXPECT_TRUE(popup->Ok->Interactable());
                // The alert is removed by hand and given a frame to go, or the next case would
                // find it and take it for its own.
                plat::Destroy(alert->GetGameObject());
                Frame();
                break;
            case Nothing:
                EXPECT_FALSE(alert);
                EXPECT_FALSE(Confirmation());
                EXPECT_TRUE(popup->Ok->Interactable());
                break;
        }
    }
    // None of the ten cases sends anything, since going back and the alerts both end before the
    // request.
    EXPECT_TRUE(server.RequestsOf<BirthUpReq>().empty());
}

TEST_F(BirthDate, ConfirmedIsSentThenTheStoreAndShopAreBuiltAgainWithoutASecondAsk) {
    OpenShop();
    // Counted after opening, because the home start and the shop have already fetched the list by
    // then.
    const auto listsBefore = ProductListCalls();
    Enter("1991", "7");
    // Has to precede the press: the lists fetched after sending must report the date as known, or
    // the rebuilt shop would ask again.
    Products(true);
    Press(ConfirmationButton(0));
    // The question closes once the date has been sent and handled, so its absence marks the end of
    // the chain.
    ASSERT_TRUE(RunUntil([&] { return !AgePopup(); }));
    const auto sent = server.RequestsOf<BirthUpReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Year, 1991);
    EXPECT_EQ(sent[0]->Month, 7);
    // The store's products registered again, then the shop rebuilt.
    EXPECT_EQ(ProductListCalls(), listsBefore + 2);
    Settle();
    EXPECT_FALSE(AgePopup());
    EXPECT_EQ(Rows(), 2);
    EXPECT_FALSE(PanelRaised());
}

TEST_F(BirthDate, CancelGoesBackToTheHomeMenuAndAsksAgainNextVisit) {
    OpenShop();
    Press(AgePopup()->Cancel);
    EXPECT_FALSE(AgePopup());
    EXPECT_EQ(Page(), UIManager::kHomeFooterButton);
    EXPECT_FALSE(PanelRaised());
    // Nothing was sent on cancel, so the server still reports the date as unknown and the second
    // visit asks again.
    Run(ui->StoneBuy());
    Settle();
    EXPECT_TRUE(AgePopup());
}

// ParseInt is static and needs no scene, hence the plain TEST. A sign without digits, a space
// between digits and a value beyond the int range all give nullopt instead of a partial or wrapped
// number.
TEST(BirthDateText, ParsesAsWrittenWithSpaceAroundAndOneSign) {
    EXPECT_EQ(StoneAgeCheckPopup::ParseInt(" 1990 "), 1990);
    EXPECT_EQ(StoneAgeCheckPopup::ParseInt("+5"), 5);
    EXPECT_EQ(StoneAgeCheckPopup::ParseInt("-3"), -3);
    EXPECT_EQ(StoneAgeCheckPopup::ParseInt("19a0"), std::nullopt);
    EXPECT_EQ(StoneAgeCheckPopup::ParseInt("+"), std::nullopt);
    EXPECT_EQ(StoneAgeCheckPopup::ParseInt("1 990"), std::nullopt);
    EXPECT_EQ(StoneAgeCheckPopup::ParseInt("99999999999"), std::nullopt);
}

TEST_F(StoneShop, ShowsOneRowPerProductAndNoAgeAskOnceTheDateIsKnown) {
    OpenShop();
    EXPECT_FALSE(UnderPage("AgePopUp2(Clone)"));
    ASSERT_EQ(Rows(), 2);
    // Reads a label by its name within a row, so the check does not depend on the order of the
    // row's children.
    auto text = [&](int row, const char* name) {
        return shop->_Content->GetChild(row)->Find(name)->GetGameObject()->GetComponent<plat::Text>()->GetText();
    };
    EXPECT_EQ(text(0, "RealCash"), "100");
    EXPECT_EQ(text(0, "BonusCash"), "20");
    EXPECT_EQ(text(0, "Price"), "120");
    EXPECT_EQ(text(1, "Price"), "610");
    Run(shop->Init());
    EXPECT_EQ(Rows(), 2);  // rebuilt, not added to
}

TEST_F(StoneShop, TheLegalButtonsOpenTheCrossedPagesUnderTheShop) {
    OpenShop();
    Press(shop->ActOnSettlementButton);
    EXPECT_TRUE(UnderPage("Specific_commerce_PopUp(Clone)"));
    EXPECT_FALSE(UnderPage("Act_on_settlement_PopUp(Clone)"));
    Press(shop->SpecificCommerceButton);
    EXPECT_TRUE(UnderPage("Act_on_settlement_PopUp(Clone)"));
    // A rebuild binds the same handlers once more, not twice.
    Run(shop->Init());
    Press(shop->SpecificCommerceButton);
    int pages = 0;
    // Each comparison adds 0 or 1. One page comes from the press before the rebuild and one from
    // the press after it; a handler bound twice would make the total 3.
    for (int i = 0; i < ShopPage()->ChildCount(); ++i)
        pages += ShopPage()->GetChild(i)->GetGameObject()->Name() == "Act_on_settlement_PopUp(Clone)";
    EXPECT_EQ(pages, 2);
}

TEST_F(StoneShop, TheStoneAlertLeadsToTheShopOnOkAndOnlyClosesOnCancel) {
    OpenHome();
    // Cancel goes first, so the page reached after the loop is the work of Ok. Both buttons have
    // to destroy the alert.
    for (const char* button : {"Cancel", "Ok"}) {
        SCOPED_TRACE(button);
        auto alert = Await(
            AssetLoader::Instance()->LoadInstantiate(std::string(AlertStonePopup::kTemplate), home->_CanvasTransform));
        Press(alert->GetTransform()->Find(button)->GetGameObject()->GetComponent<plat::Button>());
        EXPECT_FALSE(alert);
    }
    EXPECT_EQ(Page(), UIManager::kStoneBuy);
    EXPECT_TRUE(StoneManager::Current());
}

TEST_F(StoneShop, WithoutAProductListTheShopShowsNoRowsButTheBalances) {
    // Scripted before the shop opens, so its fetch fails. The balances do not depend on that
    // answer, and without it there is no birth-date flag to raise the question.
    server.On<ProductListGetReq>().Reply(99);
    OpenShop();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(shop->RealCash->GetText(), "30");
    EXPECT_FALSE(UnderPage("AgePopUp2(Clone)"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "StoneManager: no product list"));
}

}  // namespace
