/*
 * Pins the MessagePack form of protocol records byte by byte, in both directions. Encoding cases
 * compare ToWire's output with hex text, reading cases pass hex through FromWire and inspect the
 * fields, and failing cases expect a WireError. Records travel as arrays addressed by position,
 * and protocol records as a pair of union key and record. The tables are run by loops that name
 * the current case in each failure. Round trips and time zone conversion are tested separately at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/FrameRecords.h"
#include "net/InnRecords.h"
#include "net/PartyUnitRecords.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "net/WireCodec.h"
#include "platform/device/Device.h"
#include "tests/net/WireCases.h"
#include "tests/support/HexBytes.h"
#include "tests/support/SampleRecords.h"

namespace {

using plat::DateTime;
using plat::DateTimeKind;
using plat::DateTimeOffset;

// The parameter type turns a pointer to a concrete record into a pointer to IProtocol. Encoded
// deduces its type from the argument, so without this step it would see the concrete type and not
// the union.
std::shared_ptr<IProtocol> Union(std::shared_ptr<IProtocol> record) {
    return record;
}

std::shared_ptr<FavoriteUnitChangeReq> FavoriteUnit(std::int32_t unitID) {
    auto req = std::make_shared<FavoriteUnitChangeReq>();
    req->UnitID = unitID;
    return req;
}

// A timestamp 96: extension header of 12 bytes with type -1, four bytes of nanoseconds, then
// signed 64-bit seconds. The seconds are -62135596800, midnight of 1 January of year 1 counted
// from 1970. The 32 and 64 bit forms hold unsigned seconds and cannot express it.
constexpr std::string_view kZeroTimestamp = "C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00";

// Numbers take the shortest form for their value, whatever their declared width. 200 is above the
// fixint limit of 127 and becomes CC C8; -33 is one below the negative fixint limit of -32 and
// becomes D0 DF. Floats are the exception: 0 still takes five bytes.
TEST(WireBytes, EveryValueEncodesToItsExactBytes) {
    // Two time cases worked out. For half a second, the nanoseconds sit above 34 bits of seconds,
    // so 500000000 is shifted left by two and reads 77 35 94 00. For the DateTimeOffset, 09:00 is
    // written as though it were UTC, so its seconds lie 32400 above those of midnight, and the
    // offset of 540 minutes follows as CD 02 1C.
    const std::vector<EncodeCase> cases = {
        {"ProtocolID 1042 as uint 16", Encoded(ProtocolID::PassivePointResetMoney), "CD 04 12"},
        {"ProtocolID 10 as fixint", Encoded(ProtocolID::Alive), "0A"},
        {"Result -1043 as int 16", Encoded(std::int16_t{-1043}), "D1 FB ED"},
        {"Result 99 as fixint", Encoded(std::int16_t{99}), "63"},
        {"int64 200 as uint 8", Encoded(std::int64_t{200}), "CC C8"},
        {"int64 70000 as uint 32", Encoded(std::int64_t{70000}), "CE 00 01 11 70"},
        {"int64 5e9 as uint 64", Encoded(std::int64_t{5'000'000'000}), "CF 00 00 00 01 2A 05 F2 00"},
        {"int64 -33 as int 8", Encoded(std::int64_t{-33}), "D0 DF"},
        {"int32 -1 as negative fixint", Encoded(std::int32_t{-1}), "FF"},
        {"int32 -129 as int 16", Encoded(std::int32_t{-129}), "D1 FF 7F"},
        {"float 1.5 as float 32", Encoded(1.5f), "CA 3F C0 00 00"},
        {"float 0 still as float 32", Encoded(0.0f), "CA 00 00 00 00"},
        {"DateTime 2020-01-01Z as timestamp 32", Encoded(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc)),
         "D6 FF 5E 0B E1 00"},
        {"sub-second DateTime as timestamp 64", Encoded(DateTime(2020, 1, 1, 0, 0, 0, 500, DateTimeKind::Utc)),
         "D7 FF 77 35 94 00 5E 0B E1 00"},
        {"zero DateTime as timestamp 96", Encoded(DateTime(0, DateTimeKind::Utc)), std::string(kZeroTimestamp)},
        {"DateTimeOffset as [clock as UTC, minutes]", Encoded(DateTimeOffset(DateTime(2020, 1, 1, 9, 0, 0), 540)),
         "92 D6 FF 5E 0C 5F 90 CD 02 1C"},
        {"data record from position 0", Encoded(SampleUnit{1, 2, 3, 4, 5, 6, 7}), "97 01 02 03 04 05 06 07"},
        {"null string, list, map, bytes and record as nil", Encoded(SampleBag{}),
         "9B C0 C0 C0 C0 C0 90 90 CA 00 00 00 00 C2 " + std::string(kZeroTimestamp) + " 92 " +
             std::string(kZeroTimestamp) + " 00"},
        {"an empty but present byte array as bin 8 of length 0",
         Encoded(std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{})), "C4 00"},
        {"an empty string as fixstr 0", Encoded(std::string()), "A0"},
        {"AliveReq in the union", Encoded(Union(std::make_shared<AliveReq>())), "92 CD 02 13 91 0A"},
        {"FavoriteUnitChangeReq carries 1005", Encoded(Union(FavoriteUnit(7))), "92 CC 8D 92 CD 03 ED 07"},
        {"TrainingCheckTimeReq carries 1016", Encoded(Union(std::make_shared<TrainingCheckTimeReq>())),
         "92 CC BF 91 CD 03 F8"},
        {"a record outside the union as nil", Encoded(Union(std::make_shared<LibraryEnemyGetReq>())), "C0"},
        {"no record as nil", Encoded(std::shared_ptr<IProtocol>()), "C0"},
        {"heartbeat envelope of UserSN 123",
         Encoded(ProtocolReq(123, std::make_shared<AliveReq>(), 11, 0, std::string(), std::string())),
         "96 7B 92 CD 02 13 91 0A 0B 00 A0 A0"},
        {"response envelope", Encoded([] {
             // Six positions result: -1043 as D1 FB ED, the unset record as C0, then the flags for
             // new patch, new version, maintenance and authentication, of which the third is C3.
             ProtocolRes res;
             res.Result = -1043;
             res.IsMaintenance = true;
             return res;
         }()),
         "96 D1 FB ED C0 C2 C2 C3 C2"},
    };
    ExpectEncodings(cases);
}

// The number of elements in a document may differ from the number of fields: surplus elements are
// passed over and absent ones leave the default. That lets the two ends disagree about trailing
// fields.
TEST(WireBytes, DocumentsReadTolerantlyIntoTheirFields) {
    const std::vector<ReadCase> cases = {
        {"extra elements, a map and an array, are skipped whole",
         "99 01 02 03 04 05 06 07 92 93 01 02 03 A1 78 81 A1 61 C0",
         [](const Bytes& doc) {
             // The header announces nine elements for seven fields. The eighth is an array holding
             // another array and a string, the ninth a map, so skipping has to walk nested
             // contents and not just one header.
             const auto unit = FromWire<SampleUnit>(doc);
             EXPECT_EQ(unit.UnitSN, 1);
             EXPECT_EQ(unit.WeaponSN, 7);
         }},
        {"missing positions keep zero", "93 01 02 03",
         [](const Bytes& doc) {
             const auto unit = FromWire<SampleUnit>(doc);
             EXPECT_EQ(unit.Level, 3);
             EXPECT_EQ(unit.Exp, 0);
             EXPECT_EQ(unit.WeaponSN, 0);
         }},
        {"nil reads back as null, not empty", "95 C0 C0 C0 C0 C0",
         [](const Bytes& doc) {
             // Null and empty are distinct states of these fields, so nil must leave the optional
             // without a value. The next case is the counterpart with present but empty values.
             const auto bag = FromWire<SampleBag>(doc);
             EXPECT_FALSE(bag.Name.has_value());
             EXPECT_FALSE(bag.SNs.has_value());
             EXPECT_FALSE(bag.Counts.has_value());
             EXPECT_FALSE(bag.Data.has_value());
             EXPECT_EQ(bag.Unit, nullptr);
         }},
        {"empty values read back as empty, not null", "94 A0 90 80 C4 00",
         [](const Bytes& doc) {
             const auto bag = FromWire<SampleBag>(doc);
             // The next line dereferences all four, hence an ASSERT. It leaves just this lambda,
             // and CheckReads goes on with the following case.
             ASSERT_TRUE(bag.Name && bag.SNs && bag.Counts && bag.Data);
             EXPECT_TRUE(bag.Name->empty() && bag.SNs->empty() && bag.Counts->empty() && bag.Data->empty());
         }},
        {"a float field takes an integer; a nil list entry is an absent record",
         "98 C0 C0 81 05 06 C0 C0 92 C0 91 09 91 92 2A 03 FD",
         [](const Bytes& doc) {
             // FD at the end is the fixint -3, read into the float field. In the unit list C0
             // becomes a null pointer that keeps its place, so the record with number 9 stays at
             // index 1.
             const auto bag = FromWire<SampleBag>(doc);
             EXPECT_EQ(bag.Counts->at(5), 6);
             ASSERT_EQ(bag.Units.size(), 2u);
             EXPECT_EQ(bag.Units[0], nullptr);
             EXPECT_EQ(bag.Units[1]->UnitSN, 9);
             ASSERT_EQ(bag.Uses.size(), 1u);
             EXPECT_EQ(bag.Uses[0].ItemSN, 42);
             EXPECT_EQ(bag.Rate, -3.0f);
         }},
        {"timestamps of all three forms read as UTC",
         "9B C0 C0 C0 C0 C0 90 90 CA 00 00 00 00 C3 D7 FF 77 35 94 00 5E 0B E1 00 92 " + std::string(kZeroTimestamp) +
             " 00",
         [](const Bytes& doc) {
             // When comes in the 64 bit form and Opened in the 96 bit form; the 32 bit form is
             // read on its own below. The expected date is built without a kind, so the kind gets
             // its own check.
             const auto bag = FromWire<SampleBag>(doc);
             EXPECT_EQ(bag.When, DateTime(2020, 1, 1, 0, 0, 0, 500));
             EXPECT_EQ(bag.When.Kind(), DateTimeKind::Utc);
             EXPECT_TRUE(bag.Opened.EqualsExact(DateTimeOffset()));
             EXPECT_TRUE(bag.Flag);
             EXPECT_EQ(FromWire<DateTime>(Hex("D6 FF 5E 0B E1 00")), DateTime(2020, 1, 1));
         }},
        {"position 0 of a response record is dropped, extras skipped", "93 CD 03 E7 D6 FF 5E 0B E1 00 81 01 02",
         [](const Bytes& doc) { EXPECT_EQ(FromWire<ServerTimeGetRes>(doc).Date, DateTime(2020, 1, 1)); }},
        {"response envelope with its record", "96 00 92 CD 02 14 91 0A C3 C2 C3 C2",
         [](const Bytes& doc) {
             // After result 0 comes the pair of key CD 02 14 and record 91 0A. The flags
             // alternate, so two neighbours read in swapped order would show.
             const auto res = FromWire<ProtocolRes>(doc);
             EXPECT_NE(res.ResAs<AliveRes>(), nullptr);
             EXPECT_TRUE(res.IsNewPatch && !res.IsNewVersion && res.IsMaintenance && !res.IsAuth);
         }},
        {"nil in the union reads as no record", "96 00 C0 C2 C2 C2 C2",
         [](const Bytes& doc) { EXPECT_EQ(FromWire<ProtocolRes>(doc).Res, nullptr); }},
        {"a short response envelope leaves the rest at zero", "91 D1 FB ED",
         [](const Bytes& doc) {
             const auto res = FromWire<ProtocolRes>(doc);
             EXPECT_EQ(res.Result, -1043);
             EXPECT_EQ(res.Res, nullptr);
             EXPECT_FALSE(res.IsNewPatch || res.IsNewVersion || res.IsMaintenance || res.IsAuth);
         }},
        {"the union key, not position 0, decides the class", "92 92 CC 8D 92 CD 03 ED 07 92 CC BF 91 CD 03 F8",
         [](const Bytes& doc) {
             // Key CC 8D selects FavoriteUnitChangeReq although position 0 holds 1005, the number
             // of HouseLevelUp. Whoever looks up the class by that number would get the wrong
             // record.
             const auto both = FromWire<std::vector<std::shared_ptr<IProtocol>>>(doc);
             const auto favorite = ProtocolCast<FavoriteUnitChangeReq>(both.at(0));
             ASSERT_NE(favorite, nullptr);
             EXPECT_EQ(favorite->UnitID, 7);
             EXPECT_EQ(favorite->GetProtocolID(), ProtocolID::HouseLevelUp);
             EXPECT_NE(ProtocolCast<TrainingCheckTimeReq>(both.at(1)), nullptr);
         }},
    };
    CheckReads(cases);
}

// An empty Message accepts any WireError, which leaves the wording free to change where nothing
// depends on it.
struct FailCase {
    std::string Name;
    std::string Document;
    std::function<void(const std::vector<std::uint8_t>&)> Read;
    std::string Message;  // the exact message, when it is part of the contract
};

// Fixes the type to read, so that cases for different types fit in one table. The value read is
// dropped, since these cases are about the exception.
template <class T>
std::function<void(const std::vector<std::uint8_t>&)> ReadAs() {
    return [](const Bytes& doc) { FromWire<T>(doc); };
}

TEST(WireBytes, MalformedElementsFailTheWholeRead) {
    // Shared by the cases with three elements and with one, because a union must have exactly two.
    const std::string union3 = "Invalid Union data was detected. Type:global::IProtocol";
    // A short array is fine, but a broken promise is not: 93 01 02 03 reads as a unit with
    // defaults, while 97 01 02 announces seven elements, delivers two and fails. Likewise CE 80 00
    // 00 00 is well formed, but its 2147483648 is one more than an int32 holds.
    const std::vector<FailCase> cases = {
        {"a float 64 in a float field", "98 C0 C0 C0 C0 C0 90 90 CB 3F F8 00 00 00 00 00 00", ReadAs<SampleBag>(), ""},
        {"a string where an integer is declared", "92 01 A1 78", ReadAs<SampleUnit>(), ""},
        {"nil where an integer is declared", "91 C0", ReadAs<SampleUnit>(), ""},
        {"nil where a bool is declared", "99 C0 C0 C0 C0 C0 90 90 00 C0", ReadAs<SampleBag>(), ""},
        {"nil where a DateTime is declared", "92 0B C0", ReadAs<ServerTimeGetRes>(), ""},
        {"an integer beyond the declared type", "92 01 CE 80 00 00 00", ReadAs<SampleUnit>(), ""},
        {"a negative value in an unsigned field", "FF", ReadAs<std::uint16_t>(), ""},
        {"nil where a value record stands", "97 C0 C0 C0 C0 C0 90 91 C0", ReadAs<SampleBag>(),
         "typecode is null, struct not supported"},
        {"a DateTimeOffset of three elements", "93 " + std::string(kZeroTimestamp) + " 00 00", ReadAs<DateTimeOffset>(),
         ""},
        {"a timestamp of another length", "D5 FF 00 01", ReadAs<DateTime>(), ""},
        {"an extension of another type as a DateTime", "D6 05 00 00 00 00", ReadAs<DateTime>(), ""},
        {"a timestamp beyond the last date", "C7 0C FF 00 00 00 00 00 00 00 FF 00 00 00 00", ReadAs<DateTime>(), ""},
        {"a duplicate map key", "83 01 02 01 03 04 05", (ReadAs<std::map<std::int64_t, std::int32_t>>()), ""},
        {"a truncated document", "97 01 02", ReadAs<SampleUnit>(), ""},
        {"a truncated string", "A5 61 62", ReadAs<std::string>(), ""},
        {"a union of three elements", "96 00 93 CD 02 14 91 0A 00", ReadAs<ProtocolRes>(), union3},
        {"a union of one element", "92 00 91 CD 02 14", ReadAs<ProtocolRes>(), union3},
        // Read as no record, it would pass for an answer without a body.
        {"a key of no member", "96 07 92 CD 27 0F 82 01 92 01 02 A1 61 93 C0 C0 C0 C3 C3 C3 C3", ReadAs<ProtocolRes>(),
         "a record key that no record of the union has"},
        {"an absent envelope", "C0", ReadAs<ProtocolRes>(), "typecode is null, struct not supported"},
        {"an array count beyond the input while skipping", "92 0B DD FF FF FF FF", ReadAs<AliveRes>(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Just WireError is caught. An exception of another type leaves the loop and fails the
        // test, so malformed input has to be reported as this one type.
        try {
            c.Read(Hex(c.Document));
            // Records the failure without returning, so the remaining cases still run.
            ADD_FAILURE() << "read did not fail";
        } catch (const WireError& e) {
            if (!c.Message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.Message);
            }
        }
    }
}

// The position is needed to find a fault from a log, but the document may hold private data, so
// the text must not quote it.
TEST(WireBytes, AFailedReadNamesWhereItFailedButNoValue) {
    try {
        FromWire<ProtocolRes>(Hex("92 00 93 CD 02 14 91 0A 00"));
        FAIL() << "read did not fail";
    } catch (const WireError& e) {
        EXPECT_EQ(e.Path(), "ProtocolRes.Res");
    }
    try {
        // The elements are 12345, 2 and the string "abc" where an integer belongs. The path ends
        // in the index of the bad element, and the text may show neither that string nor the
        // number read before it.
        FromWire<SampleUnit>(Hex("93 CD 30 39 02 A3 61 62 63"));
        FAIL() << "read did not fail";
    } catch (const WireError& e) {
        EXPECT_EQ(e.Path(), "SampleUnit[2]");
        EXPECT_EQ(std::string(e.what()).find("abc"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("12345"), std::string::npos);
    }
}

TEST(WireBytes, RecordsRoundTripFieldForField) {
    SampleBag bag;
    bag.Name = "パーティ1";
    // Twenty entries go past the 15 that a one-byte array header can count, and 9000000000 needs
    // more than 32 bits. The 300 bytes below likewise exceed the 255 of the short binary form.
    bag.SNs = std::vector<std::int64_t>(20, 9'000'000'000);
    bag.Counts = std::map<std::int64_t, std::int32_t>{{1, -5}, {1'000'000, 0}};
    bag.Data = std::vector<std::uint8_t>(300, 0xAB);
    bag.Unit = std::make_shared<SampleUnit>(SampleUnit{-1, 2, 3, 4, 5, 6, 7});
    bag.Units = {nullptr, std::make_shared<SampleUnit>(SampleUnit{8})};
    bag.Uses = {{3, 4}};
    bag.Rate = 0.1f;
    bag.Flag = true;
    // The extra ticks give the time a part below the millisecond argument, which must survive the
    // trip.
    bag.When = DateTime(2031, 5, 6, 7, 8, 9, 10, DateTimeKind::Utc).AddTicks(1234);
    bag.Opened = DateTimeOffset(DateTime(1999, 12, 31, 23, 59, 59), -300);

    const auto back = FromWire<SampleBag>(ToWire(bag));
    EXPECT_EQ(back.Name, bag.Name);
    EXPECT_EQ(back.SNs, bag.SNs);
    EXPECT_EQ(back.Counts, bag.Counts);
    EXPECT_EQ(back.Data, bag.Data);
    // Reading creates new records, so the pointers differ and the fields behind them are compared.
    EXPECT_EQ(back.Unit->UnitSN, -1);
    EXPECT_EQ(back.Unit->WeaponSN, 7);
    EXPECT_EQ(back.Units[0], nullptr);
    EXPECT_EQ(back.Units[1]->UnitSN, 8);
    EXPECT_EQ(back.Uses[0].Count, 4);
    EXPECT_EQ(back.Rate, 0.1f);
    EXPECT_EQ(back.When, bag.When);
    EXPECT_TRUE(back.Opened.EqualsExact(bag.Opened));

    // std::vector<bool> hands out proxy objects in place of bool references, so code that works
    // for other element types may not work for it.
    const std::vector<bool> flags = {true, false, true};
    EXPECT_EQ(FromWire<std::vector<bool>>(ToWire(flags)), flags);
}

TEST(WireBytes, ALocalDateTimeIsConvertedToUtcBeforeWriting) {
    // Nine hours ahead of UTC, 09:00 local is midnight UTC, the same instant as in the table
    // above. A time without a kind is expected to give the same bytes, so it is treated as local.
    plat::Device::SetTimeZone(plat::TimeZone::Fixed(9 * 60));
    const Bytes local = ToWire(DateTime(2020, 1, 1, 9, 0, 0, DateTimeKind::Local));
    const Bytes unspecified = ToWire(DateTime(2020, 1, 1, 9, 0, 0));
    // The same clock reading in a zone five hours behind UTC must come out as 14:00 UTC, which
    // shows that the zone is looked up at the time of writing.
    plat::Device::SetTimeZone(plat::TimeZone::Fixed(-5 * 60));
    const Bytes elsewhere = ToWire(DateTime(2020, 1, 1, 9, 0, 0, DateTimeKind::Local));
    // The zone is shared by the whole process, so it is reset once the zone-dependent values are
    // encoded. The UTC value written below does not depend on it.
    plat::Device::Reset();

    EXPECT_EQ(ToHex(local), "D6 FF 5E 0B E1 00");
    EXPECT_EQ(ToHex(unspecified), "D6 FF 5E 0B E1 00");
    EXPECT_EQ(ToHex(elsewhere), ToHex(ToWire(DateTime(2020, 1, 1, 14, 0, 0, DateTimeKind::Utc))));
}

}  // namespace
