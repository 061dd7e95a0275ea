#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/master/ClientItemData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/MasterRef.h"
#include "data/player/PlayerRecordsFwd.h"
#include "data/player/RecordList.h"
#include "data/player/UnitCatalogFilterData.h"
#include "platform/base/Error.h"
#include "platform/base/Event.h"
#include "platform/device/DateTimeOffset.h"

// The process-wide store of everything the client knows about the signed-in player. Static members only:
// screens read and assign the members directly and edit the stored records in place; a record passed to
// an operation becomes the store's own (the list slot holds that object, not a copy). Main thread only.
//
// Sixteen members mirror values saved on the device. They are read once per process by SetUp, which Clear
// and every saver run first, so the title's first Clear sets the store up.
class UserManager {
  public:
    UserManager() = delete;

    // Loads each device key, saving the default of an absent one; the other members keep what they hold.
    // A partial account (registered, but without its user id or token) is logged and taken as no account.
    // Runs once per process; later calls do nothing.
    static void SetUp();
    static bool IsSetUp() { return isSetUp_; }
    // Forgets the set-up, as a new process would start: the next use reads the device again.
    static void Reset();
    // The title's start: clears the sign-in flags and empties every collection in place. Account, stones,
    // settings, the sortie, LastLogin and the single records stay.
    static void Clear();

    // Account and sign-in.
    static inline bool IsAuth = false;
    static inline int32_t TutorialUnitID = 0;
    static inline int64_t Identity = -1;  // "Identity"
    static inline std::string UserID;     // "UserID"
    static inline int32_t UserType = -1;  // "UserType"
    static inline std::string Token;      // "AuthToken", sealed at rest; never logged
    static inline int32_t RealCash = 0;   // "RealCash": the stones of the registration answer
    static inline int32_t BonusCash = 0;  // "BonusCash"
    static inline int32_t Kiyaku = 0;     // "Kiyaku": loaded, overwritten by the sign-in answer, never saved back
    static inline bool IsName = false;
    static inline int32_t BattleSpeed = 1;      // "BattleSpeed"
    static inline int32_t PartySelectSlot = 0;  // "PartySelectSlot": 0-based index into Parties
    static inline int64_t UserSN = -1;          // "UserSN"

    // The running sortie.
    static inline int64_t SallyStageSN = 0;
    static inline int32_t SallyStageID = 0;

    // What the server reported; set true by the calls, never false except by Clear.
    static inline bool IsNewPatch = false;
    static inline bool IsNewClient = false;
    static inline bool IsMaintenance = false;
    static inline int32_t AlertCount = 0;

    // The snapshot. The single records are never null; they are defined where the records are complete.
    static std::shared_ptr<PlayerData> Player;
    static inline RecordList<UnitData> Units;
    static inline RecordList<WeaponData> Weapons;
    static inline RecordList<PartyData> Parties;
    static std::shared_ptr<LifeData> Life;
    static inline RecordMap<int32_t, MainStageData> MainStage;
    static inline RecordList<DailyMissionData> DailyMission;
    static inline RecordList<AchievementData> Achievement;
    static inline RecordList<AchievementData> EventMission;
    static inline RecordList<HouseData> Houses;
    static std::shared_ptr<HouseData_1> House;
    static inline RecordList<TrainingData> Training;
    static inline RecordList<TrainingRentData> TrainingRent;
    static inline RecordList<ItemData> Items;
    static inline std::vector<bool> LibraryUnit;
    static inline std::vector<bool> LibraryEnemy;
    static inline std::vector<bool> LibraryWeapon;
    static std::shared_ptr<SkillTreePropertyData> SkillTreeProperty;
    static inline RecordList<SkillTreeData> SkillTree;
    static std::shared_ptr<HouseBuffData> HouseBuff;
    static inline RecordList<PlayerBuffData> PlayerBuff;
    static inline RecordMap<std::string, PlayerPropertyData> PlayerProperty;  // by Name
    static inline std::vector<int64_t> ChangePartyList;  // PartySN of each party edit since the last upload
    static inline RecordList<MainWorldData> MainWorld;
    static inline RecordList<MainQuestData> MainQuest;
    static inline RecordList<DailyCategoryData> DailyCategory;
    static inline RecordList<DailyQuestData> DailyQuest;
    static inline bool IsFirstLogin = false;
    static inline plat::DateTimeOffset LastLogin;  // the device's local time at set-up until the snapshot

    // The player's settings.
    static inline UnitCatalogFilterData UnitCatalogFilter;  // "UnitCatalogFilter"
    static inline int32_t HenseiUnitSort = 1;               // "HenseiUnitSort"
    static inline int32_t HenseiUnitCatalogSort = 1;        // "HenseiUnitCatalogSort"
    static inline int32_t HouseUnitSort = 1;                // "HouseUnitSort"
    static inline int32_t HenseiWeaponSort = 1;             // "HenseiWeaponSort"
    static inline int32_t HenseiWeaponCatalogSort = 1;      // "HenseiWeaponCatalogSort"

    // The sortie's units, enemies and taken drops.
    static inline RecordList<UnitData> MissionUnitData;
    static inline RecordList<BattleEnemyData> MissionEnemyData;
    static inline std::vector<int64_t> MissionDropData;  // DropSN of each drop taken in battle

    static inline int64_t CurrentRaidRoomNo = -1;
    static inline int32_t CurrentRaidMissionId = -1;
    static inline RecordList<GachaFreeData> GachaFreeList;

    // Raised by CoinUp with the new stone total. The home scene's header subscribes with its own lifetime,
    // so the counter is written only while the home scene exists.
    static inline plat::Event<int32_t> CoinUpCompleted;

    // Savers: each saves under its device key first, then sets the member. A failed write is logged at error
    // level (never with the value) and the member still changes.

