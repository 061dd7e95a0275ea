#pragma once

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"

// Loads every master table in one parallel wait. Its object comes with a start-up scene and
// stays for the rest of the process.
class MasterDataManager : public SingletonManager<MasterDataManager> {
  public:
    // Requests all 59 loads before any of them completes, then waits for all of them; fails with
    // the first failure once every load has ended. Each call loads every table again.
    plat::Task<> Initialize();

  protected:
    void Start() override;
};
