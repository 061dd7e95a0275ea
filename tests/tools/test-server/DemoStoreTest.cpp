/*
 * Buys stones from the demo server through protocol requests and compares the player's balances
 * before and after. The path is the product list, an order check, then a charge that carries a
 * receipt; the fixture supplies the player, the sending and the restart. One test sends the same
 * receipt three times and a second receipt once, the other sends charges and an order that must be
 * refused without moving a balance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "net/StoreRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoStoneShop : public DemoAccountFixture {
  protected:
    // A receipt as the headless store writes it.
    static std::string Receipt(const std::string& product, const std::string& transaction) {
        // The arguments are pasted into the JSON unescaped, so neither may hold a quote or a
        // backslash.
        return R"({"store":"HeadlessStore","product":")" + product + R"(","transaction":")" + transaction +
               R"(","payload":"order"})";
    }
    // Leaving the second argument empty charges for the fixture's own user; a name there sends the
    // charge under another id.
    ProtocolRes Charge(const std::string& receipt, const std::string& as = "") {
        auto req = std::make_shared<ProductChargeReq>();
        req->Device = 11;
        req->UserID = as.empty() ? userID : as;
        req->UserType = 1;
        req->Receipt = receipt;
        // This field is the same in each charge, so what tells two purchases apart in these tests
        // is the receipt.
        req->TransactionID = "t";
        return Send(req);
    }
    std::shared_ptr<BalanceGetRes> Balance() {
        auto req = std::make_shared<BalanceGetReq>();
        req->UserID = userID;
        return Ask<BalanceGetRes>(req);
    }
};

TEST_F(DemoStoneShop, APurchaseIsCreditedOnceForItsReceiptAcrossARestart) {
    const auto list = Ask<ProductListGetRes>(std::make_shared<ProductListGetReq>());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Products.size(), 2u);
    const auto& product = *list->Products[0];
    auto check = std::make_shared<ProductCheckReq>();
    check->ProductID = product.ProductID;
    check->UserID = userID;
    const auto order = Ask<ProductCheckRes>(check);
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->OrderNo.empty());

    const auto before = Balance();
    const auto receipt = Receipt(product.ProductID, "1000000001");
    const auto first = Charge(receipt);
    ASSERT_EQ(first.Result, 0);
    const auto credited = ProtocolCast<ProductChargeRes>(first.Res);
    ASSERT_TRUE(credited);
    EXPECT_EQ(credited->RealCash, before->RealCash + product.RealCash);
    EXPECT_EQ(credited->BonusCash, before->BonusCash + product.BonusCash);

    // The same receipt again, also after a restart: the balances as they are, nothing added.
    for (const bool restart : {false, true}) {
        // The first pass asks the running server, the second a restarted one. The result -7 still
        // comes with a response that holds the balances.
        if (restart) Restart();
        const auto again = Charge(receipt);
        EXPECT_EQ(again.Result, -7);
        const auto same = ProtocolCast<ProductChargeRes>(again.Res);
        ASSERT_TRUE(same);
        EXPECT_EQ(same->RealCash, credited->RealCash);
        EXPECT_EQ(same->BonusCash, credited->BonusCash);
    }
    // Another purchase is another receipt.
    EXPECT_EQ(Charge(Receipt(product.ProductID, "1000000002")).Result, 0);
    const auto after = Balance();
    // Four charges were sent and two were credited: a product with a RealCash of 100 must add 200
    // here, not 400.
    EXPECT_EQ(after->RealCash, before->RealCash + 2 * product.RealCash);
    EXPECT_EQ(after->TotalCash, after->RealCash + after->BonusCash);
    // The state file remembers receipts by digest only.
    std::ifstream file(folder / "accounts.json");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("1000000001"), std::string::npos);
}

TEST_F(DemoStoneShop, AChargeThatCannotBeCreditedIsRefusedAndCreditsNothing) {
    const auto before = Balance();
    const struct {
        const char* what;
        std::string receipt;
        std::string as;
    } cases[] = {
        {"not a receipt", "garbage", ""},
        {"no receipt", "", ""},
        {"an unknown product", Receipt("stone_999", "1"), ""},
        {"no transaction", R"({"product":"stone_120"})", ""},
        {"another user's id", Receipt("stone_120", "2"), "someone-else"},
    };
    // The cases share one player, so the balances compared at the end cover them together.
    for (const auto& c : cases) EXPECT_EQ(Charge(c.receipt, c.as).Result, 99) << c.what;
    auto check = std::make_shared<ProductCheckReq>();
    check->ProductID = "stone_999";
    check->UserID = userID;
    EXPECT_EQ(Send(check).Result, 99);
    const auto after = Balance();
    EXPECT_EQ(after->RealCash, before->RealCash);
    EXPECT_EQ(after->BonusCash, before->BonusCash);
}

}  // namespace
