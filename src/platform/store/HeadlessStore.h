#pragma once

#include <string>
#include <vector>

#include "platform/store/Product.h"

namespace plat::store {

enum class PurchaseOutcome { Success, UserCancelled, PaymentDeclined, ProductUnavailable };

// One purchase in the store's ledger.
struct PurchaseRecord {
    std::string transactionId;
    std::string productId;
    std::string payload;
    std::string receipt;
    int confirmOrder = 0;  // 0 while pending, then 1, 2... in the order purchases were confirmed

    bool IsPending() const { return confirmOrder == 0; }
};

// The store behind Purchasing. Its products and purchases live in <appdata>/store.db, so pending
// purchases survive a restart; outcomes are scripted by the test fixture or the input script.
// Main thread only. Receipts and transaction ids are never logged.
class HeadlessStore {
  public:
    // Queued outcomes, one per InitiatePurchase in call order; purchases succeed once it is empty.
    static void ScriptPurchase(PurchaseOutcome outcome);
    // The next Initialize fails with this reason.
    static void ScriptInitializeFailure(InitializationFailureReason reason);

    // The ledger, oldest purchase first; empty when store.db cannot be read.
    static std::vector<PurchaseRecord> Purchases();

    // As at an app restart or engine stop: forgets the listener, the scripts and the callbacks not
    // yet delivered, and closes store.db. The ledger stays on disk.
    static void Reset();
};

}  // namespace plat::store
