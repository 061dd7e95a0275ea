#pragma once

#include <string>
#include <string_view>

namespace plat::store {

enum class ProductType { Consumable, NonConsumable, Subscription };

// A store product; receipt and transactionId are set for a purchase, empty otherwise.
struct Product {
    std::string id;
    std::string receipt;
    std::string transactionId;
};

enum class PurchaseProcessingResult { Complete, Pending };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// The enumerator's own name: "UserCancelled", "NoProductsAvailable"...
std::string_view ToString(ProductType type);
std::string_view ToString(PurchaseFailureReason reason);
std::string_view ToString(InitializationFailureReason reason);

}  // namespace plat::store
