#pragma once

#include "platform/store/ConfigurationBuilder.h"
#include "platform/store/IStoreListener.h"

namespace plat::store {

struct Purchasing {
    // Registers the builder's products, replacing those of an earlier call, and answers one frame
    // later with OnInitialized, then ProcessPurchase for every purchase still pending, oldest first;
    // or with OnInitializeFailed. The listener replaces any earlier one.
    static void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder);
};

}  // namespace plat::store
