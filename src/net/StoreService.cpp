#include "net/StoreService.h"

#include "data/player/UserManager.h"
#include "net/Device.h"
#include "net/ServiceReplies.h"

namespace {

constexpr auto kAndroid = static_cast<std::int32_t>(Device::Android);

}  // namespace

namespace Service {

plat::Task<std::shared_ptr<ProductListGetRes>> ProductListGet() {
    return SendTyped<ProductListGetRes>(ProtocolID::ProductListGet, [] {
        auto req = std::make_shared<ProductListGetReq>();
        req->Device = kAndroid;
        return req;
    });
}

plat::Task<std::shared_ptr<ProductCheckRes>> ProductCheck(std::string productID) {
    return SendTyped<ProductCheckRes>(ProtocolID::ProductCheck, [productID = std::move(productID)] {
        auto req = std::make_shared<ProductCheckReq>();
        req->Device = kAndroid;
        req->ProductID = productID;
        req->UserID = UserManager::UserID;
        req->UserType = UserManager::UserType;
        return req;
    });
}

plat::Task<std::shared_ptr<ProductChargeRes>> ProductCharge(std::string receipt, std::string transactionID) {
    return SendTyped<ProductChargeRes>(
        ProtocolID::ProductCharge, [receipt = std::move(receipt), transactionID = std::move(transactionID)] {
            auto req = std::make_shared<ProductChargeReq>();
            req->Device = kAndroid;
            req->UserID = UserManager::UserID;
            req->UserType = UserManager::UserType;
            req->Receipt = receipt;
            req->TransactionID = transactionID;
            return req;
        });
}

plat::Task<std::shared_ptr<BalanceGetRes>> BalanceGet() {
    return SendTyped<BalanceGetRes>(ProtocolID::BalanceGet, [] {
        auto req = std::make_shared<BalanceGetReq>();
        req->Device = kAndroid;
        req->UserID = UserManager::UserID;
        return req;
    });
}

}  // namespace Service