    // The registration answer: saves "Identity", "UserID", "UserType", "UserSN", "AuthToken", "RealCash" and
    // "BonusCash" in this order in one transaction, then sets the same members. Every field is read before
    // anything is saved.
    template <class Res>
    static void SaveUser(const Res& res) {
        SaveAccount(Account{static_cast<int64_t>(res.Identity), Text(res.UserID), static_cast<int32_t>(res.UserType),
                            static_cast<int64_t>(res.UserSN), Text(res.Token), static_cast<int32_t>(res.RealCash),
                            static_cast<int32_t>(res.BonusCash)});
    }
    // No answer fails at once; neither the device nor the members change.
    template <class Res>
    static void SaveUser(const std::shared_ptr<Res>& res) {
        if (!res) throw plat::NullReferenceError("UserManager.SaveUser: no registration answer");
        SaveUser(*res);
    }
    // An account taken over through a linked sign-in: writes "Identity", "UserID", "UserType", "UserSN" and
    // "AuthToken" in this order in one transaction and leaves the members as they are; the next process start
    // reads them.
    static void TakeoverSave(int64_t identity, const std::string& userID, int32_t userType, int64_t userSN,
                             const std::string& token);
    static void ChangePartySlot(int32_t no);
    static void BattleSpeedChange(int32_t speed);
    // Saves the member as the filter popup set it.
    static void SaveUnitCatalogFilter();
    static void SaveUnitSort(int32_t sort);
    static void SaveCatalogUnitSort(int32_t sort);
    static void SaveWeaponSort(int32_t sort);
    static void SaveCatalogWeaponSort(int32_t sort);
    static void SaveHouseUnitSort(int32_t sort);

    // Lookups: the first match in list order. Get... throws PlayerStateError when nothing matches.
    static std::shared_ptr<UnitData> GetUnit(int64_t unitSN);
    static std::shared_ptr<WeaponData> GetWeapon(int64_t weaponSN);
    // The weapon master row of weaponID when some held weapon has that WeaponID, else null.
    static MasterRef<ClientWeaponData::Data> GetWeaponByID_Info(int32_t weaponID);
    static std::shared_ptr<ItemData> ItemGet(int32_t itemID);
    // Count of the held stack of itemID, or 0.
    static int32_t ItemCheck(int32_t itemID);
    // Each held item whose master row has this Category, with that row, in held order. A held item without a
    // master row fails the call.
    static std::vector<std::pair<std::shared_ptr<ItemData>, MasterRef<ClientItemData::Data>>> ItemGetCategory(
        int32_t category);
    // True when the flag is held with a Value other than 0 and 1: the value read as unsigned is above 1, so a
    // negative value counts as set.
    static bool PropertyCheck(const std::string& name);
    static std::shared_ptr<MainWorldData> MainWorldFind(int32_t worldID, int32_t areaID);  // throws when absent
    static std::shared_ptr<MainQuestData> MainQuestFind(int32_t stageID);
    static std::shared_ptr<DailyQuestData> DailyQuestFind(int32_t questID);
    // True when LastLogin lies before the start of the device's local day.
    static bool LoginTimeCheck();

    // Updates after a server answer. A null record throws NullReferenceError.
    // Assigns (does not add) both stone counts, then raises CoinUpCompleted with their total.
    static void CoinUp(int32_t realCash, int32_t bonusCash);
    // Puts the unit into the slot of the held unit with the same UnitSN; an unknown one changes nothing.
    static void UpdateUnit(std::shared_ptr<UnitData> unit);
    // Appends, with no test for one already listed.
    static void ChangePartySet(int64_t partySN);
    static void ChangePartyClear();
    static void ChangeHouse(std::shared_ptr<HouseData> house);
    // Adds the count to the held stack of the same ItemID, or appends the record itself.
    static void ItemUp(std::shared_ptr<ItemData> item);
    // Sets (does not add) the held stack's Count; no stack changes nothing.
    static void ItemCountUp(int32_t itemID, int32_t count);
    static void ItemCountChange(const std::shared_ptr<ItemData>& item);
    static void PropertyUp(const std::string& name, int32_t value);
    // The snapshot's progress flags, entered under their names in list order. A name given twice keeps its
    // first value and is logged; a null entry is skipped.
    static void PropertyAdd(const RecordList<PlayerPropertyData>& properties);
    static void MainQuestUp(std::shared_ptr<MainQuestData> mainQuest);
    // Sets IsWeapon<no> of the held quest of stageID, for no 1 to 15; anything else changes nothing.
    static void MainQuestWeaponUp(int32_t stageID, int32_t no);

    // Computed values.
    static int32_t TotalCash();
    // Parties[PartySelectSlot]; a slot outside the parties throws PlayerStateError.
    static std::shared_ptr<PartyData> CurrentParty();
    // The highest Level among the held units of the current party; none throws PlayerStateError.
    static int32_t CurrentPartyMaxLevel();
    // Passive-tree bonus percentages of the category-4 nodes 1 to 4.
    static float WeaponDropRate();
    static float BattleExpRate();
    static float GachaTicketDropRate();
    static float BreakThrowTicketDropRate();

  private:
    struct Account {
        int64_t Identity;
        std::string UserID;
        int32_t UserType;
        int64_t UserSN;
        std::string Token;
        int32_t RealCash;
        int32_t BonusCash;
    };

    static std::string Text(const std::string& text) { return text; }
    static std::string Text(const std::optional<std::string>& text) { return text.value_or(std::string()); }

    static void StartValues();
    static void EmptyCollections();
    static void SaveAccount(const Account& account);
    static float PassiveTreeRate(int32_t nodeID);

    static inline bool isSetUp_ = false;
};
