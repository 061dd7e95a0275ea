#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Fields.h"

// The payload of a store receipt, field by field. The purchase token is a credential: it never reaches
// the log.
struct JsonData {
    std::string orderId;
    std::string packageName;
    std::string productId;
    std::int64_t purchaseTime = 0;
    std::int32_t purchaseState = 0;
    std::string purchaseToken;
    VD_FIELDS(JsonData, orderId, packageName, productId, purchaseTime, purchaseState, purchaseToken)
};
