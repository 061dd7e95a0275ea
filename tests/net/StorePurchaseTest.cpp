/*
 * Runs a purchase from the store's payment to the player's balance against a fake store and game
 * server. The fixture initializes purchasing with a listener, a test buys a product, and the
 * listener charges it through Service::ProductCharge before confirming it to the store. Tests then
 * compare what the store holds, what the server received, what UserManager's balances show and
 * what was logged. Frames have to be run for any of this to finish, which is why the helpers wait
 * with RunUntil.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/StoreService.h"
#include "platform/async/Delay.h"
#include "platform/store/ConfigurationBuilder.h"
#include "platform/store/Purchasing.h"
#include "tests/support/StoreLedger.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

using plat::store::ConfigurationBuilder;
using plat::store::IExtensionProvider;
using plat::store::InitializationFailureReason;
using plat::store::IStoreController;
using plat::store::IStoreListener;
using plat::store::ProductType;
using plat::store::PurchaseFailureReason;
using plat::store::PurchaseProcessingResult;
using plat::store::Purchasing;
using StoreProduct = plat::store::Product;

// The purchase controller's side of the handshake: a completed payment is answered as pending, sent to the
// server one frame later, and confirmed to the store only once the server has credited it.
class PurchaseHandshake final : public IStoreListener {
  public:
    // Not owned. Null means that the store has not reported itself ready, and Initialize waits for
    // that to change.
    IStoreController* controller = nullptr;
    // Holds one task per payment offered, a repeated offer included, so its size counts the
    // offers.
    std::vector<plat::Task<>> charges;

    void OnInitialized(IStoreController& c, IExtensionProvider&) override { controller = &c; }
    void OnInitializeFailed(InitializationFailureReason) override {}
    void OnPurchaseFailed(const StoreProduct&, PurchaseFailureReason) override {}
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        charges.push_back(Charge(product));
        return PurchaseProcessingResult::Pending;
    }

    // True for an empty list as well, so callers also check the number of charges. Settled does
    // not mean credited: a refused charge completes too.
    bool Settled() const {
        for (const auto& c : charges)
            if (!c.IsCompleted()) return false;
        return true;
    }

  private:
    // The product is taken by value because the coroutine goes on after ProcessPurchase has
    // returned, when the caller's reference may no longer be valid.
    plat::Task<> Charge(StoreProduct product) {
        co_await plat::DelayFrame(1);
        auto call = Service::ProductCharge(product.receipt, product.transactionId);
        const auto res = co_await call;
        // Leaving here skips both the credit and the confirmation, so the store keeps the purchase
        // pending and can offer it again.
        if (!res) co_return;
        UserManager::CoinUp(res->RealCash, res->BonusCash);
        controller->ConfirmPendingPurchase(product);
    }
};

ProductChargeRes Credited(std::int32_t realCash, std::int32_t bonusCash) {
    ProductChargeRes res;
    res.RealCash = realCash;
    res.BonusCash = bonusCash;
    return res;
}

class StorePurchase : public GameServerFixture {
  protected:
    PurchaseHandshake handshake;

    // The balances are static and get added to, so they start at zero to let the tests expect the
    // credited amounts themselves.
    void SetUp() override {
        GameServerFixture::SetUp();
        UserManager::UserID = "buyer-uid-31";
        UserManager::UserType = 2;
        UserManager::RealCash = 0;
        UserManager::BonusCash = 0;
        Initialize();
    }

    void Initialize() {
        auto builder = ConfigurationBuilder::Instance();
        builder.AddProduct("stone_60", ProductType::Consumable);
        Purchasing::Initialize(handshake, builder);
        ASSERT_TRUE(RunUntil([&] { return handshake.controller != nullptr; }, 10));
    }

    // The count is taken before the payment starts. Waiting for Settled alone would end at once,
    // since it already holds while no new charge has been added.
    void Buy(const std::string& order) {
        const auto before = handshake.charges.size();
        handshake.controller->InitiatePurchase("stone_60", order);
        ASSERT_TRUE(RunUntil([&] { return handshake.charges.size() > before && handshake.Settled(); }));
    }

    void ExpectNoPurchaseSecretLogged() {
        for (const auto& p : Store().Purchases()) Log().ExpectNoSecrets({p.receipt, p.transactionId});
        Log().ExpectNoSecrets({"buyer-uid-31"});
    }
};

TEST_F(StorePurchase, APaymentCreditedWithMinus7IsConfirmedWithTheStoresReceiptPassedOnUnchanged) {
    // The reply has a non-zero result, -7, and still counts as credited: the balances rise, the
    // purchase is confirmed and no error is logged.
    server.On<ProductChargeReq>().Reply(-7, Credited(60, 5));
    Buy("order-1");

    const auto purchases = Store().Purchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_FALSE(purchases[0].IsPending());
    const auto sent = server.RequestsOf<ProductChargeReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Receipt, purchases[0].receipt);
    EXPECT_EQ(sent[0]->TransactionID, purchases[0].transactionId);
    EXPECT_EQ(sent[0]->UserID, "buyer-uid-31");
    EXPECT_EQ(sent[0]->UserType, 2);
    EXPECT_EQ(UserManager::RealCash, 60);
    EXPECT_EQ(UserManager::BonusCash, 5);
    EXPECT_TRUE(Log().Lines(plat::log::Level::Error).empty());
    ExpectNoPurchaseSecretLogged();
}

TEST_F(StorePurchase, APaymentTheServerDoesNotCreditStaysPendingUntilTheStoreOffersItAgain) {
    // Result 99 comes without a record, so the charge ends uncredited and the log gets one line
    // holding nothing but the call's name.
    server.On<ProductChargeReq>().Reply(99);
    Buy("order-2");

    ASSERT_EQ(Store().Pending().size(), 1u);
    EXPECT_EQ(UserManager::RealCash, 0);
    EXPECT_EQ(Log().Lines(plat::log::Level::Error), std::vector<std::string>{"ProductCharge"});

    // As after a restart of the app: the store offers the pending purchase again.
    server.On<ProductChargeReq>().Reply(0, Credited(60, 0));
    Store().Restart();
    // Without this reset the wait in Initialize would be met by the pointer from before the
    // restart.
    handshake.controller = nullptr;
    Initialize();
    // Nothing is bought here: the second charge is the store's own repeat of the first, and the
    // expected count of 2 includes the refused one.
    ASSERT_TRUE(RunUntil([&] { return handshake.charges.size() == 2 && handshake.Settled(); }));
    EXPECT_TRUE(Store().Pending().empty());
    EXPECT_EQ(UserManager::RealCash, 60);
    ExpectNoPurchaseSecretLogged();
}

}  // namespace
