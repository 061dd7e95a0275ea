/*
 * Answers product list, purchase check, charge and balance requests by trying each message type in
 * turn. The requests that carry a user id must match the account's, or the reply is an error. For
 * a charge, ReceiptProduct maps the receipt text to a row of kProducts and Balances reports the
 * totals that result. Changed is set when an order number is issued or a receipt is credited.
 */
#include "DemoStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "net/Result.h"
#include "net/StoreRecords.h"

namespace DemoStore {
namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr std::int16_t kAlreadyCredited = -7;

const Product kProducts[] = {
    {"stone_120", "石120個", 120, 120, 100, 20, false, 0},
    {"stone_610", "石610個", 610, 610, 500, 110, false, 0},
};

const Product* FindProduct(std::string_view id) {
    for (const auto& p : kProducts)
        if (p.ProductID == id) return &p;
    return nullptr;
}

// The product a store receipt names ({"product": ..., "transaction": ...}); nothing for another text.
const Product* ReceiptProduct(const std::string& receipt) {
    // With exceptions turned off, malformed text parses to a discarded value, which fails the
    // is_object test below instead of throwing.
    const auto json = nlohmann::json::parse(receipt, nullptr, false);
    // The contains test has to come first, as reading a missing key of a const json object is
    // undefined.
    if (!json.is_object() || !json.contains("product") || !json["product"].is_string()) return nullptr;
    if (!json.contains("transaction") || !json["transaction"].is_string()) return nullptr;
    return FindProduct(json["product"].get<std::string>());
}

// Reads the account at the moment of the call, so a charge must add its amounts before asking for
// this.
std::shared_ptr<ProductChargeRes> Balances(const DemoAccount& account) {
    auto res = std::make_shared<ProductChargeRes>();
    res->RealCash = account.RealCash;
    res->BonusCash = account.BonusCash;
    return res;
}

}  // namespace

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    auto& account = call.Account;
    if (ProtocolCast<ProductListGetReq>(req)) {
        auto res = std::make_shared<ProductListGetRes>();
        for (const auto& p : kProducts) res->Products.push_back(std::make_shared<Product>(p));
        // True once the account has a birth year on record; today's date plays no part.
        res->IsBirthDay = account.BirthYear != 0;
        return Demo::Reply(0, res);
    }
    if (const auto check = ProtocolCast<ProductCheckReq>(req)) {
        if (check->UserID != account.UserID || !FindProduct(check->ProductID)) return Demo::Reply(kError);
        auto res = std::make_shared<ProductCheckRes>();
        res->OrderNo = fmt::format("order-{}", Demo::NextSN(account));
        call.Changed = true;
        return Demo::Reply(0, res);
    }
    if (const auto charge = ProtocolCast<ProductChargeReq>(req)) {
        if (charge->UserID != account.UserID || charge->Receipt.empty()) return Demo::Reply(kError);
        const auto* product = ReceiptProduct(charge->Receipt);
        if (!product) return Demo::Reply(kError);
        const auto digest = Demo::Digest(charge->Receipt);
        // The lookup runs before the digest is stored; the other way round, a first charge would
        // find itself and answer -7.
        if (std::find(account.Charged.begin(), account.Charged.end(), digest) != account.Charged.end())
            return Demo::Reply(kAlreadyCredited, Balances(account));
        account.Charged.push_back(digest);
        account.RealCash += product->RealCash;
        account.BonusCash += product->BonusCash;
        call.Changed = true;
        return Demo::Reply(0, Balances(account));
    }
    if (const auto balance = ProtocolCast<BalanceGetReq>(req)) {
        if (balance->UserID != account.UserID) return Demo::Reply(kError);
        auto res = std::make_shared<BalanceGetRes>();
        res->RealCash = account.RealCash;
        res->BonusCash = account.BonusCash;
        res->TotalCash = account.RealCash + account.BonusCash;
        return Demo::Reply(0, res);
    }
    return std::nullopt;
}

}  // namespace DemoStore
