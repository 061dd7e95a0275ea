/*
 * Player and store records are read from hand-written MessagePack arrays and compared field by
 * field. The cases cover how a record reacts when an array is shorter or longer than its fields,
 * and what a nil means for a name, a record pointer, a list and a record held by value. Several
 * cases work on a reader directly, because the bytes left over show exactly how much was consumed.
 * CheckReads runs the table, and the one failing read has its own test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player/HouseBuffData.h"
#include "data/player/MainQuestData.h"
#include "data/player/PartyData.h"
#include "data/player/RecordList.h"
#include "data/player/UnitData.h"
#include "data/player/UseItem.h"
#include "data/player/WeaponData.h"
#include "net/StoreRecords.h"
#include "net/WireCodec.h"
#include "tests/net/WireCases.h"
#include "tests/support/HexBytes.h"

namespace {

using plat::DateTimeOffset;

// Drop1 at position 19 is the last one a 20-element array holds.
const std::string kMainQuest20 = "DC 00 14 07 C3 C2 02 C3 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 09";

// Missing trailing elements leave their fields at the defaults, and surplus elements are skipped.
TEST(PlayerRecordWire, RecordsReadBackFieldForFieldAndTolerateOtherLengths) {
    const std::vector<ReadCase> cases = {
        {"UnitData 1..7 is the seven-element array and reads back", "97 01 02 03 04 05 06 07",
         [](const Bytes& doc) {
             // Seven different values, so two fields swapped in the declaration would be noticed.
             EXPECT_EQ(ToHex(ToWire(UnitData{1, 2, 3, 4, 5, 6, 7})), ToHex(doc));
             const auto unit = FromWire<UnitData>(doc);
             EXPECT_EQ(
                 std::tie(unit.UnitSN, unit.UnitID, unit.Level, unit.Exp, unit.Awakening, unit.Limit, unit.WeaponSN),
                 std::make_tuple(1, 2, 3, 4, 5, 6, 7));
         }},
        {"an eighth UnitData element is skipped whatever it holds",
         "98 01 02 03 04 05 06 07 81 01 92 01 93 02 03 A1 61 C0",
         [](const Bytes& doc) {
             WireReader r(doc);
             UnitData unit;
             Wire<UnitData>::Read(r, unit);
             EXPECT_EQ(unit.WeaponSN, 7);
             // The eighth element is {1: [1, [2, 3, "a"]]}. The final C0 lies outside the record,
             // and being all that is left proves that the nested value was skipped to its exact
             // end.
             EXPECT_EQ(ToHex(Bytes(r.Rest().begin(), r.Rest().end())), "C0");
         }},
        {"MainQuestData has the 16-bit header and a 20-element read fills what it has", kMainQuest20,
         [](const Bytes& doc) {
             const Bytes full = ToWire(MainQuestData{});
             EXPECT_EQ(ToHex(Bytes(full.begin(), full.begin() + 3)), "DC 00 1D");
             // 1D is 29 elements, and a default record writes each of them in one byte, so the
             // document has 32 bytes.
             EXPECT_EQ(full.size(), 3u + 29u);
             const auto quest = FromWire<MainQuestData>(doc);
             EXPECT_EQ(quest.StageID, 7);
             EXPECT_TRUE(quest.IsOpen);
             EXPECT_FALSE(quest.IsClear);
             EXPECT_EQ(quest.WeaponLimit, 2);
             EXPECT_TRUE(quest.IsWeapon1);
             EXPECT_EQ(quest.Drop1, 9);
             // These fields lie beyond the twentieth element and keep their zero.
             EXPECT_EQ(quest.Drop2 + quest.Drop5 + quest.Drop10, 0);
         }},
        {"a PartyData with a null name writes nil and reads it back null", "99 05 01 C0 0A 0B 0C 00 00 15",
         [](const Bytes& doc) {
             // The missing name is written as C0 in its place, so the fields after it keep their
             // positions.
             PartyData party{5, 1, std::nullopt, 10, 11, 12, 0, 0, 21};
             EXPECT_EQ(ToHex(ToWire(party)), ToHex(doc));
             const auto back = FromWire<PartyData>(doc);
             EXPECT_FALSE(back.Name.has_value());
             EXPECT_EQ(back.Weapon3, 21);
         }},
        {"a nil WeaponData is an absent record and consumes one byte", "C0 01",
         [](const Bytes& doc) {
             WireReader r(doc);
             // Starts with a record in place, so the read must reset the pointer and not merely
             // leave it alone.
             std::shared_ptr<WeaponData> weapon = std::make_shared<WeaponData>();
             Wire<std::shared_ptr<WeaponData>>::Read(r, weapon);
             EXPECT_EQ(weapon, nullptr);
             EXPECT_EQ(r.Remaining(), 1u);
         }},
        {"the zero DateTimeOffset round-trips in HouseBuffData", "",
         [](const Bytes&) {
             // This case has no document in the table. It encodes its own record, whose two dates
             // are left at their defaults, and compares the bytes again after a round trip.
             HouseBuffData buff;
             buff.UseCount = 1;
             buff.BuffID = 3;
             const auto back = FromWire<HouseBuffData>(ToWire(buff));
             EXPECT_TRUE(back.StartDate.EqualsExact(DateTimeOffset()));
             EXPECT_TRUE(back.EndDate.EqualsExact(DateTimeOffset()));
             EXPECT_EQ(back.UseCount, 1);
             EXPECT_EQ(back.BuffID, 3);
             EXPECT_EQ(ToWire(back), ToWire(buff));
         }},
        {"a nil in a list of records is an absent entry", "92 C0 94 01 02 03 04",
         [](const Bytes& doc) {
             const auto weapons = FromWire<RecordList<WeaponData>>(doc);
             // The nil keeps its index as a null pointer. Leaving such entries out is the work of
             // the sign-in fill, not of the reader.
             ASSERT_EQ(weapons.size(), 2u);
             EXPECT_EQ(weapons[0], nullptr);
             EXPECT_EQ(weapons[1]->Reinforce, 4);
         }},
        {"a Product of six elements leaves the campaign fields at zero", "96 A1 70 A1 6E 64 05 03 02",
         [](const Bytes& doc) {
             const auto product = FromWire<Product>(doc);
             EXPECT_EQ(product.ProductID, "p");
             EXPECT_EQ(product.ProductPrice, 100);
             EXPECT_EQ(product.BonusCash, 2);
             // The array ends after BonusCash, so the two campaign fields are not read at all.
             EXPECT_FALSE(product.EventFlag);
             EXPECT_EQ(product.EventNo, 0);
         }},
        {"a Product of nine elements has the ninth skipped", "99 A1 70 C0 00 00 00 00 C3 07 92 01 02 2A",
         [](const Bytes& doc) {
             WireReader r(doc);
             Product product;
             Wire<Product>::Read(r, product);
             EXPECT_TRUE(product.EventFlag);
             EXPECT_EQ(product.EventNo, 7);
             // The ninth element is the array [1, 2], and the 2A behind it must remain unread.
             EXPECT_EQ(r.Remaining(), 1u);
         }},
        {"a ProductListGetRes with nil products reads as no products and keeps IsBirthDay", "93 0E C0 C3",
         [](const Bytes& doc) {
             const auto res = FromWire<ProductListGetRes>(doc);
             // The nil counts as one element, so the flag after it is still read from the third
             // position.
             EXPECT_TRUE(res.Products.empty());
             EXPECT_TRUE(res.IsBirthDay);
         }},
    };
    CheckReads(cases);
}

// UseItem is held by value here, so a nil has no absent form to become, unlike the record pointers
// above. The exact message is part of the check.
TEST(PlayerRecordWire, ANilWhereAUseItemStandsFailsTheRead) {
    try {
        FromWire<std::vector<UseItem>>(Hex("92 92 01 02 C0"));
        FAIL() << "a nil UseItem was read";
    } catch (const WireError& e) {
        EXPECT_STREQ(e.what(), "typecode is null, struct not supported");
    }
}

}  // namespace
