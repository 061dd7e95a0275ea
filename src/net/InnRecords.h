#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>

#include "data/player/HouseBuffData.h"
#include "data/player/HouseData_1.h"
#include "data/player/RecordList.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// Records of the inn's and the passive tree's calls.

struct HouseLevelUpReq final : Protocol<HouseLevelUpReq> {
    static constexpr auto Fields = std::tuple{};
};

struct HouseLevelUpRes final : Protocol<HouseLevelUpRes> {
    static constexpr auto Fields = std::tuple{};
};

struct TrainingUnitUpReq final : Protocol<TrainingUnitUpReq> {
    std::int32_t Type = 0;    // 1 resident slot, 2 rent slot
    std::int32_t SlotNo = 0;  // counted from 1
    std::int64_t UnitSN = 0;  // 0 empties the slot
    VD_FIELDS(TrainingUnitUpReq, Type, SlotNo, UnitSN)
};

struct TrainingUnitUpRes final : Protocol<TrainingUnitUpRes> {
    std::shared_ptr<UnitData> Unit;  // may be absent
    VD_FIELDS(TrainingUnitUpRes, Unit)
};

// The earlier form of the training check; its records carry 1016 (TrainingUnitUp) at position 0, the
// server's contract.
struct TrainingCheckTimeReq final : Protocol<TrainingCheckTimeReq> {
    static constexpr auto Fields = std::tuple{};
};

struct TrainingCheckTimeRes final : Protocol<TrainingCheckTimeRes> {
    std::optional<RecordList<UnitData>> Units;
    VD_FIELDS(TrainingCheckTimeRes, Units)
};

struct TrainingCheckTime1Req final : Protocol<TrainingCheckTime1Req> {
    static constexpr auto Fields = std::tuple{};
};

// The slots after the server settled the training time, each with the experience gained in AddExp.
struct TrainingCheckTime1Res final : Protocol<TrainingCheckTime1Res> {
    std::optional<RecordList<TrainingData>> Training;
    std::optional<RecordList<TrainingRentData>> TrainingRent;
    std::optional<RecordList<UnitData>> Units;  // the units in the slots, gains applied
    VD_FIELDS(TrainingCheckTime1Res, Training, TrainingRent, Units)
};

struct HouseBuffGetReq final : Protocol<HouseBuffGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct HouseBuffGetRes final : Protocol<HouseBuffGetRes> {
    std::shared_ptr<HouseBuffData> HouseBuff;
    VD_FIELDS(HouseBuffGetRes, HouseBuff)
};

struct HouseBuffUseReq final : Protocol<HouseBuffUseReq> {
    // 1 free, 2 inn ticket, 3 stones; 11, 12, 13 the same with the grade-up to the double buff
    std::int32_t PayType = 0;
    std::int32_t HouseBuffID = 0;
    VD_FIELDS(HouseBuffUseReq, PayType, HouseBuffID)
};

struct HouseBuffUseRes final : Protocol<HouseBuffUseRes> {
    std::shared_ptr<HouseBuffData> HouseBuff;
    std::int32_t RealCash = 0;
    std::int32_t BonusCash = 0;
    VD_FIELDS(HouseBuffUseRes, HouseBuff, RealCash, BonusCash)
};

struct HouseRentOpenReq final : Protocol<HouseRentOpenReq> {
    static constexpr auto Fields = std::tuple{};
};

struct HouseRentOpenRes final : Protocol<HouseRentOpenRes> {
    std::shared_ptr<HouseData_1> House;  // with its rent slots open
    std::int32_t RealCash = 0;
    std::int32_t BonusCash = 0;
    VD_FIELDS(HouseRentOpenRes, House, RealCash, BonusCash)
};

struct HouseGetReq final : Protocol<HouseGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct HouseGetRes final : Protocol<HouseGetRes> {
    std::shared_ptr<HouseData_1> House;
    VD_FIELDS(HouseGetRes, House)
};

struct PassiveRankUpReq final : Protocol<PassiveRankUpReq> {
    static constexpr auto Fields = std::tuple{};
};

struct PassiveRankUpRes final : Protocol<PassiveRankUpRes> {
    std::shared_ptr<SkillTreePropertyData> SkillTreeProperty;  // the new rank and the unspent points
    std::int32_t RemainCoin = 0;
    VD_FIELDS(PassiveRankUpRes, SkillTreeProperty, RemainCoin)
};

struct SkillTreeLevelUpReq final : Protocol<SkillTreeLevelUpReq> {
    std::int32_t Category = 0;  // 1 to 4
    std::int32_t ID = 0;
    std::int32_t Level = 0;  // the level being bought
    std::int32_t Cost = 0;   // never filled by the client
    VD_FIELDS(SkillTreeLevelUpReq, Category, ID, Level, Cost)
};

struct SkillTreeLevelUpRes final : Protocol<SkillTreeLevelUpRes> {
    std::int32_t RemainPoint = 0;
    VD_FIELDS(SkillTreeLevelUpRes, RemainPoint)
};

struct PassivePointResetCoinReq final : Protocol<PassivePointResetCoinReq> {
    static constexpr auto Fields = std::tuple{};
};

struct PassivePointResetCoinRes final : Protocol<PassivePointResetCoinRes> {
    std::int32_t RemainCoin = 0;
    std::int32_t RemainPoint = 0;
    VD_FIELDS(PassivePointResetCoinRes, RemainCoin, RemainPoint)
};

struct PassivePointResetMoneyReq final : Protocol<PassivePointResetMoneyReq> {
    static constexpr auto Fields = std::tuple{};
};

// BonusCash comes before RealCash here, unlike the inn's answers.
struct PassivePointResetMoneyRes final : Protocol<PassivePointResetMoneyRes> {
    std::int32_t RemainPoint = 0;
    std::int32_t BonusCash = 0;
    std::int32_t RealCash = 0;
    VD_FIELDS(PassivePointResetMoneyRes, RemainPoint, BonusCash, RealCash)
};
