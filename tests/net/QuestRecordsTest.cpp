/*
 * Pins the byte layout of the quest and stage call records in both directions. One table encodes
 * records and compares them with hand-written hex, a second wraps requests and answers in the
 * protocol union and reads them back, and a third decodes short, long and nil-holding documents
 * into fields. The hex is MessagePack: a call's record is an array whose first element is the
 * ProtocolID and whose fields go by position, so moving a field or changing the length breaks
 * these tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/QuestRecords.h"
#include "net/WireCodec.h"
#include "tests/net/WireCases.h"
#include "tests/support/HexBytes.h"

namespace {

// CA marks a 32-bit float, so a zero float takes five bytes while a zero integer is the single
// byte 00; they cannot stand in for each other.
const std::string kFloat0 = "CA 00 00 00 00";
const std::string kFalse5 = "C2 C2 C2 C2 C2";
const std::string kFalse15 = kFalse5 + " " + kFalse5 + " " + kFalse5;
const std::string kFreshMission =
    "9D " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " 00 00 00 00 00 C2 C2 C2";
// Positions 1 to 50 of a fresh end answer: no lists, records or flags, every number 0.
const std::string kFreshQuestResult = "90 90 90 00 " + kFalse5 + " C2 00 00 C2 C0 C2 C0 C2 00 00 00 00 " + kFalse15 +
                                      " C0 00 C0 00 00 00 C2 " + kFloat0 + " 00 C2 " + kFloat0 + " 00 C2 C0";

// Fields a lambda leaves alone keep their defaults and still take up a position, which is why a
// fresh record already has its full length.
TEST(QuestRecords, EncodeToTheServersLayouts) {
    const std::vector<EncodeCase> cases = {
        {"a main-quest start with the first party", Encoded<MainQuestStartReq>([](auto& r) { r.StageID = 15; }),
         "93 CD 03 FF 0F 00"},
        {"an event-quest start", Encoded<DailyQuestStartReq>([](auto& r) {
             // Integers take the shortest form that holds them: 200001 is 0x30D41, too big for 16
             // bits, so it needs CE and four bytes, while slot 2 is the single byte 02.
             r.QuestID = 200001;
             r.SlotNo = 2;
         }),
         "93 CD 04 10 CE 00 03 0D 41 02"},
        {"an older stage start", Encoded<MainStageStartReq>([](auto& r) {
             r.StageID = 3;
             r.SlotNo = 1;
         }),
         "93 CD 03 E9 03 01"},
        {"the event-state fetch", Encoded(DailyQuestGetReq{}), "91 CD 04 0F"},
        {"a game over: no drops, time -1, HP rate -1", Encoded<MainQuestEndReq>([](auto& r) {
             // The enum travels as its number, here 02. Time -1 fits the one-byte negative form
             // FF, but the rate stays a float, so -1.0 is CA BF 80 00 00.
             r.BattleResult = BattleResult::GameOver;
             r.StageID = 15;
             r.StageSN = 9;
             r.Mission = std::make_shared<BattleMissionData>();
             r.Time = -1;
             r.HpRate = -1.0f;
         }),
         "98 CD 04 00 02 0F 09 90 " + kFreshMission + " FF CA BF 80 00 00"},
        {"an event-quest clear with its drops, time and rate at zero", Encoded<DailyQuestEndReq>([](auto& r) {
             r.BattleResult = BattleResult::Clear;
             r.StageID = 100001;
             r.StageSN = 70000;
             r.DropSNs = {5, 300};
             r.Mission = std::make_shared<BattleMissionData>();
         }),
         "98 CD 04 11 01 CE 00 01 86 A1 CE 00 01 11 70 92 05 CD 01 2C " + kFreshMission + " 00 " + kFloat0},
        {"an older stage end has no time or rate; no statistics as nil", Encoded<MainStageEndReq>([](auto& r) {
             r.BattleResult = BattleResult::Retire;
             r.StageID = 2;
         }),
         "96 CD 03 EA 03 02 00 90 C0"},
        {"statistics with two unit changes", Encoded<BattleMissionData>([](auto& m) { m.UnitChangeCount = 2; }),
         "9D " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " 00 02 00 00 00 C2 C2 C2"},
        {"a retire as one byte", Encoded(BattleResult::Retire), "03"},
        {"a start answer: units, enemies with drops and coin, drop list, serial",
         Encoded<MainQuestStartRes>([](auto& r) {
             r.Units = {std::make_shared<UnitData>(UnitData{1, 2, 3, 4, 5, 6, 7})};
             auto enemy = std::make_shared<BattleEnemyData>();
             enemy->No = 1;
             enemy->EnemyID = 40;
             // Only the first four drop values reach the wire, as 94 05 CD 01 2C 01 00. The 9 and
             // 2 are absent from the expected bytes, so a codec that wrote them would fail here.
             enemy->Drop = {std::make_shared<DropData>(DropData{5, 300, 1, 0, 9, 2})};
             enemy->Coin = std::make_shared<DropData>(DropData{6, 0, 0, 50});
             r.Enemies = RecordList<BattleEnemyData>{enemy};
             r.StageSN = 77;
         }),
         "95 CD 03 FF 91 97 01 02 03 04 05 06 07 91 94 01 28 91 94 05 CD 01 2C 01 00 94 06 00 00 32 90 4D"},
        {"a fresh main-quest end answer with the 16-bit header", Encoded(MainQuestEndRes{}),
         "DC 00 33 CD 04 00 " + kFreshQuestResult},
        {"a fresh event-quest end answer in the same layout", Encoded(DailyQuestEndRes{}),
         "DC 00 33 CD 04 11 " + kFreshQuestResult},
        {"a fresh older stage end answer", Encoded(MainStageEndRes{}),
         "DC 00 13 CD 03 EA 90 90 90 00 " + kFalse5 + " C2 00 00 C2 00 C2 00 00 00"},
        {"the event state with one quest of 28 fields", Encoded<DailyQuestGetRes>([](auto& r) {
             r.DailyCategoryList = {std::make_shared<DailyCategoryData>()};
             r.DailyQuestList = {std::make_shared<DailyQuestData>()};
             // Midnight UTC on this day is 1577836800 seconds after the Unix epoch, hex 5E 0B E1
             // 00. It fits 32 bits, so the timestamp takes the short form D6 FF plus four bytes.
             r.DailyCategoryList[0]->LastUpdate = plat::DateTime(2020, 1, 1, 0, 0, 0, plat::DateTimeKind::Utc);
         }),
         "93 CD 04 0F 91 95 00 C2 C2 00 D6 FF 5E 0B E1 00 91 DC 00 1C 00 C2 C2 " + kFalse15 +
             " 00 00 00 00 00 00 00 00 00 00"},
    };
    ExpectEncodings(cases);
}

// The union is an array of two, a key and then the record. The key is not the ProtocolID:
// MainStageStartReq has key 29 (41) but ProtocolID 03 E9 (1001). In this table an answer's key is
// one above its request's, such as 29 and 2A.
TEST(QuestRecords, TravelInTheUnionUnderTheirCallsKeys) {
    struct KeyCase {
        // Held as an interface pointer so that ToWire writes the union wrapper; the concrete
        // records encoded in the test above carry none.
        std::shared_ptr<IProtocol> Record;
        std::string Head;  // the union array, its key and the record's header with its ProtocolID
    };
    const std::vector<KeyCase> cases = {
        {std::make_shared<MainStageStartReq>(), "92 29 93 CD 03 E9"},
        {std::make_shared<MainStageStartRes>(), "92 2A 95 CD 03 E9"},
        {std::make_shared<MainStageEndReq>(), "92 33 96 CD 03 EA"},
        {std::make_shared<MainStageEndRes>(), "92 34 DC 00 13 CD 03 EA"},
        {std::make_shared<MainQuestStartReq>(), "92 CD 01 69 93 CD 03 FF"},
        {std::make_shared<MainQuestStartRes>(), "92 CD 01 6A 95 CD 03 FF"},
        {std::make_shared<MainQuestEndReq>(), "92 CD 01 73 98 CD 04 00"},
        {std::make_shared<MainQuestEndRes>(), "92 CD 01 74 DC 00 33 CD 04 00"},
        {std::make_shared<DailyQuestGetReq>(), "92 CD 02 59 91 CD 04 0F"},
        {std::make_shared<DailyQuestGetRes>(), "92 CD 02 5A 93 CD 04 0F"},
        {std::make_shared<DailyQuestStartReq>(), "92 CD 02 63 93 CD 04 10"},
        {std::make_shared<DailyQuestStartRes>(), "92 CD 02 64 95 CD 04 10"},
        {std::make_shared<DailyQuestEndReq>(), "92 CD 02 6D 98 CD 04 11"},
        {std::make_shared<DailyQuestEndRes>(), "92 CD 02 6E DC 00 33 CD 04 11"},
    };
    for (const auto& c : cases) {
        const Bytes wire = ToWire(c.Record);
        SCOPED_TRACE(ToHex(wire));
        // Both sides go through ToHex, so the spacing in Head does not matter. Only the start is
        // compared, because field layouts belong to the encoding test.
        EXPECT_TRUE(ToHex(wire).starts_with(ToHex(Hex(c.Head))));
        const auto back = FromWire<std::shared_ptr<IProtocol>>(wire);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->UnionMember(), c.Record->UnionMember());
    }
}

// Shows how much the reader forgives: a short array leaves the remaining fields at their defaults,
// a long one has its surplus skipped, and nil becomes an absent optional, an empty list or a null
// pointer, depending on the field.
TEST(QuestRecords, ReadTolerantlyIntoTheirFields) {
    // An end answer of 50 elements: positions 1 to 49, the rare-item flag set and no list after it.
    std::string fiftyElements = "DC 00 32 CD 04 00 90 90 90 0A " + kFalse5 +
                                " C3 02 CD 01 2C C2 C0 C2 C0 C3 CF 00 00 00 01 2A 05 F2 00 2A 03 05 " + kFalse15 +
                                " C0 14 C0 00 00 00 C2 " + kFloat0 + " 00 C2 " + kFloat0 + " 00 C3";
    const std::vector<ReadCase> cases = {
        {"a 50-element end answer leaves the rare items absent", fiftyElements,
         [](const Bytes& doc) {
             const auto res = FromWire<MainQuestEndRes>(doc);
             EXPECT_EQ(res.MoneyCount, 10);
             EXPECT_TRUE(res.IsPlayerLevelUp);
             EXPECT_EQ(res.PlayerLevel, 2);
             EXPECT_EQ(res.PlayerExp, 300);
             EXPECT_TRUE(res.IsItemDrop);
             EXPECT_EQ(res.DropItemSN, 5'000'000'000);
             EXPECT_EQ(res.DropItemID, 42);
             EXPECT_EQ(res.DropItemCount, 3);
             EXPECT_EQ(res.AddMoney, 5);
             EXPECT_EQ(res.StageExp, 20);
             EXPECT_TRUE(res.IsRareItem);
             // The flag is set while the list is missing: the two are read independently, so code
             // that uses the list must test the list itself and not the flag.
             EXPECT_FALSE(res.RareItemList.has_value());
         }},
        {"an empty rare-item list is present and empty",
         "DC 00 33 CD 04 11 " + kFreshQuestResult.substr(0, kFreshQuestResult.size() - 2) + "90",
         [](const Bytes& doc) {
             // The shared string ends in C0, the nil list. The document drops those two characters
             // and puts 90 there, so nil and empty differ by one byte and must stay
             // distinguishable after reading.
             const auto res = FromWire<DailyQuestEndRes>(doc);
             ASSERT_TRUE(res.RareItemList.has_value());
             EXPECT_TRUE(res.RareItemList->empty());
         }},
        {"a result that names no member is kept", "92 CD 04 00 07",
         [](const Bytes& doc) { EXPECT_EQ(static_cast<int>(FromWire<MainQuestEndReq>(doc).BattleResult), 7); }},
        {"a start answer without enemies keeps them absent; nil drops and coin read as none", "95 CD 03 FF C0 C0 C0 05",
         [](const Bytes& doc) {
             const auto res = FromWire<MainQuestStartRes>(doc);
             // The same nil gives different results by field type: Enemies is optional and stays
             // absent, while Units and DropList are plain lists and come out empty.
             EXPECT_FALSE(res.Enemies.has_value());
             EXPECT_TRUE(res.Units.empty() && res.DropList.empty());
             EXPECT_EQ(res.StageSN, 5);
         }},
        {"an enemy with nil drops and a nil coin, then one with an empty drop list",
         "95 CD 04 10 90 92 94 01 02 C0 C0 94 02 03 90 C0 90 06",
         [](const Bytes& doc) {
             const auto res = FromWire<DailyQuestStartRes>(doc);
             ASSERT_TRUE(res.Enemies.has_value());
             ASSERT_EQ(res.Enemies->size(), 2u);
             EXPECT_TRUE(res.Enemies->at(0)->Drop.empty());
             EXPECT_EQ(res.Enemies->at(0)->Coin, nullptr);
             EXPECT_EQ(res.Enemies->at(1)->EnemyID, 3);
         }},
        {"a drop reads its four positions and leaves stage and kind at 0; extra positions are skipped",
         "95 CD 03 E9 90 91 94 01 02 91 96 05 CD 01 2C 01 00 A1 78 07 C0 90 00",
         [](const Bytes& doc) {
             // The drop's header 96 announces six elements. Four are read as 5, 300, 1 and 0; the
             // string A1 78 and the 07 are passed over whatever their type, so neither ends up in
             // StageID or ObjectType.
             const auto res = FromWire<MainStageStartRes>(doc);
             const auto& drop = res.Enemies->at(0)->Drop.at(0);
             EXPECT_EQ(drop->DropSN, 5);
             EXPECT_EQ(drop->ItemID, 300);
             EXPECT_EQ(drop->ItemCount, 1);
             EXPECT_EQ(drop->StageID, 0);
             EXPECT_EQ(drop->ObjectType, 0);
         }},
        {"a 19-element quest record and a 4-element category keep the rest at zero",
         "93 CD 04 0F 91 94 07 C3 C2 03 91 DC 00 13 09 C3 C3 " + kFalse15 + " 04",
         [](const Bytes& doc) {
             const auto res = FromWire<DailyQuestGetRes>(doc);
             const auto& category = res.DailyCategoryList.at(0);
             EXPECT_EQ(category->RemainCount, 3);
             EXPECT_EQ(category->LastUpdate, plat::DateTime());
             const auto& quest = res.DailyQuestList.at(0);
             EXPECT_EQ(quest->QuestID, 9);
             EXPECT_TRUE(quest->IsClear);
             // Drop1 is element 19, the last one sent, so the 04 lands there and the drops after
             // it keep zero.
             EXPECT_EQ(quest->Drop1, 4);
             EXPECT_EQ(quest->Drop2, 0);
             EXPECT_EQ(quest->Drop10, 0);
         }},
    };
    CheckReads(cases);
}

// A short array alone is accepted, so what fails here is the string A1 78: first where the integer
// StageSN belongs, then as an item of a record list. The exception means the caller gets no
// half-filled record.
TEST(QuestRecords, AWrongTypeInAnyPositionFailsTheWholeAnswer) {
    EXPECT_THROW(FromWire<MainQuestStartRes>(Hex("95 CD 03 FF 90 90 90 A1 78")), WireError);
    EXPECT_THROW(FromWire<MainQuestEndRes>(Hex("93 CD 04 00 90 91 A1 78")), WireError);
}

}  // namespace
