#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/player/AchievementData.h"
#include "data/player/DailyMissionData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/HouseData.h"
#include "data/player/HouseData_1.h"
#include "data/player/ItemData.h"
#include "data/player/LifeData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainStageData.h"
#include "data/player/MainWorldData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerBuffData.h"
#include "data/player/PlayerData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/RecordList.h"
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "net/IProtocol.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// The login snapshot: the whole player state at sign-in, answered by Start. The stone balances are not part
// of it. The lists and records are held as the player-state store holds them, so the fill hands them over.
struct StartRes final : Protocol<StartRes> {
    std::shared_ptr<PlayerData> Player;
    RecordList<UnitData> Units;
    RecordList<PartyData> Parties;
    RecordList<WeaponData> Weapons;
    RecordList<ItemData> Items;
    std::shared_ptr<LifeData> Life;
    RecordMap<std::int32_t, MainStageData> MainStage;  // by stage id
    RecordList<DailyMissionData> DailyMission;
    RecordList<AchievementData> Achievement;
    RecordList<HouseData> Houses;
    RecordList<TrainingData> Training;
    RecordList<TrainingRentData> TrainingRent;
    // Picture-book blobs: each a list of bools framed like a message body (see LibraryBlob.h).
    std::optional<std::vector<std::uint8_t>> LibraryUnit;
    std::optional<std::vector<std::uint8_t>> LibraryEnemy;
    std::optional<std::vector<std::uint8_t>> LibraryWeapon;
    std::shared_ptr<SkillTreePropertyData> SkillTreeProperty;
    RecordList<SkillTreeData> SkillTree;
    std::shared_ptr<HouseBuffData> HouseBuff;
    RecordList<PlayerBuffData> PlayerBuff;
    RecordList<PlayerPropertyData> PlayerProperty;  // each name at most once, the store keys them by Name
    RecordList<MainWorldData> MainWorld;
    RecordList<MainQuestData> MainQuest;
    std::shared_ptr<HouseData_1> House;
    bool IsFirstLogin = false;
    plat::DateTime LastLogin;  // UTC
    VD_FIELDS(StartRes, Player, Units, Parties, Weapons, Items, Life, MainStage, DailyMission, Achievement, Houses,
              Training, TrainingRent, LibraryUnit, LibraryEnemy, LibraryWeapon, SkillTreeProperty, SkillTree, HouseBuff,
              PlayerBuff, PlayerProperty, MainWorld, MainQuest, House, IsFirstLogin, LastLogin)
};
