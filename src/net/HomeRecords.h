#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/player/ItemData.h"
#include "data/player/RecordList.h"
#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "net/IProtocol.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTimeOffset.h"

// Records of the mission, present, ranking and progress-flag calls.

struct DailyMissionRewardReq final : Protocol<DailyMissionRewardReq> {
    std::int32_t MissionID = 0;
    VD_FIELDS(DailyMissionRewardReq, MissionID)
};

// The reward is not carried in the answer.
struct DailyMissionRewardRes final : Protocol<DailyMissionRewardRes> {
    static constexpr auto Fields = std::tuple{};
};

// One entry of the present box.
struct PresentBoxData {
    std::int64_t MailSN = 0;
    std::int32_t ItemID = 0;  // an item, unit or weapon id, by ObjectType
    std::int32_t Count = 0;
    std::int32_t ObjectType = 0;  // an ObjectType value, kept as sent
    std::optional<std::string> Message;
    bool State = false;  // already received
    plat::DateTimeOffset SendDate;
    VD_FIELDS(PresentBoxData, MailSN, ItemID, Count, ObjectType, Message, State, SendDate)
};

struct PresentBoxGetReq final : Protocol<PresentBoxGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct PresentBoxGetRes final : Protocol<PresentBoxGetRes> {
    std::optional<RecordList<PresentBoxData>> Presents;  // the whole box, received entries included
    VD_FIELDS(PresentBoxGetRes, Presents)
};

// What receiving one present or all of them gave.
struct ReceivedPresents {
    std::optional<RecordList<ItemData>> Items;  // items, stones and coins
    std::optional<RecordList<UnitData>> Units;
    std::optional<RecordList<WeaponData>> Weapons;
    std::int32_t Coin = 0;
    bool IsPlayerLevelUp = false;
    std::int32_t PlayerLevel = 0;
    std::int32_t PlayerExp = 0;
    VD_FIELDS(ReceivedPresents, Items, Units, Weapons, Coin, IsPlayerLevelUp, PlayerLevel, PlayerExp)
};

struct PresentReceiveReq final : Protocol<PresentReceiveReq> {
    std::int64_t MailSN = 0;
    VD_FIELDS(PresentReceiveReq, MailSN)
};

struct PresentReceiveRes final : Protocol<PresentReceiveRes>, ReceivedPresents {};

struct PresentAllReceiveReq final : Protocol<PresentAllReceiveReq> {
    static constexpr auto Fields = std::tuple{};
};

struct PresentAllReceiveRes final : Protocol<PresentAllReceiveRes>, ReceivedPresents {};

struct PlayerPropertyUpReq final : Protocol<PlayerPropertyUpReq> {
    std::string Property;    // the progress-flag name
    std::int32_t Value = 0;  // 1 started, 200 done
    VD_FIELDS(PlayerPropertyUpReq, Property, Value)
};

struct PlayerPropertyUpRes final : Protocol<PlayerPropertyUpRes> {
    static constexpr auto Fields = std::tuple{};
};

// One row of a ranking.
struct RankingData {
    std::int32_t Rank = 0;  // 1-based place
    std::optional<std::string> Name;
    std::int32_t Stage = 0;  // kind 1: the main-quest stage reached
    std::int32_t Point = 0;
    std::int32_t UnitID1 = 0;  // below 1: no unit shown
    std::int32_t UnitID2 = 0;
    std::int32_t UnitID3 = 0;
    VD_FIELDS(RankingData, Rank, Name, Stage, Point, UnitID1, UnitID2, UnitID3)

    // The unit to show in slot 1 to 3, or nothing for an id below 1.
    std::optional<std::int32_t> ShownUnit(int slot) const {
        const std::int32_t id = slot == 1 ? UnitID1 : slot == 2 ? UnitID2 : slot == 3 ? UnitID3 : 0;
        return id >= 1 ? std::optional<std::int32_t>(id) : std::nullopt;
    }
};

struct RankingGetReq final : Protocol<RankingGetReq> {
    std::int32_t Type = 0;  // the ranking kind, 1 to 12
    VD_FIELDS(RankingGetReq, Type)
};

struct RankingGetRes final : Protocol<RankingGetRes> {
    RecordList<RankingData> Ranking;      // in display order; nil reads as an empty ranking
    std::shared_ptr<RankingData> MyData;  // the player's own row
    VD_FIELDS(RankingGetRes, Ranking, MyData)
};
