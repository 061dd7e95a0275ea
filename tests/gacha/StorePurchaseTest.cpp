/*
 * Follows a stone purchase from the tap on the buy button to its confirmation in the store. The
 * server first gives an order number, the store takes the payment with that number as payload, and
 * the receipt then goes to the server in a charge request. The purchase stays pending in the store
 * until the server accepts the charge, which is what lets it be offered again later. Tests hold or
 * script the server's answers to stop between these steps, then compare the requests, the store's
 * ledger and the balances in UserManager.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SceneManager.h"
#include "platform/rpc/StatusCode.h"
#include "tests/gacha/StoneShopFixture.h"

namespace {

using plat::store::PurchaseOutcome;

class StorePurchase : public StoneShop {
  protected:
    void SetUp() override {
        StoneShop::SetUp();
        // The default answer carries the totals after buying the first row: 30 + 100 paid and 20 +
        // 20 free stones.
        server.On<ProductChargeReq>().Reply(0, Charged(130, 40));
    }
    // Taps the first row's buy button and lets the store and the server answer.
    void Buy() { Press(BuyButton(0)); }
    std::size_t Charges() const { return server.RequestsOf<ProductChargeReq>().size(); }
};

TEST_F(StorePurchase, IsStartedWithTheServersOrderNumberAsPayload) {
    OpenShop();
    Buy();
    const auto checks = server.RequestsOf<ProductCheckReq>();
    // One tap makes one order request, and the number answered there reaches the store unchanged
    // as the purchase's payload.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]->Device, 11);
    EXPECT_EQ(checks[0]->ProductID, "stone_120");
    EXPECT_EQ(checks[0]->UserID, kUserID);
    EXPECT_EQ(checks[0]->UserType, kUserType);
    const auto purchases = Ledger().Purchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].productId, "stone_120");
    EXPECT_EQ(purchases[0].payload, "ORD-0001");
}

TEST_F(StorePurchase, StopsBeforeAnythingIsSentWhenTheServerStateCheckShowsAPopup) {
    OpenShop();
    // Set once the shop is open, so that the buy itself meets the maintenance state. It ends
    // before the order request and leaves the button ready for another try.
    UserManager::IsMaintenance = true;
    Buy();
    EXPECT_TRUE(server.RequestsOf<ProductCheckReq>().empty());
    EXPECT_TRUE(Ledger().Purchases().empty());
    EXPECT_TRUE(BuyButton(0)->Interactable());
}

TEST_F(StorePurchase, IsCreditedWithTheServersTotalsAndConfirmedOnlyAfterTheAnswer) {
    OpenShop();
    // Click() is used because Press() would settle through the whole purchase and miss the time it
    // is pending.
    ASSERT_TRUE(BuyButton(0)->Click());
    // Paid: the charge goes out on the next frame, and its answer is held.
    ASSERT_TRUE(RunUntil([&] { return Ledger().Pending().size() == 1; }));
    // The hold starts after payment. Started earlier, it would also keep back the order number,
    // and the store would never be asked to sell.
    server.Hold();
    FreeRunExternal();
    ASSERT_TRUE(RunUntil([&] { return Charges() == 1; }));
    // Paid and sent, not yet answered: still pending in the store.
    ASSERT_EQ(Ledger().Pending().size(), 1u);
    const auto purchase = Ledger().Purchases()[0];
    const auto charge = server.RequestsOf<ProductChargeReq>()[0];
    EXPECT_EQ(charge->Device, 11);
    // Product and order number are left unset in the charge; the receipt and the transaction id
    // identify the purchase.
    EXPECT_FALSE(charge->ProductID);
    EXPECT_EQ(charge->UserID, kUserID);
    EXPECT_EQ(charge->UserType, kUserType);
    EXPECT_FALSE(charge->OrderNo);
    EXPECT_EQ(charge->Receipt, purchase.receipt);
    EXPECT_EQ(charge->TransactionID, purchase.transactionId);
    server.Release();
    FreeRunExternal(false);
    ASSERT_TRUE(RunUntil([&] { return Ledger().Pending().empty(); }));
    EXPECT_EQ(UserManager::RealCash, 130);
    EXPECT_EQ(UserManager::BonusCash, 40);
    // The home header shows both kinds of stones together: 130 + 40 = 170.
    EXPECT_EQ(home->Stone->GetText(), "170");
    Settle();
    EXPECT_EQ(shop->RealCash->GetText(), "130");
    EXPECT_EQ(shop->BonusCash->GetText(), "40");
    // The transaction appears once in the confirmation list, so the credit was not confirmed
    // twice.
    EXPECT_EQ(Ledger().ConfirmOrder(), std::vector<std::string>{purchase.transactionId});
}

TEST_F(StorePurchase, IsConfirmedOnSuccessOrMinusSevenAndStaysPendingOtherwise) {
    // Result -7 is credited and confirmed just as 0 is. Any other outcome listed here leaves the
    // balance at 30 and the purchase pending.
    struct Case {
        const char* name;
        int result;
        bool dropped;
        bool credited;
    } cases[] = {{"result 0", 0, false, true},
                 {"result -7", -7, false, true},
                 {"result 99", 99, false, false},
                 {"dropped", 0, true, false}};
    OpenShop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The balances go back to their start in each pass, or the credit of one case would pass
        // for that of the next.
        UserManager::RealCash = 30;
        UserManager::BonusCash = 20;
        auto& script = server.On<ProductChargeReq>();
        if (c.dropped)
            script.Status(plat::rpc::StatusCode::Unavailable);
        else
            script.Reply(static_cast<std::int16_t>(c.result), Charged(130, 40));
        // Unconfirmed purchases pile up over the loop, so each case compares with the count just
        // before it: 0, 0, 0 and then 1.
        const auto before = Ledger().Pending().size();
        Buy();
        Settle();
        EXPECT_EQ(UserManager::RealCash, c.credited ? 130 : 30);
        EXPECT_EQ(Ledger().Pending().size(), c.credited ? before : before + 1);
    }
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "ProductCharge"));
}

TEST_F(StorePurchase, LeftPendingIsOfferedAgainAfterARestartAndCreditedOnce) {
    OpenShop();
    // Result 99 leaves the paid purchase unconfirmed, which is the starting point for the restart.
    server.On<ProductChargeReq>().Reply(99);
    Buy();
    Settle();
    ASSERT_EQ(Ledger().Pending().size(), 1u);
    Ledger().Restart();
    // The good answer has to be in place before Init(true), because initialising makes the store
    // offer the pending purchase and that sends the charge.
    server.On<ProductChargeReq>().Reply(0, Charged(130, 40));
    const auto before = Charges();
    Run(Controller()->Init(true));
    ASSERT_TRUE(RunUntil([&] { return Ledger().Pending().empty(); }));
    Settle();
    // One more charge and a single confirmation: the offer after the restart is handled once.
    EXPECT_EQ(Charges(), before + 1);
    EXPECT_EQ(UserManager::RealCash, 130);
    EXPECT_EQ(Ledger().ConfirmOrder().size(), 1u);
}

TEST_F(StorePurchase, ACancelOrAFailedInitialiseIsOnlyLogged) {
    OpenShop();
    Ledger().Script(PurchaseOutcome::UserCancelled);
    Buy();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "購入失敗 or キャンセル UserCancelled"));
    // A cancelled purchase has no receipt to send, so neither a charge nor a change of balance
    // follows.
    EXPECT_EQ(Charges(), 0u);
    EXPECT_EQ(UserManager::RealCash, 30);

    Ledger().FailNextInitialize(plat::store::InitializationFailureReason::AppNotKnown);
    Run(Controller()->Init(true));
    Settle();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "OnInitializeFailed AppNotKnown"));
    // After the failure the held controller asks the store, which refuses the purchase.
    Buy();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "購入失敗 or キャンセル PurchasingUnavailable"));
    EXPECT_TRUE(Ledger().Purchases().empty());
}

TEST_F(StorePurchase, ACreditInFlightIsConfirmedAcrossAFailedReinitialise) {
    OpenShop();
    ASSERT_TRUE(BuyButton(0)->Click());
    ASSERT_TRUE(RunUntil([&] { return Ledger().Pending().size() == 1; }));
    server.Hold();
    FreeRunExternal();
    ASSERT_TRUE(RunUntil([&] { return Charges() == 1; }));
    const auto purchase = Ledger().Purchases()[0];
    // The store answers a re-initialise with a failure while the charge is out.
    Controller()->OnInitializeFailed(plat::store::InitializationFailureReason::PurchasingUnavailable);
    // The answer arrives after the failed initialise. The purchase can still be confirmed only if
    // that failure did not take away the store controller in use.
    server.Release();
    FreeRunExternal(false);
    ASSERT_TRUE(RunUntil([&] { return Ledger().Pending().empty(); }));
    EXPECT_EQ(UserManager::RealCash, 130);
    EXPECT_EQ(UserManager::BonusCash, 40);
    EXPECT_EQ(Ledger().ConfirmOrder(), std::vector<std::string>{purchase.transactionId});
}

TEST_F(StorePurchase, InitWithoutOverwriteRunsOnceAndWithOverwriteAgain) {
    OpenHome();  // the home start's Init(false)
    // The home start has fetched the list once. Init(false) finds the store ready and fetches
    // nothing, while Init(true) fetches again and brings the count to 2.
    ASSERT_EQ(ProductListCalls(), 1u);
    Run(Controller()->Init(false));
    EXPECT_EQ(ProductListCalls(), 1u);
    Run(Controller()->Init(true));
    EXPECT_EQ(ProductListCalls(), 2u);
}

TEST_F(StorePurchase, WithoutAProductListInitCompletesAndALaterInitRetries) {
    server.On<ProductListGetReq>().Reply(99);
    OpenHome();
    // A failed start leaves IsInit() false, and this is why the later Init(false) runs instead of
    // returning early. The count of 2 is the failed fetch plus the retry.
    EXPECT_FALSE(Controller()->IsInit());
    EXPECT_FALSE(PanelRaised());  // the home start went on
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "IAPController: no product list"));
    Products(true);
    Run(Controller()->Init(false));
    EXPECT_TRUE(Controller()->IsInit());
    EXPECT_EQ(ProductListCalls(), 2u);
}

TEST_F(StorePurchase, ADoubleTapMakesOneOrderAndAMissingOrderStopsTheBuy) {
    OpenShop();
    // With the order answer held, the first tap is still in progress when the second comes, and
    // the locked button refuses it.
    server.Hold();
    FreeRunExternal();
    ASSERT_TRUE(BuyButton(0)->Click());
    EXPECT_FALSE(BuyButton(0)->Click());
    server.Release();
    FreeRunExternal(false);
    Settle();
    EXPECT_EQ(server.RequestsOf<ProductCheckReq>().size(), 1u);
    EXPECT_EQ(Ledger().Purchases().size(), 1u);

    // Without an order number the buy stops before the store: the ledger keeps its one earlier
    // purchase and the button is enabled again.
    server.On<ProductCheckReq>().Reply(99);
    Buy();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "no order number"));
    EXPECT_EQ(Ledger().Purchases().size(), 1u);
    EXPECT_TRUE(BuyButton(0)->Interactable());
}

TEST_F(StorePurchase, BeforeTheStoreIsInitialisedIsRefused) {
    server.On<ProductListGetReq>().Reply(99);
    OpenHome();
    // Called directly, past the shop and the order request, to reach the controller's own check.
    Controller()->Purchasing("stone_120", "ORD-0001");
    Settle();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "the store is not initialised, stone_120 is not bought"));
    EXPECT_TRUE(Ledger().Purchases().empty());
}

TEST_F(StorePurchase, ACreditWhileAnotherSceneIsLoadedSetsTheBalancesAndConfirms) {
    OpenShop();
    server.On<ProductChargeReq>().Reply(99);
    Buy();
    ASSERT_EQ(Ledger().Pending().size(), 1u);
    // A scene without the shop or the header, as the battle is.
    plat::SceneManager::Register("Battle", [](plat::Scene) { plat::GameObject::Create("BattleManager"); });
    plat::SceneManager::LoadScene("Battle");
    Settle();
    // Makes sure the shop is really gone, so the credit below has no page to update.
    ASSERT_FALSE(StoneManager::Current());
    // Marks the end of the log so far; only lines written during the credit are searched.
    const auto seen = Lines().size();
    server.On<ProductChargeReq>().Reply(0, Charged(130, 40));
    // The restart and the new Init bring the pending purchase back while the other scene is
    // loaded. The credit has to reach UserManager and the store without any shop or header object.
    Ledger().Restart();
    Run(Controller()->Init(true));
    ASSERT_TRUE(RunUntil([&] { return Ledger().Pending().empty(); }));
    EXPECT_EQ(UserManager::RealCash, 130);
    const auto lines = Lines();
    for (auto i = seen; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].second.find("is nothing"), std::string::npos) << lines[i].second;
}

}  // namespace
