#pragma once

#include "platform/store/IStoreController.h"
#include "platform/store/Product.h"

namespace plat::store {

// Told about initialisation and purchases, on the main thread. A listener that goes away is
// forgotten by the store, so no callback reaches it afterwards.
class IStoreListener {
  public:
    virtual ~IStoreListener();

    virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
    // A paid purchase, also each one still pending when the store initialises again. Pending
    // keeps it until ConfirmPendingPurchase.
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
};

}  // namespace plat::store
