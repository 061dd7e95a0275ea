/*
 * Reads hand-written answers into the home screen's records and checks that each value lands in
 * the right field. Records are arrays whose first element is the call's number, so a field is
 * known by its position alone and a swap of two neighbours of the same type would go unnoticed
 * without distinct values. The cases also cover arrays that are longer or shorter than the record
 * and lists that are nil or empty. A second test covers the rule that decides whether a gacha
 * answer can be applied.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/InnRecords.h"
#include "net/PartyUnitRecords.h"
#include "net/WireCodec.h"
#include "tests/net/WireCases.h"
#include "tests/support/HexBytes.h"

namespace {

using plat::DateTime;
using plat::DateTimeOffset;

TEST(HomeCallRecords, AnswersReadTheirFieldsByPosition) {
    const std::vector<ReadCase> cases = {
        {"PassivePointResetMoney carries the free stones before the paid ones", "94 CD 04 12 0C 1E 28",
         [](const Bytes& doc) {
             // The document is [1042, 12, 30, 40]. The gacha answer below holds its two cash
             // fields in the opposite order, real before bonus, so the order cannot be carried
             // over from one record to another.
             const auto res = FromWire<PassivePointResetMoneyRes>(doc);
             EXPECT_EQ(res.RemainPoint, 12);
             EXPECT_EQ(res.BonusCash, 30);
             EXPECT_EQ(res.RealCash, 40);
         }},
        {"a fifth element of the training check is skipped", "95 CD 04 08 91 95 01 09 D6 FF 5E 0B E1 00 C2 05 90 90 07",
         [](const Bytes& doc) {
             // The single training entry is [1, 9, a timestamp, false, 5], which puts UnitSN
             // second and AddExp fifth. The trailing 07 lies past the last field and must not
             // disturb the ones before it.
             const auto res = FromWire<TrainingCheckTime1Res>(doc);
             // The lists are optional, so they are asserted present before being dereferenced; a
             // failure here ends the case instead of reading an absent list.
             ASSERT_TRUE(res.Training && res.TrainingRent && res.Units);
             ASSERT_EQ(res.Training->size(), 1u);
             EXPECT_EQ(res.Training->at(0)->UnitSN, 9);
             EXPECT_EQ(res.Training->at(0)->AddExp, 5);
             EXPECT_TRUE(res.TrainingRent->empty());
         }},
        {"a short training check leaves the missing lists absent", "92 CD 04 08 90",
         [](const Bytes& doc) {
             // Only the number 1032 and one empty list arrive. The list that was sent is present
             // and empty, while the two that were not sent stay absent, so the two states can be
             // told apart.
             const auto res = FromWire<TrainingCheckTime1Res>(doc);
             ASSERT_TRUE(res.Training.has_value());
             EXPECT_TRUE(res.Training->empty());
             EXPECT_FALSE(res.TrainingRent.has_value());
             EXPECT_FALSE(res.Units.has_value());
         }},
        {"a nil unit of a training placement is absent", "92 CD 03 F8 C0",
         [](const Bytes& doc) { EXPECT_EQ(FromWire<TrainingUnitUpRes>(doc).Unit, nullptr); }},
        {"the gacha answer's fourteen positions",
         "9E CD 04 05 91 97 0B 65 01 00 00 00 00 91 94 01 00 00 00 03 00 00 0A 14 00 05 C2 C3 07 08",
         [](const Bytes& doc) {
             // After the two lists come 3, 0, 0, 10, 20, 0, 5, false, true, 7 and 8: rank is the
             // fourth position, the two cash fields the seventh and eighth, the ticket count the
             // tenth, and the level-up flag, level and experience the last three.
             const auto res = FromWire<GachaPlayRes>(doc);
             ASSERT_TRUE(res.HasValidDraws());
             EXPECT_EQ(res.UnitList->at(0)->UnitID, 101);
             EXPECT_EQ(res.ResultList->at(0)->ResultType, GachaResultType::Unit);
             EXPECT_EQ(res.Rank, 3);
             EXPECT_EQ(res.RealCash, 10);
             EXPECT_EQ(res.BonusCash, 20);
             EXPECT_EQ(res.RemainGachaTicketCount, 5);
             EXPECT_TRUE(res.IsPlayerLevelUp);
             EXPECT_EQ(res.PlayerLevel, 7);
             EXPECT_EQ(res.PlayerExp, 8);
         }},
        {"free-draw counters: nil stays absent, empty stays empty", "92 CD 04 09 C0",
         [](const Bytes& doc) {
             EXPECT_FALSE(FromWire<GachaCheckRes>(doc).FreeData.has_value());
             const auto empty = FromWire<GachaCheckRes>(Hex("92 CD 04 09 90"));
             ASSERT_TRUE(empty.FreeData.has_value());
             EXPECT_TRUE(empty.FreeData->empty());
         }},
        {"a present with its message and send date",
         "92 CD 04 01 91 97 CD 01 2C 65 02 14 A2 68 69 C3 92 D6 FF 5E 0C 5F 90 CD 02 1C",
         [](const Bytes& doc) {
             // The present reads [300, 101, 2, 20, "hi", true, [timestamp, 540]], so ObjectType is
             // the fourth value, not the 2 before it.
             const auto res = FromWire<PresentBoxGetRes>(doc);
             ASSERT_TRUE(res.Presents && res.Presents->size() == 1);
             const auto& present = *res.Presents->at(0);
             EXPECT_EQ(present.MailSN, 300);
             EXPECT_EQ(present.ItemID, 101);
             EXPECT_EQ(present.ObjectType, 20);
             EXPECT_EQ(present.Message, "hi");
             EXPECT_TRUE(present.State);
             // The timestamp holds the sender's local clock, 09:00, and 540 is the offset in
             // minutes, so the instant meant is 00:00 UTC. EqualsExact compares the offset too,
             // where plain equality would accept the same instant in another zone.
             EXPECT_TRUE(present.SendDate.EqualsExact(DateTimeOffset(DateTime(2020, 1, 1, 9, 0, 0), 540)));
         }},
        {"a received present's eight positions", "98 CD 04 02 91 94 01 02 03 05 C0 90 00 C3 02 03",
         [](const Bytes& doc) {
             // Units arrives as nil and stays absent, while Weapons arrives as an empty array and
             // is present. The item is [1, 2, 3, 5], with ObjectType last.
             const auto res = FromWire<PresentReceiveRes>(doc);
             ASSERT_TRUE(res.Items && res.Items->size() == 1);
             EXPECT_EQ(res.Items->at(0)->ObjectType, 5);
             EXPECT_FALSE(res.Units.has_value());
             EXPECT_TRUE(res.Weapons && res.Weapons->empty());
             EXPECT_TRUE(res.IsPlayerLevelUp);
             EXPECT_EQ(res.PlayerLevel, 2);
             EXPECT_EQ(res.PlayerExp, 3);
         }},
        {"a nil ranking is an empty one; a unit id of 0 shows no unit", "93 CD 04 0E C0 97 01 A1 61 00 05 00 0C FF",
         [](const Bytes& doc) {
             // Unlike the optional lists above, Ranking has no absent state, so callers can loop
             // over it without a check.
             const auto res = FromWire<RankingGetRes>(doc);
             EXPECT_TRUE(res.Ranking.empty());
             ASSERT_NE(res.MyData, nullptr);
             // The player's row ends in 0, 12 and -1, the three unit slots counted from 1. Both 0
             // and -1 mean that there is no unit to show; only 12 comes back as an id.
             EXPECT_EQ(res.MyData->ShownUnit(1), std::nullopt);
             EXPECT_EQ(res.MyData->ShownUnit(2), 12);
             EXPECT_EQ(res.MyData->ShownUnit(3), std::nullopt);
         }},
        {"an awakening answer with its spent stacks",
         "96 CD 03 F6 97 05 01 02 03 0A 00 00 92 92 08 03 92 09 02 C3 04 05",
         [](const Bytes& doc) {
             // The unit is [5, 1, 2, 3, 10, 0, 0], with Awakening fifth. The spent stacks are [8,
             // 3] and [9, 2], each an item serial followed by its count.
             const auto res = FromWire<UnitAwakeningRes>(doc);
             ASSERT_NE(res.UnitData, nullptr);
             EXPECT_EQ(res.UnitData->Awakening, 10);
             ASSERT_EQ(res.UseItems.size(), 2u);
             EXPECT_EQ(res.UseItems[1].ItemSN, 9);
             EXPECT_EQ(res.UseItems[1].Count, 2);
             EXPECT_TRUE(res.IsPlayerLevelUp);
             EXPECT_EQ(res.PlayerExp, 5);
         }},
    };
    CheckReads(cases);
}

TEST(HomeCallRecords, DrawsApplyOnlyWhenBothListsPairUp) {
    const auto unit = std::make_shared<UnitData>();
    const auto result = std::make_shared<GachaResult>();
    struct Case {
        std::string Name;
        std::optional<RecordList<UnitData>> Units;
        std::optional<RecordList<GachaResult>> Results;
        bool Valid;
    };
    // Both lists must be present, of equal length and without a null entry. The valid case repeats
    // the same unit and result, so duplicates are no reason to refuse a draw.
    const std::vector<Case> cases = {
        {"one unit per result", RecordList<UnitData>{unit, unit}, RecordList<GachaResult>{result, result}, true},
        {"no unit list", std::nullopt, RecordList<GachaResult>{result}, false},
        {"no result list", RecordList<UnitData>{unit}, std::nullopt, false},
        {"fewer results than units", RecordList<UnitData>{unit, unit}, RecordList<GachaResult>{result}, false},
        {"a nil unit", RecordList<UnitData>{unit, nullptr}, RecordList<GachaResult>{result, result}, false},
        {"a nil result", RecordList<UnitData>{unit}, RecordList<GachaResult>{nullptr}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        GachaPlayRes res;
        res.UnitList = c.Units;
        res.ResultList = c.Results;
        EXPECT_EQ(res.HasValidDraws(), c.Valid);
    }
}

}  // namespace
