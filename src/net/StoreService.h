#pragma once

#include <memory>
#include <string>

#include "net/StoreRecords.h"
#include "platform/async/Task.h"

// The stone shop's calls and the stone balance. Each resolves to its response record, or to nothing when
// the server reports a failure, logged by call name only: user ids, receipts and transaction ids never
// reach the log. The account is read from UserManager when the request is built.
namespace Service {

// The products on sale; a nil product list reads as none.
plat::Task<std::shared_ptr<ProductListGetRes>> ProductListGet();
// The order number of a purchase of the product.
plat::Task<std::shared_ptr<ProductCheckRes>> ProductCheck(std::string productID);
// Credits a completed store purchase. Result -7 is a success like 0.
plat::Task<std::shared_ptr<ProductChargeRes>> ProductCharge(std::string receipt, std::string transactionID);
plat::Task<std::shared_ptr<BalanceGetRes>> BalanceGet();

}  // namespace Service
