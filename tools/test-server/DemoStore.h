#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "DemoCall.h"

// The stone shop of the demo run: two sample products, an order number per purchase, and the purchase
// credited from the store's receipt once: a receipt seen before answers -7 with the balances unchanged.
// Only a digest of each receipt is kept, and no receipt, transaction or user id is printed.
namespace DemoStore {

// The answer to a shop or balance call, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

}  // namespace DemoStore
