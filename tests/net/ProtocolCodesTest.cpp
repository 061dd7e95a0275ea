/*
 * These tests check the tables that connect protocol calls, result codes and the union keys placed
 * in front of request and response records. Names are looked up from codes, keys from members and
 * members from keys, and the fixed table sizes reveal an entry that was added or lost.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "net/DeviceCode.h"
#include "net/ProtocolID.h"
#include "net/ProtocolUnion.h"
#include "net/Result.h"

namespace {

TEST(ProtocolCodes, NameEveryCodeForTheLogAndNothingElse) {
    EXPECT_EQ(NameOf(ProtocolID::GachaPlay), "GachaPlay");
    EXPECT_EQ(NameOf(ProtocolID::TutorialGachaUnitIDGet), "TutorialGachaUnitIDGet");
    // A value outside the enumeration gives an empty name, which a caller can test before falling
    // back to the number.
    EXPECT_EQ(NameOf(static_cast<ProtocolID>(999)), "");
    EXPECT_EQ(NameOf(Result::AuthTokenMissMatch), "AuthTokenMissMatch");
    EXPECT_EQ(NameOf(Result::HouseBuffCurrentUsed), "HouseBuffCurrentUsed");
    EXPECT_EQ(static_cast<int>(Result::HouseBuffCurrentUsed), -1031);
    EXPECT_EQ(NameOf(static_cast<Result>(-1022)), "");
    EXPECT_EQ(NameOf(Device::Android), "Android");
    EXPECT_EQ(kProtocolCalls.size(), 59u);
    EXPECT_EQ(kResultNames.size(), 38u);
}

TEST(ProtocolCodes, UnionKeysFollowTheirRuleAndMapBackToTheirMember) {
    std::set<int> keys;
    // The table alternates request and response, so the loop moves in pairs. Calls up to 4 have
    // request keys ending in 0 and later ones in 1, as with the heartbeat's 531 and its response
    // 532.
    for (std::size_t i = 0; i < kUnionMembers.size(); i += 2) {
        const UnionMember& req = kUnionMembers[i];
        const UnionMember& res = kUnionMembers[i + 1];
        SCOPED_TRACE(std::string(NameOf(req.Call)));
        const bool firstFour = static_cast<int>(req.Call) <= 4;
        EXPECT_EQ(req.Key % 10, firstFour ? 0 : 1);
        EXPECT_EQ(res.Key, req.Key + 1);
        EXPECT_EQ(req.Call, res.Call);
        EXPECT_EQ(UnionMemberOfKey(req.Key), static_cast<int>(i));
        EXPECT_EQ(UnionMemberOfKey(res.Key), static_cast<int>(i + 1));
        keys.insert(req.Key);
        keys.insert(res.Key);
    }
    // The set drops repeated keys, so 110 also proves that the 55 pairs share none.
    EXPECT_EQ(keys.size(), 110u);
    EXPECT_EQ(UnionMemberOfKey(9999), -1);
    EXPECT_EQ(UnionMemberOf("LibraryWeaponUpReq"), -1);
    // Some records are mapped to a call with another name, so the ID cannot be derived from the
    // record's name.
    EXPECT_EQ(RecordProtocolID("TrainingCheckTimeRes"), ProtocolID::TrainingUnitUp);
    EXPECT_EQ(RecordProtocolID("FavoriteUnitChangeRes"), ProtocolID::HouseLevelUp);
    EXPECT_EQ(RecordProtocolID("GachaPlay"), std::nullopt);
}

}  // namespace
