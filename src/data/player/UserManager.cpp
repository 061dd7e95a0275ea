/*
 * Binds sixteen UserManager members to their device keys, loads them once and writes them back.
 * SetUp fills the members from the save store, or from defaults when the store cannot be opened,
 * and then drops an account that lacks its user id or token. Clear and the savers call SetUp
 * first, because a load that ran after them would replace what they had just set. Account keys go
 * out together in one transaction, settings one at a time. Reset returns the members to their
 * start values and lets the next SetUp read the device again.
 */
#include "data/player/UserManager.h"

#include <fmt/format.h>

#include <string_view>
#include <tuple>

#include "data/player/AchievementData.h"
#include "data/player/BattleEnemyData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyMissionData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/DeviceValue.h"
#include "data/player/GachaFreeData.h"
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
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"

// The five single records start as default-constructed objects, so a screen can read through them
// before any snapshot has arrived.
std::shared_ptr<PlayerData> UserManager::Player = std::make_shared<PlayerData>();
std::shared_ptr<LifeData> UserManager::Life = std::make_shared<LifeData>();
std::shared_ptr<HouseData_1> UserManager::House = std::make_shared<HouseData_1>();
std::shared_ptr<SkillTreePropertyData> UserManager::SkillTreeProperty = std::make_shared<SkillTreePropertyData>();
std::shared_ptr<HouseBuffData> UserManager::HouseBuff = std::make_shared<HouseBuffData>();

namespace {

// The device keys in the order in which the set-up treats them.
const DeviceValue<int64_t> kIdentity{"Identity", UserManager::Identity, -1};
const DeviceValue<std::string> kUserID{"UserID", UserManager::UserID, ""};
const DeviceValue<int32_t> kUserType{"UserType", UserManager::UserType, -1};
const DeviceValue<int64_t> kUserSN{"UserSN", UserManager::UserSN, -1};
// An empty token counts as missing in DropPartialAccount, so the empty default here also means
// that the device is not registered.
const DeviceValue<std::string> kAuthToken{"AuthToken", UserManager::Token, "", true};
const DeviceValue<int32_t> kRealCash{"RealCash", UserManager::RealCash, 0};
const DeviceValue<int32_t> kBonusCash{"BonusCash", UserManager::BonusCash, 0};
const DeviceValue<int32_t> kPartySelectSlot{"PartySelectSlot", UserManager::PartySelectSlot, 0};
const DeviceValue<int32_t> kBattleSpeed{"BattleSpeed", UserManager::BattleSpeed, 1};
const DeviceValue<int32_t> kKiyaku{"Kiyaku", UserManager::Kiyaku, 0};
// The default shows every kind of unit, while StartValues leaves all six flags false. After Reset
// the filter therefore hides everything until SetUp loads the saved one or this default.
const DeviceValue<UnitCatalogFilterData> kUnitCatalogFilter{"UnitCatalogFilter", UserManager::UnitCatalogFilter,
                                                            UnitCatalogFilterData::All()};
const DeviceValue<int32_t> kHenseiUnitSort{"HenseiUnitSort", UserManager::HenseiUnitSort, 1};
const DeviceValue<int32_t> kHenseiUnitCatalogSort{"HenseiUnitCatalogSort", UserManager::HenseiUnitCatalogSort, 1};
const DeviceValue<int32_t> kHouseUnitSort{"HouseUnitSort", UserManager::HouseUnitSort, 1};
const DeviceValue<int32_t> kHenseiWeaponSort{"HenseiWeaponSort", UserManager::HenseiWeaponSort, 1};
const DeviceValue<int32_t> kHenseiWeaponCatalogSort{"HenseiWeaponCatalogSort", UserManager::HenseiWeaponCatalogSort, 1};

// A tuple of references, not copies, which SetUp walks from left to right. A device value left out
// of it could still be saved but would not be loaded at the next start.
const auto kDeviceValues =
    std::tie(kIdentity, kUserID, kUserType, kUserSN, kAuthToken, kRealCash, kBonusCash, kPartySelectSlot, kBattleSpeed,
             kKiyaku, kUnitCatalogFilter, kHenseiUnitSort, kHenseiUnitCatalogSort, kHouseUnitSort, kHenseiWeaponSort,
             kHenseiWeaponCatalogSort);

// Writes the account keys in one transaction of the save store: a kill or a failed write leaves the device
// with the account it had or with the new one, never with a part of each. A failure is logged without values.
template <class Writes>
void SaveTogether(std::string_view keys, Writes writes) {
    // The try covers both opening the store and the transaction. A plat::Error ends here, so
    // SaveAccount goes on to set its members even when nothing was written.
    try {
        auto& store = plat::storage::SaveStore::Default();
        store.Transaction([&] { writes(store); });
    } catch (const plat::Error& e) {
        plat::log::Error(fmt::format("UserManager: {} could not be saved: {}", keys, e.what()));
    }
}

// Takes the store from the caller so that the five writes join the caller's transaction. It leaves
// the members alone: SaveAccount sets them afterwards, TakeoverSave does not.
void PutAccountKeys(plat::storage::SaveStore& store, int64_t identity, const std::string& userID, int32_t userType,
                    int64_t userSN, const std::string& token) {
    kIdentity.Put(store, identity);
    kUserID.Put(store, userID);
    kUserType.Put(store, userType);
    kUserSN.Put(store, userSN);
    kAuthToken.Put(store, token);
}

// A device marked as registered (an identity or a serial number) must also hold the user id and the token
// that the sign-in sends. Without them it could never sign in: keys left by an interrupted save of an older
// version, or a token that no longer opens. Such a device is taken as holding no account and registers
// again; the saved keys stay until the new account replaces them.
void DropPartialAccount() {
    // One positive number is enough to count as registered: Identity 12 with UserSN -1 goes on to
    // the test below, while -1 and -1 is a new device and returns without a log entry.
    if (UserManager::Identity <= 0 && UserManager::UserSN <= 0) return;
    std::string missing;
    for (const auto& [absent, key] :
         {std::pair{UserManager::UserID.empty(), kUserID.Key()}, {UserManager::Token.empty(), kAuthToken.Key()}}) {
        if (absent) missing.append(missing.empty() ? "" : ", ").append(key);
    }
    // With both texts empty, missing reads "UserID, AuthToken"; with only the token empty, it
    // reads "AuthToken". Only key names reach the log, not values.
    if (missing.empty()) return;
    plat::log::Error(
        fmt::format("UserManager: the saved account is incomplete (no {}); the device registers again", missing));
    UserManager::Identity = -1;
    UserManager::UserID.clear();
    UserManager::UserType = -1;
    UserManager::UserSN = -1;
    UserManager::Token.clear();
}

// A setting is saved once the device values are known, so that a later set-up cannot overwrite it.
template <class T>
void SaveSetting(const DeviceValue<T>& setting, const T& value) {
    UserManager::SetUp();
    setting.Save(value);
}

}  // namespace

