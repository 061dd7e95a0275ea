#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// What the demo server keeps of an account's play, area by area; fields an older accounts file lacks keep
// their defaults.

// A present sent to the account after it was made (login bonus, mission reward).
struct DemoMail {
    std::int64_t MailSN = 0;
    std::int32_t ItemID = 0;
    std::int32_t Count = 0;
    std::int32_t Kind = 0;  // an ObjectType value
    std::string Message;
    std::int64_t SentTicks = 0;
    bool Received = false;
};

// A unit the account gained after it was made, under its own serial number.
struct DemoUnit {
    std::int64_t UnitSN = 0;
    std::int32_t UnitID = 0;
};

struct DemoGachaState {
    std::int32_t Draws = 0;        // every draw so far: the seed's counter
    std::int64_t FreeDay = -1;     // the server day of the free draws used
    std::int32_t FreeSingles = 0;  // free single draws used that day
    std::int32_t FreeMultis = 0;   // free ten-draws used that day
    std::vector<DemoUnit> Units;   // the units drawn
};

// One unit in an inn slot; Type 1 a resident slot, 2 a rent slot.
struct DemoTraining {
    std::int32_t Type = 0;
    std::int32_t SlotNo = 0;
    std::int64_t UnitSN = 0;
    std::int64_t SetTicks = 0;      // when the unit went in
    std::int64_t SettledTicks = 0;  // up to when its gains were paid
};

struct DemoInnState {
    std::int32_t Level = 1;
    std::int64_t RentUntilTicks = 0;  // the rent slots are open until then
    std::vector<DemoTraining> Slots;
    std::int64_t BuffDay = -1;  // the server day of the buff uses
    std::int32_t FreeUses = 0;  // free buff uses that day
    std::int32_t CashUses = 0;
    std::int32_t BuffID = 0;  // the running buff; 0: none
    std::int32_t BuffRemain = 0;
    bool BuffIsCash = false;
    std::int64_t BuffStartTicks = 0;
};

struct DemoMissionState {
    std::int64_t Day = -1;                                      // the server day the counts belong to
    std::vector<std::pair<std::int32_t, std::int32_t>> Counts;  // mission id to progress
    std::vector<std::int32_t> Received;                         // mission ids whose reward went out that day
};

struct DemoNode {
    std::int32_t Category = 0;
    std::int32_t ID = 0;
    std::int32_t Level = 0;
};

struct DemoPassiveState {
    std::int32_t Rank = 1;
    std::int32_t Point = 0;  // unspent
    std::vector<DemoNode> Nodes;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoMail, MailSN, ItemID, Count, Kind, Message, SentTicks, Received)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoUnit, UnitSN, UnitID)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoGachaState, Draws, FreeDay, FreeSingles, FreeMultis, Units)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoTraining, Type, SlotNo, UnitSN, SetTicks, SettledTicks)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoInnState, Level, RentUntilTicks, Slots, BuffDay, FreeUses, CashUses,
                                                BuffID, BuffRemain, BuffIsCash, BuffStartTicks)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoMissionState, Day, Counts, Received)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoNode, Category, ID, Level)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoPassiveState, Rank, Point, Nodes)
