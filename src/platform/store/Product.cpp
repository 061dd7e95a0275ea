/*
 * Turns the store's enumerators into their names by using the value as an index into a table. Each
 * table must therefore list its names in declaration order, and a new enumerator needs its name at
 * the same position.
 */
#include "platform/store/Product.h"

#include <array>

namespace plat::store {
namespace {

template <size_t N, class E>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    // UserCancelled has value 4 and picks the fifth name. A value beyond the table gives
    // "Unknown", as does a negative one, which becomes huge as size_t.
    auto i = static_cast<size_t>(value);
    return i < N ? names[i] : "Unknown";
}

constexpr std::array<std::string_view, 3> kProductTypes = {"Consumable", "NonConsumable", "Subscription"};
constexpr std::array<std::string_view, 8> kPurchaseFailures = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};
constexpr std::array<std::string_view, 3> kInitializationFailures = {"PurchasingUnavailable", "NoProductsAvailable",
                                                                     "AppNotKnown"};

}  // namespace

std::string_view ToString(ProductType type) {
    return NameOf(kProductTypes, type);
}
std::string_view ToString(PurchaseFailureReason reason) {
    return NameOf(kPurchaseFailures, reason);
}
std::string_view ToString(InitializationFailureReason reason) {
    return NameOf(kInitializationFailures, reason);
}

}  // namespace plat::store