// The flag is set before anything is loaded, so a store that fails to open is not tried again
// until Reset; until then the defaults stand.
void UserManager::SetUp() {
    if (isSetUp_) return;
    isSetUp_ = true;
    // The members already hold their start values (from the process start or Reset); a first set-up that
    // a save runs must not empty collections that screens already hold records of.
    LastLogin = plat::DateTimeOffset::Now();
    plat::storage::SaveStore* store = nullptr;
    try {
        store = &plat::storage::SaveStore::Default();
    } catch (const plat::Error& e) {
        plat::log::Error(
            fmt::format("UserManager: the save store cannot be opened, the defaults are used: {}", e.what()));
    }
    // The store is chosen once for all values: either each one loads from it or each one takes its
    // default, in the order of kDeviceValues.
    std::apply(
        [&](const auto&... value) {
            if (store) {
                (value.SetUp(*store), ...);
            } else {
                (value.UseDefault(), ...);
            }
        },
        kDeviceValues);
    // Must follow the loading, since it judges Identity, UserSN, UserID and Token together. Stones
    // and settings stay as loaded even when the account is dropped.
    DropPartialAccount();
}

// Reads nothing itself. Until the next SetUp the members hold start values, so Identity is -1 even
// on a registered device.
void UserManager::Reset() {
    isSetUp_ = false;
    StartValues();
}

// The single records are replaced by new objects, whereas the collections are emptied in place. A
// screen that kept the old Player pointer would go on editing a record the store no longer uses.
// Subscribers of CoinUpCompleted are not touched.
void UserManager::StartValues() {
    IsAuth = false;
    TutorialUnitID = 0;
    Identity = -1;
    UserID.clear();
    UserType = -1;
    Token.clear();
    RealCash = 0;
    BonusCash = 0;
    Kiyaku = 0;
    IsName = false;
    BattleSpeed = 1;
    PartySelectSlot = 0;
    UserSN = -1;
    SallyStageSN = 0;
    SallyStageID = 0;
    IsNewPatch = false;
    IsNewClient = false;
    IsMaintenance = false;
    AlertCount = 0;
    Player = std::make_shared<PlayerData>();
    Life = std::make_shared<LifeData>();
    House = std::make_shared<HouseData_1>();
    SkillTreeProperty = std::make_shared<SkillTreePropertyData>();
    HouseBuff = std::make_shared<HouseBuffData>();
    EmptyCollections();
    IsFirstLogin = false;
    LastLogin = plat::DateTimeOffset::Now();
    UnitCatalogFilter = UnitCatalogFilterData{};
    HenseiUnitSort = 1;
    HenseiUnitCatalogSort = 1;
    HouseUnitSort = 1;
    HenseiWeaponSort = 1;
    HenseiWeaponCatalogSort = 1;
    CurrentRaidRoomNo = -1;
    CurrentRaidMissionId = -1;
}

