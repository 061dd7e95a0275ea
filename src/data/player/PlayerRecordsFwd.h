#pragma once

// The player records by name only, for headers that hold or pass them without reading their fields.
struct AchievementData;
struct BattleEnemyData;
struct DailyCategoryData;
struct DailyMissionData;
struct DailyQuestData;
struct GachaFreeData;
struct HouseBuffData;
struct HouseData;
struct HouseData_1;
struct ItemData;
struct LifeData;
struct MainQuestData;
struct MainStageData;
struct MainWorldData;
struct PartyData;
struct PlayerBuffData;
struct PlayerData;
struct PlayerPropertyData;
struct SkillTreeData;
struct SkillTreePropertyData;
struct TrainingData;
struct TrainingRentData;
struct UnitData;
struct WeaponData;
