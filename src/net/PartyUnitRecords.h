#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/player/ItemData.h"
#include "data/player/PartyData.h"
#include "data/player/RecordList.h"
#include "data/player/UnitData.h"
#include "data/player/UseItem.h"
#include "net/IProtocol.h"
#include "net/InsertionOrderedMap.h"
#include "platform/base/Fields.h"

// Records of the party, unit-growth, ticket-exchange, favourite-unit and picture-book calls.

struct PartyUpReq final : Protocol<PartyUpReq> {
    RecordList<PartyData> Parties;  // the held records themselves, in the order they were marked
    VD_FIELDS(PartyUpReq, Parties)
};

struct PartyUpRes final : Protocol<PartyUpRes> {
    static constexpr auto Fields = std::tuple{};
};

struct UnitReinforceReq final : Protocol<UnitReinforceReq> {
    std::int64_t UnitSN = 0;
    InsertionOrderedMap<std::int64_t, std::int32_t> Item;  // ItemSN -> how many to spend; 0 entries are sent too
    VD_FIELDS(UnitReinforceReq, UnitSN, Item)
};

struct UnitReinforceRes final : Protocol<UnitReinforceRes> {
    std::shared_ptr<::UnitData> UnitData;  // the unit with its new level and experience
    VD_FIELDS(UnitReinforceRes, UnitData)
};

struct PartyNameChangeReq final : Protocol<PartyNameChangeReq> {
    std::int64_t PartySN = 0;
    std::string Name;
    VD_FIELDS(PartyNameChangeReq, PartySN, Name)
};

struct PartyNameChangeRes final : Protocol<PartyNameChangeRes> {
    static constexpr auto Fields = std::tuple{};
};

struct UnitAwakeningReq final : Protocol<UnitAwakeningReq> {
    std::int64_t UnitSN = 0;
    VD_FIELDS(UnitAwakeningReq, UnitSN)
};

struct UnitAwakeningRes final : Protocol<UnitAwakeningRes> {
    std::shared_ptr<::UnitData> UnitData;  // the unit with its new Awakening
    std::vector<UseItem> UseItems;         // the stacks drawn from
    bool IsPlayerLevelUp = false;
    std::int32_t PlayerLevel = 0;
    std::int32_t PlayerExp = 0;
    VD_FIELDS(UnitAwakeningRes, UnitData, UseItems, IsPlayerLevelUp, PlayerLevel, PlayerExp)
};

struct TicketExchangeReq final : Protocol<TicketExchangeReq> {
    std::int32_t Type = 0;   // 1: R tickets into SR tickets; 2: SR tickets into SSR tickets
    std::int32_t Count = 0;  // higher tickets wanted, five lower ones each
    VD_FIELDS(TicketExchangeReq, Type, Count)
};

struct TicketExchangeRes final : Protocol<TicketExchangeRes> {
    std::shared_ptr<ItemData> BaseItemData;      // the lower-ticket stack afterwards
    std::shared_ptr<ItemData> ExchangeItemData;  // the higher-ticket stack afterwards
    VD_FIELDS(TicketExchangeRes, BaseItemData, ExchangeItemData)
};

// Carries 1005 (HouseLevelUp) at position 0: the server's contract, not a slip.
struct FavoriteUnitChangeReq final : Protocol<FavoriteUnitChangeReq> {
    std::int32_t UnitID = 0;  // master id of the new favourite unit
    VD_FIELDS(FavoriteUnitChangeReq, UnitID)
};

struct FavoriteUnitChangeRes final : Protocol<FavoriteUnitChangeRes> {
    static constexpr auto Fields = std::tuple{};
};

// The picture-book data of one kind, as the get answers carry it and the up requests send it.
struct LibraryData {
    std::optional<std::vector<std::uint8_t>> Data;
    VD_FIELDS(LibraryData, Data)
};

struct LibraryUnitGetReq final : Protocol<LibraryUnitGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct LibraryUnitGetRes final : Protocol<LibraryUnitGetRes>, LibraryData {};

struct LibraryUnitUpReq final : Protocol<LibraryUnitUpReq>, LibraryData {};

struct LibraryUnitUpRes final : Protocol<LibraryUnitUpRes> {
    static constexpr auto Fields = std::tuple{};
};

// The picture-book records of enemies and weapons have no union key: an envelope carries them as nil.
struct LibraryEnemyGetReq final : Protocol<LibraryEnemyGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct LibraryEnemyGetRes final : Protocol<LibraryEnemyGetRes>, LibraryData {};

struct LibraryEnemyUpReq final : Protocol<LibraryEnemyUpReq>, LibraryData {};

struct LibraryEnemyUpRes final : Protocol<LibraryEnemyUpRes> {
    static constexpr auto Fields = std::tuple{};
};

struct LibraryWeaponGetReq final : Protocol<LibraryWeaponGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct LibraryWeaponGetRes final : Protocol<LibraryWeaponGetRes>, LibraryData {};

struct LibraryWeaponUpReq final : Protocol<LibraryWeaponUpReq>, LibraryData {};

struct LibraryWeaponUpRes final : Protocol<LibraryWeaponUpRes> {
    static constexpr auto Fields = std::tuple{};
};
