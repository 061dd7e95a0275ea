/*
 * Plays an app store without real payments: products and purchases sit in a database, and answers
 * reach the listener through the frame timer. One process-wide State holds the database, the
 * listener and the scripts. Initialize registers products and a frame later marks the store ready
 * and offers what is pending; InitiatePurchase takes an outcome and a frame later Pay records the
 * purchase and offers it. Offer confirms it if the listener answers Complete; otherwise it waits
 * for ConfirmPendingPurchase. A StoreError from the database is caught and logged here, not passed
 * to the caller.
 */
#include "platform/store/HeadlessStore.h"

#include <fmt/format.h>

#include <cassert>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/async/MainThread.h"
#include "platform/log/Log.h"
#include "platform/log/Unhandled.h"
#include "platform/storage/AppData.h"
#include "platform/store/IStoreListener.h"
#include "platform/store/Purchasing.h"
#include "platform/store/StoreDatabase.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"

namespace plat::store {
namespace {

class Controller final : public IStoreController {
  public:
    void InitiatePurchase(const std::string& productId, const std::string& payload) override;
    void ConfirmPendingPurchase(const Product& product) override;
    std::optional<Product> WithID(const std::string& productId) const override;
};

class Extensions final : public IExtensionProvider {};

struct State {
    std::unique_ptr<StoreDatabase> db;
    IStoreListener* listener = nullptr;
    // Set only when the success answer is delivered, so a purchase started between Initialize and
    // that frame is refused as PurchasingUnavailable.
    bool initialized = false;
    std::deque<PurchaseOutcome> outcomes;
    std::optional<InitializationFailureReason> initializeFailure;
    uint64_t generation = 0;  // callbacks scheduled before a reset are dropped
    Controller controller;
    Extensions extensions;
};

State& S() {
    static State state;
    return state;
}

// Opened on first use, and anew when the app-data root has changed.
StoreDatabase& Db() {
    auto& s = S();
    auto file = storage::AppData::Root() / "store.db";
    if (!s.db || s.db->File() != file) {
        // The old database is closed before the new one opens. If opening throws, db stays null
        // and the next call tries again.
        s.db.reset();
        s.db = std::make_unique<StoreDatabase>(file);
    }
    return *s.db;
}

void Unavailable(const StoreError& e) {
    log::Warning(fmt::format("store unavailable: {}", e.what()));
}

// Store callbacks come one frame after the call, as from a store dialog.
void NextFrame(std::function<void(IStoreListener&)> fn) {
    // The listener is looked up at delivery, not captured: a callback scheduled for a listener
    // since replaced goes to its successor, and one whose listener was destroyed is dropped. The
    // generation is captured, so after Reset raises it from 3 to 4 a callback holding 3 does
    // nothing.
    Timers::AtFrame(Time::FrameCount() + 1, [generation = S().generation, fn = std::move(fn)] {
        auto& s = S();
        if (s.generation != generation || !s.listener) return;
        try {
            fn(*s.listener);
        } catch (...) {
            log::Unhandled("IStoreListener", std::current_exception());
        }
    });
}

std::string Receipt(const PurchaseRecord& p) {
    nlohmann::ordered_json receipt = {
        {"store", "HeadlessStore"}, {"product", p.productId}, {"transaction", p.transactionId}, {"payload", p.payload}};
    // The replace handler swaps invalid UTF-8, say in a payload, for a replacement character; the
    // default handler would throw instead.
    return receipt.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Confirm(const std::string& productId, const std::string& transactionId) {
    try {
        // False means the transaction is unknown or already confirmed. The warning names the
        // product only, as transaction ids stay out of the log.
        if (!Db().Confirm(transactionId))
            log::Warning(fmt::format("store: no pending purchase of {} to confirm", productId));
    } catch (const StoreError& e) {
        Unavailable(e);
    }
}

// A failing ProcessPurchase leaves the purchase pending, to be offered again at the next start.
void Offer(IStoreListener& listener, const PurchaseRecord& p) {
    auto result = PurchaseProcessingResult::Pending;
    try {
        result = listener.ProcessPurchase(Product{p.productId, p.receipt, p.transactionId});
    } catch (...) {
        log::Unhandled("IStoreListener.ProcessPurchase", std::current_exception());
    }
    if (result == PurchaseProcessingResult::Complete) Confirm(p.productId, p.transactionId);
}

std::optional<PurchaseFailureReason> ScriptedFailure(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Success:
            return std::nullopt;
        case PurchaseOutcome::UserCancelled:
            return PurchaseFailureReason::UserCancelled;
        case PurchaseOutcome::PaymentDeclined:
            return PurchaseFailureReason::PaymentDeclined;
        case PurchaseOutcome::ProductUnavailable:
            return PurchaseFailureReason::ProductUnavailable;
    }
    // Reached only by a value outside the enumeration, since the cases above cover every
    // enumerator.
    return PurchaseFailureReason::Unknown;
}

// The payment: recorded as pending before the listener hears of it, so a crash in between loses nothing.
void Pay(IStoreListener& listener, const std::string& productId, const std::string& payload, PurchaseOutcome outcome) {
    // A scripted failure skips the database altogether. A scripted success can still fail, when
    // the product is not registered or the database throws, and then no purchase is offered.
    auto failure = ScriptedFailure(outcome);
    PurchaseRecord purchase{{}, productId, payload, {}, 0};
    if (!failure) {
        try {
            auto& db = Db();
            if (db.HasProduct(productId)) {
                purchase.transactionId = db.NewTransactionId();
                // The receipt quotes the transaction id, so the id has to be filled in first.
                purchase.receipt = Receipt(purchase);
                db.AddPending(purchase);
            } else {
                failure = PurchaseFailureReason::ProductUnavailable;
            }
        } catch (const StoreError& e) {
            Unavailable(e);
            failure = PurchaseFailureReason::PurchasingUnavailable;
        }
    }
    if (failure) {
        log::Debug(fmt::format("store: purchase of {} failed: {}", productId, ToString(*failure)));
        listener.OnPurchaseFailed(Product{productId, {}, {}}, *failure);
        return;
    }
    Offer(listener, purchase);
}

void Controller::InitiatePurchase(const std::string& productId, const std::string& payload) {
    auto& s = S();
    if (!s.initialized) {
        NextFrame([productId](IStoreListener& l) {
            l.OnPurchaseFailed(Product{productId, {}, {}}, PurchaseFailureReason::PurchasingUnavailable);
        });
        return;
    }
    auto outcome = PurchaseOutcome::Success;
    // The outcome is taken at the call, not at delivery, which ties scripts to calls in order. A
    // call refused above for lack of initialisation uses none up.
    if (!s.outcomes.empty()) {
        outcome = s.outcomes.front();
        s.outcomes.pop_front();
    }
    NextFrame([productId, payload, outcome](IStoreListener& l) { Pay(l, productId, payload, outcome); });
}

void Controller::ConfirmPendingPurchase(const Product& product) {
    Confirm(product.id, product.transactionId);
}

std::optional<Product> Controller::WithID(const std::string& productId) const {
    try {
        auto& db = Db();
        if (!db.HasProduct(productId)) return std::nullopt;
        Product product{productId, {}, {}};
        // The ledger runs oldest first, so the search can stop at the first pending match; without
        // one, receipt and transaction id stay empty.
        for (auto& p : db.Purchases())
            if (p.productId == productId && p.IsPending()) {
                product.receipt = p.receipt;
                product.transactionId = p.transactionId;
                break;
            }
        return product;
    } catch (const StoreError& e) {
        Unavailable(e);
        return std::nullopt;
    }
}

}  // namespace

void Purchasing::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
    assert(MainThread::IsCurrent() && "the store is used on the main thread");
    auto& s = S();
    s.listener = &listener;
    s.initialized = false;
    // Taking the scripted reason also clears it, so it fails one call only. It wins over an empty
    // builder, and in both cases the products registered earlier stay in the database.
    auto failure = std::exchange(s.initializeFailure, std::nullopt);
    if (!failure && builder.Products().empty()) failure = InitializationFailureReason::NoProductsAvailable;
    if (!failure) {
        try {
            Db().ReplaceProducts(builder.Products());
        } catch (const StoreError& e) {
            Unavailable(e);
            failure = InitializationFailureReason::PurchasingUnavailable;
        }
    }
    NextFrame([failure](IStoreListener& l) {
        if (failure) {
            log::Debug(fmt::format("store: initialisation failed: {}", ToString(*failure)));
            l.OnInitializeFailed(*failure);
            return;
        }
        auto& s = S();
        // Set before OnInitialized, so the listener may start purchases from inside that callback.
        s.initialized = true;
        l.OnInitialized(s.controller, s.extensions);
        // Read after OnInitialized, so a purchase the listener confirms there is no longer pending
        // here. The records are copies and stay valid even if a callback closes the database.
        std::vector<PurchaseRecord> purchases;
        try {
            purchases = Db().Purchases();
        } catch (const StoreError& e) {
            Unavailable(e);
        }
        // The listener is fetched anew for each purchase, because ProcessPurchase may destroy it
        // or call Reset; the remaining offers are then skipped.
        for (auto& p : purchases)
            if (p.IsPending() && S().listener) Offer(*S().listener, p);
    });
}

// Only the listener now registered is cleared: destroying one that was replaced earlier must not
// cut off its successor.
IStoreListener::~IStoreListener() {
    if (S().listener == this) S().listener = nullptr;
}

void HeadlessStore::ScriptPurchase(PurchaseOutcome outcome) {
    S().outcomes.push_back(outcome);
}

void HeadlessStore::ScriptInitializeFailure(InitializationFailureReason reason) {
    S().initializeFailure = reason;
}

std::vector<PurchaseRecord> HeadlessStore::Purchases() {
    try {
        return Db().Purchases();
    } catch (const StoreError& e) {
        Unavailable(e);
        return {};
    }
}

void HeadlessStore::Reset() {
    auto& s = S();
    s.db.reset();
    s.listener = nullptr;
    s.initialized = false;
    s.outcomes.clear();
    s.initializeFailure.reset();
    // Timers already scheduled are not cancelled; the new number makes them return without calling
    // anyone.
    ++s.generation;
}

}  // namespace plat::store
