/*
 * Runs purchases from request to confirmation against a scripted store, with a listener that
 * writes each callback down as text so that whole sequences can be compared. Control goes in a
 * fixed order: initialize, run a frame to receive the controller, start a purchase, run another
 * frame to receive its result. The listener's answer then decides whether the purchase is finished
 * at once or stays pending. Restarting the store between frames shows what the ledger remembers,
 * while the fixture's store and log show the effects the listener can't see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/Purchasing.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StoreLedger.h"

using namespace plat;
using namespace plat::store;

namespace {

// Keeps callbacks in the order they arrive. Tests set the answer and the throw switch before the
// frame that delivers a purchase, because both are read inside the callback.
class Listener : public IStoreListener {
  public:
    std::vector<std::string> events;
    std::vector<Product> processed;
    IStoreController* controller = nullptr;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
    bool throwOnProcess = false;

    void OnInitializeFailed(InitializationFailureReason error) override {
        events.push_back("init failed " + std::string(ToString(error)));
    }
    PurchaseProcessingResult ProcessPurchase(const Product& product) override {
        events.push_back("process " + product.id);
        // Recorded before the throw, so Buy can still return the product when processing fails.
        processed.push_back(product);
        if (throwOnProcess) throw std::runtime_error("crediting broke");
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        events.push_back("failed " + product.id + " " + std::string(ToString(reason)));
    }
    void OnInitialized(IStoreController& c, IExtensionProvider&) override {
        // Stays null until initialization succeeds; Buy uses that to tell whether it still has to
        // initialize.
        controller = &c;
        events.push_back("initialized");
    }
};

class Purchases : public plat::testing::EngineFixture {
  protected:
    Listener listener;

    void Init(Listener& l, std::vector<std::string> ids = {"stone_100", "stone_500"}) {
        auto builder = ConfigurationBuilder::Instance();
        for (auto& id : ids) builder.AddProduct(id, ProductType::Consumable);
        Purchasing::Initialize(l, builder);
    }
    // Initialises and buys one product, answered one frame after each call.
    Product Buy(const std::string& id, const std::string& payload) {
        // Only the first purchase of a listener initializes; later calls go straight to the
        // controller and take one frame instead of two.
        if (!listener.controller) {
            Init(listener);
            Frame();
        }
        listener.controller->InitiatePurchase(id, payload);
        Frame();
        // Needs a purchase that reaches ProcessPurchase. One that fails adds nothing to the list,
        // so this would return an earlier product, or read an empty vector if there was none.
        return listener.processed.back();
    }
};

TEST_F(Purchases, APaidPurchaseStaysPendingUntilConfirmedWithCallbacksOneFrameAfterEachCall) {
    Init(listener);
    // Nothing may be called back from inside Initialize itself; the event appears only after the
    // frame.
    EXPECT_TRUE(listener.events.empty());
    Frame();
    // An ASSERT, because the next step dereferences the controller that this event delivered.
    ASSERT_EQ(listener.events, (std::vector<std::string>{"initialized"}));
    listener.controller->InitiatePurchase("stone_100", "order-1");
    EXPECT_EQ(listener.events.size(), 1u);
    Frame();
    ASSERT_EQ(listener.events.back(), "process stone_100");

    auto first = listener.processed.back();
    auto receipt = nlohmann::json::parse(first.receipt);
    EXPECT_EQ(receipt.at("product"), "stone_100");
    EXPECT_EQ(receipt.at("transaction"), first.transactionId);
    EXPECT_EQ(receipt.at("payload"), "order-1");
    EXPECT_TRUE(receipt.contains("store"));
    ASSERT_EQ(Store().Pending().size(), 1u);
    EXPECT_EQ(listener.controller->WithID("stone_100")->transactionId, first.transactionId);

    // Applies to purchases delivered from here on. The first one was already answered with Pending
    // and still waits for its explicit confirmation.
    listener.answer = PurchaseProcessingResult::Complete;
    auto second = Buy("stone_500", "order-2");
    EXPECT_NE(second.transactionId, first.transactionId);
    listener.controller->ConfirmPendingPurchase(first);
    EXPECT_TRUE(Store().Pending().empty());
    // The order is that of confirmation, not of purchase: the second was confirmed by its Complete
    // answer before the first was confirmed by hand.
    EXPECT_EQ(Store().ConfirmOrder(), (std::vector<std::string>{second.transactionId, first.transactionId}));
    Log().ExpectNoSecrets({first.receipt, first.transactionId, second.receipt, second.transactionId, "order-1"});
    // The ledger holds receipts: owner-only, as every file the client makes.
    for (const auto& e : std::filesystem::directory_iterator(AppDataDir())) {
        // The prefix also matches files whose names extend the ledger's own, so companion files
        // are held to the same permissions.
        if (!e.path().filename().string().starts_with("store.db")) continue;
        EXPECT_EQ(e.status().permissions(), std::filesystem::perms(0600)) << e.path().filename();
    }
}

TEST_F(Purchases, APurchaseLeftPendingIsOfferedAgainAfterARestart) {
    auto paid = Buy("stone_500", "order-9");
    Store().Restart();
    Listener restarted;
    // Set before the frame, since the pending purchase is offered in the same frame that reports
    // initialization.
    restarted.answer = PurchaseProcessingResult::Complete;
    Init(restarted);
    Frame();
    EXPECT_EQ(restarted.events, (std::vector<std::string>{"initialized", "process stone_500"}));
    ASSERT_EQ(restarted.processed.size(), 1u);
    EXPECT_EQ(restarted.processed[0].transactionId, paid.transactionId);
    EXPECT_EQ(restarted.processed[0].receipt, paid.receipt);
    EXPECT_TRUE(Store().Pending().empty());
    // The two events are its own "initialized" and "process stone_500" from before the restart.
    EXPECT_EQ(listener.events.size(), 2u) << "the listener before the restart hears nothing more";

    Init(restarted);
    Frame();
    EXPECT_EQ(restarted.processed.size(), 1u) << "a delivered purchase is not offered again";
}

TEST_F(Purchases, ScriptedAndUnknownProductFailuresReachOnPurchaseFailed) {
    struct Case {
        std::string product;
        PurchaseOutcome outcome;
        std::string event;
    };
    // The last row scripts a success for a product that was never registered, so its failure must
    // come from the unknown id and not from the script.
    const std::vector<Case> cases = {
        {"stone_100", PurchaseOutcome::UserCancelled, "failed stone_100 UserCancelled"},
        {"stone_100", PurchaseOutcome::PaymentDeclined, "failed stone_100 PaymentDeclined"},
        {"stone_500", PurchaseOutcome::ProductUnavailable, "failed stone_500 ProductUnavailable"},
        {"stone_9999", PurchaseOutcome::Success, "failed stone_9999 ProductUnavailable"},
    };
    Init(listener);
    Frame();
    for (auto& c : cases) {
        // Scripted before the purchase starts, so each case meets its own outcome.
        Store().Script(c.outcome);
        listener.controller->InitiatePurchase(c.product, "order");
        Frame();
        EXPECT_EQ(listener.events.back(), c.event);
    }
    EXPECT_TRUE(listener.processed.empty());
    EXPECT_TRUE(Store().Purchases().empty());
}

TEST_F(Purchases, InitializationFailsForAScriptedReasonNoProductsOrAnUnreadableLedger) {
    // Covers one initialization only: the next one, with an empty product list, already fails for
    // a different reason.
    Store().FailNextInitialize(InitializationFailureReason::AppNotKnown);
    Init(listener);
    Frame();
    Init(listener, {});
    Frame();
    const std::string garbage = "not a database, but a player's purchases might be in here";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store restarts and meets them.
    std::ofstream(AppDataDir() / "store.db", std::ios::binary) << garbage;
    Store().Restart();
    Init(listener);
    Frame();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"init failed AppNotKnown", "init failed NoProductsAvailable",
                                                         "init failed PurchasingUnavailable"}));
    std::string kept;
    // The text has no line break, so a single getline returns all of it.
    std::getline(std::ifstream(AppDataDir() / "store.db", std::ios::binary), kept);
    EXPECT_EQ(kept, garbage) << "an unreadable ledger is left as it was";
}

TEST_F(Purchases, AFailingOrVanishedListenerLeavesThePurchasePending) {
    // The exception leaves no answer to act on, so the purchase has to be treated as pending and
    // the error only logged.
    listener.throwOnProcess = true;
    auto paid = Buy("stone_100", "order-3");
    EXPECT_TRUE(
        Log().Contains(log::Level::Error, "Unhandled exception in IStoreListener.ProcessPurchase: crediting broke"));
    ASSERT_EQ(Store().Pending().size(), 1u);

    auto gone = std::make_unique<Listener>();
    Init(*gone);
    // Destroyed after Initialize but before the frame that would call it back. The frame must
    // neither touch the dead listener nor count the purchase as delivered.
    gone.reset();
    Frame();
    EXPECT_EQ(Store().Pending().size(), 1u);
    EXPECT_EQ(Store().Pending()[0].transactionId, paid.transactionId);
}

}  // namespace
