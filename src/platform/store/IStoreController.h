#pragma once

#include <optional>
#include <string>

#include "platform/store/Product.h"

namespace plat::store {

// Handed to the listener once the store is initialised; it stays valid for the process.
class IStoreController {
  public:
    // The purchase is answered one frame later by ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId, const std::string& payload) = 0;
    // The store treats the purchase as delivered from now on.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
    // A registered product, with the receipt of its oldest pending purchase if it has one.
    virtual std::optional<Product> WithID(const std::string& productId) const = 0;

  protected:
    ~IStoreController() = default;
};

// Store-specific extensions; the headless store has none.
class IExtensionProvider {
  protected:
    ~IExtensionProvider() = default;
};

}  // namespace plat::store
