#pragma once

#include <string>
#include <vector>

#include "platform/store/HeadlessStore.h"
#include "tests/support/EngineFixture.h"

namespace plat::testing {

// The fixture's view of the headless store: scripted outcomes and the ledger in store.db.
class StoreLedger : public FixtureExtension {
  public:
    // Outcomes of the next purchases, in call order; purchases succeed once they are used up.
    StoreLedger& Script(store::PurchaseOutcome outcome);
    StoreLedger& FailNextInitialize(store::InitializationFailureReason reason);

    std::vector<store::PurchaseRecord> Purchases() const;
    std::vector<store::PurchaseRecord> Pending() const;
    // Transaction ids in the order their purchases were confirmed.
    std::vector<std::string> ConfirmOrder() const;

    // As when the app is killed and started again: the store forgets its listener and what it
    // had not yet delivered; store.db stays.
    void Restart();

    void AfterStop() override;
};

}  // namespace plat::testing
