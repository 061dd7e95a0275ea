/*
 * Each call wraps its request in a builder function and passes that to SendTyped, which waits for
 * the reply and keeps only the typed record. Device fields are left to DeviceRequest; the builders
 * add the account and the caller's values. No call keeps state of its own between requests.
 */
#include "net/StoreService.h"

#include "data/player/UserManager.h"
#include "net/DeviceRequest.h"
#include "net/ServiceReplies.h"

namespace Service {

plat::Task<std::shared_ptr<ProductListGetRes>> ProductListGet() {
    return SendTyped<ProductListGetRes>(ProtocolID::ProductListGet, &DeviceRequest<ProductListGetReq>);
}

plat::Task<std::shared_ptr<ProductCheckRes>> ProductCheck(std::string productID) {
    // The builder owns the id, because the task can outlast the caller's argument. Its captures
    // are const, so the id is copied into the record and the builder stays intact.
    return SendTyped<ProductCheckRes>(ProtocolID::ProductCheck, [productID = std::move(productID)] {
        auto req = DeviceRequest<ProductCheckReq>();
        req->ProductID = productID;
        req->UserID = UserManager::UserID;
        req->UserType = UserManager::UserType;
        return req;
    });
}

plat::Task<std::shared_ptr<ProductChargeRes>> ProductCharge(std::string receipt, std::string transactionID) {
    // Both strings move into the builder, then are copied per record, as in ProductCheck.
    return SendTyped<ProductChargeRes>(ProtocolID::ProductCharge,
                                       [receipt = std::move(receipt), transactionID = std::move(transactionID)] {
                                           auto req = DeviceRequest<ProductChargeReq>();
                                           req->UserID = UserManager::UserID;
                                           req->UserType = UserManager::UserType;
                                           req->Receipt = receipt;
                                           req->TransactionID = transactionID;
                                           return req;
                                       });
}

plat::Task<std::shared_ptr<BalanceGetRes>> BalanceGet() {
    return SendTyped<BalanceGetRes>(ProtocolID::BalanceGet, [] {
        auto req = DeviceRequest<BalanceGetReq>();
        req->UserID = UserManager::UserID;
        return req;
    });
}

}  // namespace Service
