#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "data/player/BattleEnemyData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/DropData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainWorldData.h"
#include "data/player/RecordList.h"
#include "data/player/UnitData.h"
#include "net/BattleMissionData.h"
#include "net/BattleResult.h"
#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// Records of the calls that open and close a sortie and fetch the event-quest state. Calls whose records
// share a layout share one declaration of its fields.

struct StageStartFields {
    std::int32_t StageID = 0;
    std::int32_t SlotNo = 0;  // 0-based index into the player's parties, not the party's own SlotNo
    VD_FIELDS(StageStartFields, StageID, SlotNo)
};

struct MainQuestStartReq final : Protocol<MainQuestStartReq>, StageStartFields {};
struct MainStageStartReq final : Protocol<MainStageStartReq>, StageStartFields {};

struct DailyQuestStartReq final : Protocol<DailyQuestStartReq> {
    std::int32_t QuestID = 0;
    std::int32_t SlotNo = 0;  // as in StageStartFields
    VD_FIELDS(DailyQuestStartReq, QuestID, SlotNo)
};

// What a start answer gives the battle.
struct SortieStartFields {
    RecordList<UnitData> Units;  // party position n uses element n - 1
    // Kept nullable: a battle cannot be set up from an answer without its enemy list.
    std::optional<RecordList<BattleEnemyData>> Enemies;
    RecordList<DropData> DropList;  // kept, not read
    std::int64_t StageSN = 0;       // sent back by the end call
    VD_FIELDS(SortieStartFields, Units, Enemies, DropList, StageSN)
};

struct MainQuestStartRes final : Protocol<MainQuestStartRes>, SortieStartFields {};
struct DailyQuestStartRes final : Protocol<DailyQuestStartRes>, SortieStartFields {};
struct MainStageStartRes final : Protocol<MainStageStartRes>, SortieStartFields {};

struct SortieEndFields {
    ::BattleResult BattleResult{};
    std::int32_t StageID = 0;  // for an event quest, its quest id
    std::int64_t StageSN = 0;
    std::vector<std::int64_t> DropSNs;  // in the order taken; an empty array, never nil, when none was taken
    std::shared_ptr<BattleMissionData> Mission;
    VD_FIELDS(SortieEndFields, BattleResult, StageID, StageSN, DropSNs, Mission)
};

struct QuestEndFields : SortieEndFields {
    std::int32_t Time = 0;  // whole seconds left at a clear, -1 after a game over or a retire
    float HpRate = 0.0f;    // mean HP fraction at a clear, -1 after a game over or a retire
    VD_FIELDS(QuestEndFields, BattleResult, StageID, StageSN, DropSNs, Mission, Time, HpRate)
};

struct MainQuestEndReq final : Protocol<MainQuestEndReq>, QuestEndFields {};
// Time and HpRate go out as 0 and 0.0 whatever the battle was.
struct DailyQuestEndReq final : Protocol<DailyQuestEndReq>, QuestEndFields {};
struct MainStageEndReq final : Protocol<MainStageEndReq>, SortieEndFields {};

// The head of every end answer.
struct SortieResultFields {
    RecordList<UnitData> Units;  // the sortie units after the battle
    RecordList<BattleEnemyData> Enemies;
    RecordList<ItemData> DropList;
    std::int32_t MoneyCount = 0;
    bool IsMissionClear1 = false;
    bool IsMissionClear2 = false;
    bool IsMissionClear3 = false;
    bool IsMissionClear4 = false;
    bool IsMissionClear5 = false;
    bool IsPlayerLevelUp = false;
    std::int32_t PlayerLevel = 0;
    std::int32_t PlayerExp = 0;
    VD_FIELDS(SortieResultFields, Units, Enemies, DropList, MoneyCount, IsMissionClear1, IsMissionClear2,
              IsMissionClear3, IsMissionClear4, IsMissionClear5, IsPlayerLevelUp, PlayerLevel, PlayerExp)
};

