/*
 * Pins the shape of the JsonData record: its six member names in order, two number types at
 * compile time, and the values of a filled and an empty instance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gacha/JsonData.h"

namespace {

// The receipt payload's members in the store's order and with the store's types: the purchase time in
// milliseconds needs 64 bits.
TEST(ReceiptRecord, HoldsThePayloadMembersInTheStoresOrder) {
    const std::vector<std::string_view> members(JsonData::FieldNames.begin(), JsonData::FieldNames.end());
    EXPECT_EQ(members, (std::vector<std::string_view>{"orderId", "packageName", "productId", "purchaseTime",
                                                      "purchaseState", "purchaseToken"}));
    // A wrong type stops the build. The sample time 1'767'225'600'000 is far above 2'147'483'647,
    // so 32 bits could not hold it.
    static_assert(std::is_same_v<decltype(JsonData::purchaseTime), std::int64_t>);
    static_assert(std::is_same_v<decltype(JsonData::purchaseState), std::int32_t>);

    // Designated initialisers have to follow declaration order, so reordering the members breaks
    // this statement too.
    const JsonData receipt{.orderId = "GPA.0000-0000",
                           .packageName = "com.example.vandrelis",
                           .productId = "stone_100",
                           .purchaseTime = 1'767'225'600'000,
                           .purchaseState = 0,
                           .purchaseToken = "token"};
    EXPECT_EQ(receipt.purchaseTime, 1'767'225'600'000);
    EXPECT_EQ(receipt.productId, "stone_100");
    EXPECT_EQ(JsonData{}.purchaseTime, 0);
}

}  // namespace
