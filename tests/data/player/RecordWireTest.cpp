/*
 * Pins the MessagePack bytes of the player records, so that a reordered, added, removed or retyped
 * field is noticed before it breaks the exchange with the other side. Each record is encoded with
 * ToWire, turned into spaced hex and compared with a literal. Records travel as arrays without
 * field names, so position alone tells the reader which value is which. Where a date follows, only
 * the bytes before it are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/AbilityData.h"
#include "data/player/AchievementData.h"
#include "data/player/BattleEnemyData.h"
#include "data/player/BattleUnitData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyMissionData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/DropData.h"
#include "data/player/GachaFreeData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/HouseData.h"
#include "data/player/HouseData_1.h"
#include "data/player/ItemData.h"
#include "data/player/LifeData.h"
#include "data/player/MailData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainStageData.h"
#include "data/player/MainWorldData.h"
#include "data/player/MissionData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerBuffData.h"
#include "data/player/PlayerData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "data/player/UseItem.h"
#include "data/player/WeaponData.h"
#include "net/WireCodec.h"
#include "tests/support/HexBytes.h"

namespace {

// One record's encoding beside the hex it must give. The record name is used only in failure
// messages.
struct Layout {
    const char* record;
    Bytes wire;
    std::string expected;
    bool startOnly;  // the document's start, where a date follows
};

template <class T>
Layout Of(const char* record, const T& value, std::string expected) {
    return {record, ToWire(value), std::move(expected), false};
}

// For records with a date: the expected text stops before the date's content, though the array
// header at its front still counts every field.
template <class T>
Layout StartOf(const char* record, const T& value, std::string expected) {
    return {record, ToWire(value), std::move(expected), true};
}

// Ten zero integers of one byte each. In MessagePack 00 is the integer 0, C2 is false, and CA
// starts a 32-bit float, so a zero float takes five bytes and cannot be mistaken for an integer
// zero.
const std::string kZeros10 = "00 00 00 00 00 00 00 00 00 00";
const std::string kFalse15 = "C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2";
const std::string kFloat0 = "CA 00 00 00 00";

TEST(PlayerRecords, TravelAsArraysOfTheirFieldsInDeclaredOrderAndType) {
    // The drop encodes as 94 05 CD 01 2C 01 00: four elements, with 5 as DropSN, 300 as a 16-bit
    // integer (CD 01 2C) and 1 as ItemCount. The 9 and the 2 set below do not appear, which shows
    // that StageID and ObjectType stay off the wire.
    DropData drop;
    drop.DropSN = 5;
    drop.ItemID = 300;
    drop.ItemCount = 1;
    drop.StageID = 9;
    drop.ObjectType = 2;
    BattleEnemyData enemy;
    enemy.No = 1;
    enemy.EnemyID = 2;
    MissionData mission;
    // The state travels as its number, the closing 03 of the expected bytes.
    mission.State = MissionState::Received;

    // The first byte gives the field count: 97 is an array of seven. Above fifteen fields the
    // header becomes DC with a 16-bit count, so MainQuestData starts with DC 00 1D for 29 fields:
    // 4, then 15 flags, then 10 numbers. Strings carry their length: A9 before the nine letters of
    // Prologue1, A0 when empty. C0 is null and 90 an empty array. A change to a record's fields
    // has to be matched here.
    const std::vector<Layout> layouts = {
        Of("UnitData", UnitData{1, 2, 3, 4, 5, 6, 7}, "97 01 02 03 04 05 06 07"),
        Of("WeaponData", WeaponData{1, 2, 3, 4}, "94 01 02 03 04"),
        Of("ItemData", ItemData{1, 2, 3, 4}, "94 01 02 03 04"),
        Of("UseItem", UseItem{1, 2}, "92 01 02"),
        Of("PartyData", PartyData{}, "99 00 00 C0 00 00 00 00 00 00"),
        Of("PlayerData", PlayerData{}, "96 A0 00 00 00 00 C2"),
        Of("MainQuestData", MainQuestData{}, "DC 00 1D 00 C2 C2 00 " + kFalse15 + " " + kZeros10),
        Of("DailyQuestData", DailyQuestData{}, "DC 00 1C 00 C2 C2 " + kFalse15 + " " + kZeros10),
        StartOf("DailyCategoryData", DailyCategoryData{}, "95 00 C2 C2 00"),
        Of("MainWorldData", MainWorldData{}, "94 00 00 C2 C2"),
        Of("MainStageData", MainStageData{}, "9D 00 C2 00 C2 C2 C2 C2 C2 C2 C2 C2 C2 C2"),
        Of("DailyMissionData", DailyMissionData{}, "93 00 00 00"),
        Of("AchievementData", AchievementData{}, "94 00 00 C2 C2"),
        Of("PlayerPropertyData", PlayerPropertyData{"Prologue1", 200}, "92 A9 50 72 6F 6C 6F 67 75 65 31 CC C8"),
        StartOf("HouseData_1", HouseData_1{}, "93 00 C2 92"),
        Of("HouseData", HouseData{}, "93 00 00 C2"),
        StartOf("TrainingData", TrainingData{}, "95 00 00"),
        StartOf("TrainingRentData", TrainingRentData{}, "96 00 00"),
        StartOf("HouseBuffData", HouseBuffData{}, "98 C2 00 00 92"),
        Of("SkillTreeData", SkillTreeData{4, 1, 3}, "93 04 01 03"),
        Of("SkillTreePropertyData", SkillTreePropertyData{}, "92 00 00"),
        StartOf("PlayerBuffData", PlayerBuffData{}, "93 00"),
        Of("LifeData", LifeData{}, "93 " + kFloat0 + " " + kFloat0 + " " + kFloat0),
        Of("DropData", drop, "94 05 CD 01 2C 01 00"),
        Of("BattleEnemyData", enemy, "94 01 02 90 C0"),
        Of("GachaFreeData", GachaFreeData{3, 1}, "92 03 01"),
        Of("BattleUnitData", BattleUnitData{}, "92 00 00"),
        Of("AbilityData", AbilityData{}, "9C 00 00 00 00 00 00 " + kFloat0 + " 00 00 00 00 00"),
        StartOf("MailData", MailData{}, "99 00 00 00 00 00 A0 00"),
        Of("MissionData", mission, "93 00 00 03"),
    };
    for (const auto& layout : layouts) {
        const std::string hex = ToHex(layout.wire);
        if (layout.startOnly) {
            // The added space ends the last byte and also demands that at least one more follows,
            // so a record whose date went missing fails.
            EXPECT_TRUE(hex.starts_with(layout.expected + " ")) << layout.record << ": " << hex;
        } else {
            EXPECT_EQ(hex, layout.expected) << layout.record;
        }
    }
}

}  // namespace
