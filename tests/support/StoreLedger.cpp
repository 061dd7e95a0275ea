/*
 * Forwards scripted purchase and initialisation outcomes to the process-wide headless store and
 * reads its purchase records back. The scripting calls return the ledger so that they can be
 * chained. Queries filter a fresh copy of the records, and the store is reset after the engine
 * stops.
 */
#include "tests/support/StoreLedger.h"

#include <algorithm>

namespace plat::testing {

StoreLedger& EngineFixture::Store() {
    return Extension<StoreLedger>();
}

StoreLedger& StoreLedger::Script(store::PurchaseOutcome outcome) {
    store::HeadlessStore::ScriptPurchase(outcome);
    return *this;
}

StoreLedger& StoreLedger::FailNextInitialize(store::InitializationFailureReason reason) {
    store::HeadlessStore::ScriptInitializeFailure(reason);
    return *this;
}

std::vector<store::PurchaseRecord> StoreLedger::Purchases() const {
    return store::HeadlessStore::Purchases();
}

std::vector<store::PurchaseRecord> StoreLedger::Pending() const {
    auto all = Purchases();
    std::erase_if(all, [](const store::PurchaseRecord& p) { return !p.IsPending(); });
    return all;
}

std::vector<std::string> StoreLedger::ConfirmOrder() const {
    auto all = Purchases();
    std::erase_if(all, [](const store::PurchaseRecord& p) { return p.IsPending(); });
    // Pending purchases are already removed, so just confirmed ones are ordered: T1 with
    // confirmOrder 2 and T2 with 1 give T2, T1.
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.confirmOrder < b.confirmOrder; });
    std::vector<std::string> ids;
    for (auto& p : all) ids.push_back(p.transactionId);
    return ids;
}

void StoreLedger::Restart() {
    store::HeadlessStore::Reset();
}

void StoreLedger::AfterStop() {
    store::HeadlessStore::Reset();
}

}  // namespace plat::testing
