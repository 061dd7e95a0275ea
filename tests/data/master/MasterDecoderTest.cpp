/*
 * Checks how master table JSON becomes typed rows and how malformed input is refused. Most tests
 * feed text to LoadText of a concrete table and inspect its list; the last one calls
 * DecodeMasterAsset directly with field slots it builds itself. RowsJson supplies complete rows
 * with default values, which a test then edits as text to plant one special value. A failing load
 * throws MasterDataError and leaves the earlier table in place, so a table is replaced whole or
 * not at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientAchievementData.h"
#include "data/master/ClientGachaSettingData.h"
#include "data/master/ClientVersionData.h"
#include "data/master/MasterDecoder.h"
#include "data/master/MasterError.h"
#include "tests/support/MasterFixture.h"

namespace {

using MasterDecoder = MasterTest;

// The keys are shuffled, the name mixes escaped characters with escaped quotes, and two integers
// sit at the ends of the 32-bit range. The unknown key holds a nested object, so skipping it means
// skipping a whole value and not just one token.
TEST_F(MasterDecoder, ReadsEveryKindOfFieldInAnyKeyOrder) {
    ClientAbilityData::LoadText(R"([{"Value": 0.1, "AbilityID": 7, "Name": "\u653b\u6483\"UP\"", "Desc": "攻撃力アップ",
        "Icon": "Buff_Atk", "ActivateType": 1, "BuffType": -2, "Category": 3003, "IsInstance": true, "KeepType": 1,
        "KeepValue": 2147483647, "ValueType": 0, "Arg1": -2147483648, "Arg2": 0, "Arg3": 0, "Arg4": 0, "Arg5": 0,
        "FirstEffect": "", "Effect": "Fx/Hit", "Unknown": {"nested": [1, 2]}}])");
    const auto& row = ClientAbilityData::Instance()->list.at(0);
    EXPECT_EQ(row.AbilityID, 7);
    EXPECT_EQ(row.Name, "攻撃\"UP\"");
    EXPECT_EQ(row.Desc, "攻撃力アップ");
    EXPECT_EQ(row.BuffType, -2);
    EXPECT_TRUE(row.IsInstance);
    EXPECT_EQ(row.KeepValue, 2147483647);
    EXPECT_EQ(row.Arg1, -2147483648);
    // Compared with 0.1f and not 0.1: the field is single precision, and the double 0.1 is a
    // different number.
    EXPECT_EQ(row.Value, 0.1f);
    EXPECT_EQ(row.Effect, "Fx/Hit");
}

TEST_F(MasterDecoder, FloatsAreTheNearestSinglePrecisionValue) {
    // 1.00000005960464477539062500001 lies just above the midpoint between 1 and the next float;
    // rounding through a double would give 1.
    ClientAbilityData::LoadText(RowsJson<ClientAbilityData>({{{"Value", 1}}}));
    EXPECT_EQ(ClientAbilityData::Instance()->list[0].Value, 1.0f);
    std::string json = RowsJson<ClientAbilityData>({{{"AbilityID", 1}}});
    // The 11 replaced characters are exactly "Value":0.0 with its quotes, the form in which
    // RowsJson writes the default. If that format changes, find no longer matches and replace
    // throws.
    json.replace(json.find("\"Value\":0.0"), 11, "\"Value\":1.00000005960464477539062500001");
    ClientAbilityData::LoadText(json);
    // This is the next float above 1. A double would drop the final digits, land on the exact
    // midpoint and then round to the even neighbour, 1.
    EXPECT_EQ(ClientAbilityData::Instance()->list[0].Value, 1.00000012f);
}

TEST_F(MasterDecoder, DateTimeFieldsHoldTheZeroDateTimeWhateverTheAssetCarries) {
    std::string json = RowsJson<ClientAchievementData>({{{"AchievementID", 1}}, {{"AchievementID", 2}}});
    // A replace of length 0 inserts, and find hits the first row only. Row 0 thus carries a text
    // and a number as dates while row 1 stays as generated, and both must decode alike.
    json.replace(json.find("\"IsRoot\""), 0, R"("StartDate":"2024/01/01 00:00:00","EndDate":12,)");
    ClientAchievementData::LoadText(json);
    for (const auto& row : ClientAchievementData::Instance()->list) {
        EXPECT_EQ(row.StartDate, plat::DateTime());
        EXPECT_EQ(row.EndDate.Ticks(), 0);
    }
}

TEST_F(MasterDecoder, ATableWithASecondListTakesEitherForm) {
    // A bare array fills list and leaves FreeList empty.
    ClientGachaSettingData::LoadText(RowsJson<ClientGachaSettingData>({{{"GachaID", 1}}}));
    EXPECT_EQ(ClientGachaSettingData::Instance()->list.size(), 1u);
    EXPECT_TRUE(ClientGachaSettingData::Instance()->FreeList.empty());

    const std::string rows = RowsJson<ClientGachaSettingData>({{{"GachaID", 2}}, {{"GachaID", 3}}});
    // FreeList comes before list here, so the object form cannot depend on the order of its keys.
    ClientGachaSettingData::LoadText(R"({"FreeList": )" + RowsJson<ClientGachaSettingData>({{{"GachaID", 9}}}) +
                                     R"(, "list": )" + rows + "}");
    ASSERT_EQ(ClientGachaSettingData::Instance()->list.size(), 2u);
    EXPECT_EQ(ClientGachaSettingData::Instance()->list[1].GachaID, 3);
    ASSERT_EQ(ClientGachaSettingData::Instance()->FreeList.size(), 1u);
    EXPECT_EQ(ClientGachaSettingData::Instance()->FreeList[0].GachaID, 9);
}

// One text that must be refused, with a part of the expected message; the part is enough to tell
// the causes apart.
struct BadAsset {
    const char* name;
    std::string json;
    const char* message;
};

TEST_F(MasterDecoder, ABadAssetFailsTheLoadNamingTableRowAndFieldAndKeepsTheEarlierTable) {
    // Row numbers in messages count from 0, so a fault in the second row is reported as row 1.
    // 2147483648 is one above the largest 32-bit int. The cut texts must be reported as truncated
    // wherever the cut falls, whereas an empty text counts as no JSON document.
    const BadAsset cases[] = {
        {"missing field", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": ""}, {"OS": 12, "StoreUrl": ""}])",
         R"(Master table "VersionData" row 1 field "PatchVersion": missing field)"},
        {"text for an int", R"([{"OS": "11", "PatchVersion": 3, "StoreUrl": ""}])",
         R"(row 0 field "OS": expected an integer)"},
        {"real for an int", R"([{"OS": 11.5, "PatchVersion": 3, "StoreUrl": ""}])",
         R"(row 0 field "OS": expected an integer)"},
        {"int beyond 32 bits", R"([{"OS": 2147483648, "PatchVersion": 3, "StoreUrl": ""}])",
         R"(row 0 field "OS": integer out of the 32-bit range)"},
        {"number for a text", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": 5}])",
         R"(row 0 field "StoreUrl": expected a text)"},
        {"null for a text", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": null}])",
         R"(row 0 field "StoreUrl": expected a text)"},
        {"repeated field", R"([{"OS": 11, "OS": 12, "PatchVersion": 3, "StoreUrl": ""}])",
         R"(row 0 field "OS": repeated field)"},
        {"row not an object", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": ""}, 7])", "row 1: expected an object"},
        {"not an array", R"({"OS": 11})", R"(Master table "VersionData": expected an array of rows)"},
        {"empty text", "", R"(Master table "VersionData": not a JSON document)"},
        {"cut inside a row", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": ""}, {"OS": 1)",
         R"(Master table "VersionData": truncated)"},
        {"cut inside a text", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": "https://st)",
         R"(Master table "VersionData": truncated)"},
        {"cut before the closing bracket", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": ""})",
         R"(Master table "VersionData": truncated)"},
        {"cut after a comma", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": ""},)",
         R"(Master table "VersionData": truncated)"},
        {"content after the rows", R"([] [])", "content after the rows"},
    };
    // Loaded once before the loop, so that each failing case has a valid table it could damage.
    ClientVersionData::LoadText(R"([{"OS": 11, "PatchVersion": 42, "StoreUrl": "https://store"}])");
    for (const BadAsset& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ClientVersionData::LoadText(c.json);
            ADD_FAILURE() << "loaded";
        } catch (const MasterDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Checked after each case: PatchVersion is still 42, so even input whose first row was
        // valid has replaced nothing.
        EXPECT_EQ(ClientVersionData::Instance()->Find(11), 42);
    }
}

TEST_F(MasterDecoder, AFloatFieldRefusesWhatIsNotAJsonNumber) {
    // A quoted number and a boolean have the wrong type, and -Infinity is not part of JSON. 1e99
    // is valid JSON but lies far beyond the largest float, about 3.4e38, and is refused instead of
    // becoming infinity.
    for (const char* value : {"\"0.5\"", "true", "-Infinity", "1e99"}) {
        SCOPED_TRACE(value);
        std::string json = RowsJson<ClientAbilityData>({{{"AbilityID", 1}}});
        json.replace(json.find("\"Value\":0.0"), 11, std::string("\"Value\":") + value);
        EXPECT_THROW(ClientAbilityData::LoadText(json), MasterDataError);
    }
}

TEST_F(MasterDecoder, ARowOfMoreFieldsThanTheDecoderTracksIsRefusedBeforeAnyRowIsRead) {
    std::vector<ClientVersionData::Data> rows;
    const RowList lists[] = {RowList::Of("list", rows)};
    // One field more than the limit. The asset holds a row, so an empty rows vector afterwards
    // shows that the check ran before decoding.
    const std::vector<FieldSlot> wide(master_detail::kMaxRowFields + 1, FieldSlot{"F", FieldKind::Int, nullptr});
    EXPECT_THROW(DecodeMasterAsset("[{}]", "Wide", wide, lists), MasterDataError);
    EXPECT_TRUE(rows.empty());
    // Exactly the limit is accepted. The empty asset keeps the slots from being applied to a row,
    // so this covers the width check alone.
    const std::vector<FieldSlot> widest(master_detail::kMaxRowFields, FieldSlot{"F", FieldKind::DateTime, nullptr});
    EXPECT_NO_THROW(DecodeMasterAsset("[]", "Widest", widest, lists));
}

}  // namespace
