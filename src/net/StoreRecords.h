#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/player/RecordList.h"
#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// Records of the stone shop and the stone balance. Paid stones (RealCash) and free stones (BonusCash) are
// kept apart in every record. Device fields hold 11 (Android).

// One product of the stone shop.
struct Product {
    std::string ProductID;  // the store's product id
    std::string ProductName;
    std::int32_t ProductPrice = 0;
    std::int32_t TotalCash = 0;
    std::int32_t RealCash = 0;
    std::int32_t BonusCash = 0;
    bool EventFlag = false;
    std::int32_t EventNo = 0;
    VD_FIELDS(Product, ProductID, ProductName, ProductPrice, TotalCash, RealCash, BonusCash, EventFlag, EventNo)
};

struct ProductListGetReq final : Protocol<ProductListGetReq> {
    std::int32_t Device = 0;
    VD_FIELDS(ProductListGetReq, Device)
};

struct ProductListGetRes final : Protocol<ProductListGetRes> {
    // In shop order. A nil list reads as no products; a nil entry stays as a null product.
    RecordList<Product> Products;
    bool IsBirthDay = false;  // the player's birth year and month are registered
    VD_FIELDS(ProductListGetRes, Products, IsBirthDay)
};

struct ProductCheckReq final : Protocol<ProductCheckReq> {
    std::int32_t Device = 0;
    std::string ProductID;
    std::string UserID;
    std::int32_t UserType = 0;
    VD_FIELDS(ProductCheckReq, Device, ProductID, UserID, UserType)
};

struct ProductCheckRes final : Protocol<ProductCheckRes> {
    std::string OrderNo;  // handed to the store as the purchase's payload
    VD_FIELDS(ProductCheckRes, OrderNo)
};

// ProductID and OrderNo are never filled: the server expects nil there.
struct ProductChargeReq final : Protocol<ProductChargeReq> {
    std::int32_t Device = 0;
    std::optional<std::string> ProductID;
    std::string UserID;
    std::int32_t UserType = 0;
    std::optional<std::string> OrderNo;
    std::string Receipt;        // the store's receipt, passed on unchanged; never logged
    std::string TransactionID;  // never logged
    VD_FIELDS(ProductChargeReq, Device, ProductID, UserID, UserType, OrderNo, Receipt, TransactionID)
};

struct ProductChargeRes final : Protocol<ProductChargeRes> {
    std::int32_t RealCash = 0;  // balances once the purchase is credited
    std::int32_t BonusCash = 0;
    VD_FIELDS(ProductChargeRes, RealCash, BonusCash)
};

struct BalanceGetReq final : Protocol<BalanceGetReq> {
    std::int32_t Device = 0;
    std::string UserID;
    VD_FIELDS(BalanceGetReq, Device, UserID)
};

struct BalanceGetRes final : Protocol<BalanceGetRes> {
    std::int32_t TotalCash = 0;  // not read by the client
    std::int32_t RealCash = 0;
    std::int32_t BonusCash = 0;
    VD_FIELDS(BalanceGetRes, TotalCash, RealCash, BonusCash)
};
