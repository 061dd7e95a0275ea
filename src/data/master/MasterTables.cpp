/*
 * Builds one directory of the master tables, so that generic code can load, unload and inspect a
 * table without knowing its class. Info turns a table class into an entry of views and function
 * pointers, and MasterTableInfos keeps the entries in one static array. An entry holds no table
 * data: its pointers lead to the static members of that class's own MasterTable base, where the
 * current and retired tables live. A new table needs its header included here and an entry in the
 * array.
 */
#include "data/master/MasterTables.h"

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientAchievementData.h"
#include "data/master/ClientAwakeningData.h"
#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "data/master/ClientBossSpecialSkillRateData.h"
#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyMissionData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientDropLevelRateData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyGroupData.h"
#include "data/master/ClientEnemyLevelData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientEnemyPersonalityChangeAIData.h"
#include "data/master/ClientEnemyPersonalityData.h"
#include "data/master/ClientEnemyPersonalityDetaileData.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientGachaFreeSettingData.h"
#include "data/master/ClientGachaSettingData.h"
#include "data/master/ClientHouseBuffData.h"
#include "data/master/ClientHouseData.h"
#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientHouseLevelData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientMainWorldData.h"
#include "data/master/ClientMissionData.h"
#include "data/master/ClientPassiveData.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientPlayerBuffData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/ClientStageData.h"
#include "data/master/ClientStageDropData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/ClientTrainerData.h"
#include "data/master/ClientTrainingData.h"
#include "data/master/ClientTrainingRentData.h"
#include "data/master/ClientUnitAbilityData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelData.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ClientVersionData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ClientWeaponSetBuffData.h"

namespace {

// True when the table has a member named `list`. MasterTable::Decode chooses by the same member: a
// table without it takes no branch there, so its text is not parsed. LoadText still installs such
// a table, so it can count as loaded while HasRows is false.
template <class T>
concept HasRows = requires(T& table) {
    // Only the validity of the expression is tested, not the type of the member.
    table.list;
};

// Makes the entry of one table class. T must declare ClassName and a nested Data with VD_FIELDS,
// even when it has no `list`, because the field slots are taken from Data in either case.
// ClassName must have at least six characters, since AssetName cuts off that many.
template <class T>
constexpr MasterTableInfo Info() {
    // The values are matched to the members of MasterTableInfo by position, so both must change
    // together; Unload and ReleaseRetired have the same signature, and swapping them would still
    // compile. The lambda captures nothing, which lets it convert to the plain pointer IsLoaded.
    // It asks Instance on each call, so the answer follows later loads and unloads.
    return {T::ClassName, T::AssetName(),     FieldsOf<typename T::Data>(),
            HasRows<T>,   &T::Initialize,     &T::LoadText,
            &T::Unload,   &T::ReleaseRetired, [] { return static_cast<bool>(T::Instance()); }};
}

}  // namespace

// The array is initialised once, on the first call, and lives until the program ends, so callers
// may keep the span and the entries' addresses. Moving an entry changes the order of the load
// requests.
std::span<const MasterTableInfo> MasterTableInfos() {
    // The order in which the loads are requested.
    static const MasterTableInfo infos[] = {
        Info<ClientAchievementData>(),
        Info<ClientAbilityData>(),
        Info<ClientPassiveData>(),
        Info<ClientPassiveLevelData>(),
        Info<ClientExpData>(),
        Info<ClientUnitAbilityData>(),
        Info<ClientUnitData>(),
        Info<ClientUnitSkillData>(),
        Info<ClientUnitLevelData>(),
        Info<ClientUnitBaseStatusData>(),
        Info<ClientUnitLevelStatusData>(),
        Info<ClientUnitBreakThroughStatusData>(),
        Info<ClientUnitBreakThroughStatusData_1>(),
        Info<ClientSkillTreeData>(),
        Info<ClientTrainingData>(),
        Info<ClientTrainingRentData>(),
        Info<ClientPlayerExpData>(),
        Info<ClientAwakeningData>(),
        Info<ClientBossAttackData>(),
        Info<ClientBossSpecialSkillData>(),
        Info<ClientBossSpecialSkillRateData>(),
        Info<ClientEnemyBossAttackData>(),
        Info<ClientEnemyData>(),
        Info<ClientEnemyGroupData>(),
        Info<ClientEnemyLevelData>(),
        Info<ClientEnemyAttackAIData>(),
        Info<ClientEnemyChangeAIData>(),
        Info<ClientEnemyPersonalityData>(),
        Info<ClientEnemyPersonalityDetaileData>(),
        Info<ClientEnemyPersonalityChangeAIData>(),
        Info<ClientEnemyBaseStatusData>(),
        Info<ClientEnemyLevelStatusData>(),
        Info<ClientStageData>(),
        Info<ClientStageDropData>(),
        Info<ClientStageDropItemData>(),
        Info<ClientStageDropWeaponData>(),
        Info<ClientStageEnemyData>(),
        Info<ClientTrainerData>(),
        Info<ClientDailyMissionData>(),
        Info<ClientMissionData>(),
        Info<ClientWeaponData>(),
        Info<ClientWeaponSetBuffData>(),
        Info<ClientItemData>(),
        Info<ClientHouseData>(),
        Info<ClientHouseData_1>(),
        Info<ClientHouseLevelData>(),
        Info<ClientLibraryEnemyData>(),
        Info<ClientLibraryUnitData>(),
        Info<ClientLibraryWeaponData>(),
        Info<ClientPlayerBuffData>(),
        Info<ClientHouseBuffData>(),
        Info<ClientMainWorldData>(),
        Info<ClientMainQuestData>(),
        Info<ClientDailyCategoryData>(),
        Info<ClientDailyQuestData>(),
        Info<ClientGachaSettingData>(),
        Info<ClientDropLevelRateData>(),
        Info<ClientGachaFreeSettingData>(),
        Info<ClientVersionData>(),
    };
    // The span takes its length from the array, so an added entry needs no count changed here.
    return infos;
}
