#pragma once

#include <string>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/store/IStoreController.h"
#include "platform/store/IStoreListener.h"
#include "platform/store/Product.h"
#include "shell/PageNeighbours.h"

// Buys stone products through the store and has the server credit them. A paid purchase stays pending
// in the store until the server has answered with the new balances; only then is it confirmed, so a
// payment the server never saw is offered again at the next initialise. One per process: it outlives
// every scene. Receipts, transaction ids and user ids are never logged.
class IAPController : public SingletonManager<IAPController>,
                      public IIAPController,
                      public plat::store::IStoreListener {
  public:
    // The process-wide controller, made and kept across scene loads on the first call.
    static plat::Ref<IAPController> Ensure();

    // Registers the server's products as consumables and starts the store's initialisation; completes
    // once it has started. Without isOverwrite a started initialisation is not repeated.
    plat::Task<> Init(bool isOverwrite) override;
    // Starts the store purchase of a product with the server's order number as its payload.
    void Purchasing(const std::string& productName, const std::string& payload);

    void OnInitializeFailed(plat::store::InitializationFailureReason error) override;
    plat::store::PurchaseProcessingResult ProcessPurchase(const plat::store::Product& product) override;
    void OnPurchaseFailed(const plat::store::Product& product, plat::store::PurchaseFailureReason reason) override;
    void OnInitialized(plat::store::IStoreController& controller, plat::store::IExtensionProvider& extensions) override;

    bool IsInit() const { return isInit; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    plat::Task<> Credit(plat::store::Product product);

    plat::store::IStoreController* m_controller = nullptr;
    plat::store::IExtensionProvider* m_extensions = nullptr;
    std::string orderNo;
    std::string productID;
    bool isInit = false;
};