struct QuestResultFields : SortieResultFields {
    bool IsWorldOpen = false;
    std::shared_ptr<MainWorldData> WorldData;
    bool IsQuestOpen = false;
    std::shared_ptr<MainQuestData> QuestData;
    bool IsItemDrop = false;
    std::int64_t DropItemSN = 0;
    std::int32_t DropItemID = 0;
    std::int32_t DropItemCount = 0;
    std::int32_t AddMoney = 0;
    bool IsWeapon1 = false;
    bool IsWeapon2 = false;
    bool IsWeapon3 = false;
    bool IsWeapon4 = false;
    bool IsWeapon5 = false;
    bool IsWeapon6 = false;
    bool IsWeapon7 = false;
    bool IsWeapon8 = false;
    bool IsWeapon9 = false;
    bool IsWeapon10 = false;
    bool IsWeapon11 = false;
    bool IsWeapon12 = false;
    bool IsWeapon13 = false;
    bool IsWeapon14 = false;
    bool IsWeapon15 = false;
    std::shared_ptr<MainQuestData> CurrentQuestData;
    std::int32_t StageExp = 0;
    std::shared_ptr<HouseBuffData> RemainHouseData;
    std::int64_t FirstItemSN = 0;
    std::int32_t FirstItemID = 0;
    std::int32_t FirstItemCount = 0;
    bool IsRareExpUp = false;
    float RareExpUpRate = 0.0f;
    std::int32_t AddRareExp = 0;
    bool IsRareMoneyUp = false;
    float RareMoneyUpRate = 0.0f;
    std::int32_t AddRareMoney = 0;
    bool IsRareItem = false;
    // Nullable: IsRareItem may come with no list to take the item from.
    std::optional<RecordList<ItemData>> RareItemList;
    VD_FIELDS(QuestResultFields, Units, Enemies, DropList, MoneyCount, IsMissionClear1, IsMissionClear2,
              IsMissionClear3, IsMissionClear4, IsMissionClear5, IsPlayerLevelUp, PlayerLevel, PlayerExp, IsWorldOpen,
              WorldData, IsQuestOpen, QuestData, IsItemDrop, DropItemSN, DropItemID, DropItemCount, AddMoney, IsWeapon1,
              IsWeapon2, IsWeapon3, IsWeapon4, IsWeapon5, IsWeapon6, IsWeapon7, IsWeapon8, IsWeapon9, IsWeapon10,
              IsWeapon11, IsWeapon12, IsWeapon13, IsWeapon14, IsWeapon15, CurrentQuestData, StageExp, RemainHouseData,
              FirstItemSN, FirstItemID, FirstItemCount, IsRareExpUp, RareExpUpRate, AddRareExp, IsRareMoneyUp,
              RareMoneyUpRate, AddRareMoney, IsRareItem, RareItemList)
};

struct MainQuestEndRes final : Protocol<MainQuestEndRes>, QuestResultFields {};
struct DailyQuestEndRes final : Protocol<DailyQuestEndRes>, QuestResultFields {};

struct MainStageEndRes final : Protocol<MainStageEndRes>, SortieResultFields {
    bool IsStageOpen = false;
    std::int32_t OpenStageId = 0;
    bool IsItemDrop = false;
    std::int64_t DropItemSN = 0;
    std::int32_t DropItemID = 0;
    std::int32_t DropItemCount = 0;
    VD_FIELDS(MainStageEndRes, Units, Enemies, DropList, MoneyCount, IsMissionClear1, IsMissionClear2, IsMissionClear3,
              IsMissionClear4, IsMissionClear5, IsPlayerLevelUp, PlayerLevel, PlayerExp, IsStageOpen, OpenStageId,
              IsItemDrop, DropItemSN, DropItemID, DropItemCount)
};

struct DailyQuestGetReq final : Protocol<DailyQuestGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct DailyQuestGetRes final : Protocol<DailyQuestGetRes> {
    RecordList<DailyCategoryData> DailyCategoryList;
    RecordList<DailyQuestData> DailyQuestList;
    VD_FIELDS(DailyQuestGetRes, DailyCategoryList, DailyQuestList)
};