// SetUp comes first so that the account is known when the title starts, also after a Reset.
// AlertCount, TutorialUnitID and the current raid values keep what they hold.
void UserManager::Clear() {
    SetUp();
    IsAuth = false;
    IsFirstLogin = false;
    IsNewPatch = false;
    IsNewClient = false;
    IsMaintenance = false;
    EmptyCollections();
}

// In place, in this order; the same list objects remain.
void UserManager::EmptyCollections() {
    // Clearing gives up only the store's share of each record: one that a screen still holds stays
    // alive but is no longer found by a lookup.
    Parties.clear();
    Units.clear();
    Weapons.clear();
    MainStage.clear();
    DailyMission.clear();
    Achievement.clear();
    EventMission.clear();
    Houses.clear();
    Training.clear();
    TrainingRent.clear();
    Items.clear();
    LibraryUnit.clear();
    LibraryEnemy.clear();
    LibraryWeapon.clear();
    SkillTree.clear();
    PlayerBuff.clear();
    PlayerProperty.clear();
    ChangePartyList.clear();
    MainWorld.clear();
    MainQuest.clear();
    DailyCategory.clear();
    DailyQuest.clear();
    MissionUnitData.clear();
    MissionEnemyData.clear();
    MissionDropData.clear();
    GachaFreeList.clear();
}

// SetUp must run before the write. If it first ran later, after a failed write, it would load the
// old account over the members set here.
void UserManager::SaveAccount(const Account& account) {
    SetUp();
    SaveTogether(
        "Identity, UserID, UserType, UserSN, AuthToken, RealCash and BonusCash", [&](plat::storage::SaveStore& store) {
            PutAccountKeys(store, account.Identity, account.UserID, account.UserType, account.UserSN, account.Token);
            kRealCash.Put(store, account.RealCash);
            kBonusCash.Put(store, account.BonusCash);
        });
    Identity = account.Identity;
    UserID = account.UserID;
    UserType = account.UserType;
    UserSN = account.UserSN;
    Token = account.Token;
    RealCash = account.RealCash;
    BonusCash = account.BonusCash;
}

// The members go on describing the previous account, and the stones are not written. A SaveAccount
// later in the same process would replace the keys written here.
void UserManager::TakeoverSave(int64_t identity, const std::string& userID, int32_t userType, int64_t userSN,
                               const std::string& token) {
    SetUp();
    SaveTogether("Identity, UserID, UserType, UserSN and AuthToken", [&](plat::storage::SaveStore& store) {
        PutAccountKeys(store, identity, userID, userType, userSN, token);
    });
}

// The slot is saved without a range test. With three parties, slot 3 is stored as given, and
// CurrentParty throws when it is next asked for.
void UserManager::ChangePartySlot(int32_t no) {
    SaveSetting(kPartySelectSlot, no);
}

void UserManager::BattleSpeedChange(int32_t speed) {
    SaveSetting(kBattleSpeed, speed);
}

// The popup has already changed the member, so no value is passed in. The set-up must have run
// before that edit: a first SetUp here would load the device's filter over it.
void UserManager::SaveUnitCatalogFilter() {
    SetUp();
    kUnitCatalogFilter.Write(UnitCatalogFilter);
}

// Like the four sort savers after it, keeps the number as given, with no test that it names a
// known order.
void UserManager::SaveUnitSort(int32_t sort) {
    SaveSetting(kHenseiUnitSort, sort);
}

void UserManager::SaveCatalogUnitSort(int32_t sort) {
    SaveSetting(kHenseiUnitCatalogSort, sort);
}

void UserManager::SaveWeaponSort(int32_t sort) {
    SaveSetting(kHenseiWeaponSort, sort);
}

void UserManager::SaveCatalogWeaponSort(int32_t sort) {
    SaveSetting(kHenseiWeaponCatalogSort, sort);
}

void UserManager::SaveHouseUnitSort(int32_t sort) {
    SaveSetting(kHouseUnitSort, sort);
}
