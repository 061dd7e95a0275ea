#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>

#include "data/player/GachaFreeData.h"
#include "data/player/RecordList.h"
#include "data/player/UnitData.h"
#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// Records of the gacha and tutorial-gacha calls.

enum class GachaPlayType : std::int32_t {
    Single = 1,
    Multi = 2,
    TicketSingle = 3,
    TicketMulti = 4,
    FreeSingle = 5,
    FreeMulti = 6,
};

enum class PaymentType : std::int32_t {
    Coin = 1,
    Stone = 2,
    GachaTicket = 3,
    FreeGacha = 4,
    HouseTicket = 5,
};

enum class GachaResultType : std::int32_t {
    Unit = 1,  // the unit is the UnitList entry at the same index
    Ticket = 2,
};

// What one draw gave.
struct GachaResult {
    ::GachaResultType ResultType{};
    std::int64_t ItemSN = 0;  // for a ticket: the granted item
    std::int32_t ItemID = 0;
    std::int32_t ItemCount = 0;
    VD_FIELDS(GachaResult, ResultType, ItemSN, ItemID, ItemCount)
};

struct GachaPlayReq final : Protocol<GachaPlayReq> {
    std::int32_t GatyaId = 0;  // the banner's GachaID
    ::GachaPlayType GachaPlayType{};
    ::PaymentType PaymentType{};
    VD_FIELDS(GachaPlayReq, GatyaId, GachaPlayType, PaymentType)
};

struct GachaPlayRes final : Protocol<GachaPlayRes> {
    std::optional<RecordList<UnitData>> UnitList;       // one entry per draw, in draw order
    std::optional<RecordList<GachaResult>> ResultList;  // paired with UnitList by index
    std::int32_t Rank = 0;                              // 1 to 3: which opening plays
    std::int32_t RemainDailyOnePlayCount = 0;
    std::int32_t RemainDailyTenPlayCount = 0;
    std::int32_t RealCash = 0;
    std::int32_t BonusCash = 0;
    std::int32_t Coin = 0;
    std::int32_t RemainGachaTicketCount = 0;
    bool IsChangeFreePlay = false;
    bool IsPlayerLevelUp = false;
    std::int32_t PlayerLevel = 0;
    std::int32_t PlayerExp = 0;
    VD_FIELDS(GachaPlayRes, UnitList, ResultList, Rank, RemainDailyOnePlayCount, RemainDailyTenPlayCount, RealCash,
              BonusCash, Coin, RemainGachaTicketCount, IsChangeFreePlay, IsPlayerLevelUp, PlayerLevel, PlayerExp)

    // Both draw lists present, of one length, without a nil entry: only then can the draws be applied.
    bool HasValidDraws() const {
        if (!UnitList || !ResultList || UnitList->size() != ResultList->size()) return false;
        for (std::size_t i = 0; i < UnitList->size(); ++i) {
            if ((*UnitList)[i] == nullptr || (*ResultList)[i] == nullptr) return false;
        }
        return true;
    }
};

struct GachaCheckReq final : Protocol<GachaCheckReq> {
    static constexpr auto Fields = std::tuple{};
};

struct GachaCheckRes final : Protocol<GachaCheckRes> {
    std::optional<RecordList<GachaFreeData>> FreeData;
    VD_FIELDS(GachaCheckRes, FreeData)
};

struct TutorialGachaPlayReq final : Protocol<TutorialGachaPlayReq> {
    static constexpr auto Fields = std::tuple{};
};

struct TutorialGachaPlayRes final : Protocol<TutorialGachaPlayRes> {
    std::int32_t UnitID = 0;  // the unit this draw showed
    VD_FIELDS(TutorialGachaPlayRes, UnitID)
};

struct TutorialGachaCommitReq final : Protocol<TutorialGachaCommitReq> {
    static constexpr auto Fields = std::tuple{};
};

struct TutorialGachaCommitRes final : Protocol<TutorialGachaCommitRes> {
    std::shared_ptr<UnitData> unit;  // the unit granted when the draw is accepted
    VD_FIELDS(TutorialGachaCommitRes, unit)
};

struct TutorialGachaUnitIDGetReq final : Protocol<TutorialGachaUnitIDGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct TutorialGachaUnitIDGetRes final : Protocol<TutorialGachaUnitIDGetRes> {
    std::int32_t UnitID = 0;
    VD_FIELDS(TutorialGachaUnitIDGetRes, UnitID)
};
