/*
 * Loads the master tables from JSON files and builds from them the records a fresh account logs in
 * with. LoadTables must run first, because Snapshot, AwakeningCost and DailyQuests read the tables
 * through their shared instances without checking that they are there. Snapshot picks three units
 * and a weapon, then ties units, parties and weapon together by serial numbers counted from the
 * user's own. DailyQuests works separately, from a list of cleared stage ids.
 */
#include "NewPlayer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "data/master/ClientAchievementData.h"
#include "data/master/ClientAwakeningData.h"
#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyMissionData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientGachaFreeSettingData.h"
#include "data/master/ClientGachaSettingData.h"
#include "data/master/ClientHouseBuffData.h"
#include "data/master/ClientHouseData.h"
#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientMainWorldData.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/ClientTrainingData.h"
#include "data/master/ClientTrainingRentData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/ObjectType.h"
#include "net/LibraryBlob.h"

namespace {

// The progress flags of the home start's road that the shortcuts hold done.
constexpr const char* kPrologueFlags[] = {"Prologue1", "Prologue02"};
constexpr const char* kTutorialFlags[] = {"GachaTutorial1", "HenseiTutorial1", "TutorialHensei1", "TutorialHouse1",
                                          "TutorialPresent1"};
// The value stored with every progress flag that a shortcut sets.
constexpr std::int32_t kDone = 200;
constexpr std::int32_t kOpenToEveryone = 1;
constexpr std::size_t kFirstStages = 3;
// The shortcuts' starters: well above the first area's recommended levels, so their stages are cleared.
constexpr std::int32_t kShortcutLevel = 20;
// Snapshot writes 4 * 5 = 20 node records from these two counts, without consulting the skill tree
// table.
constexpr std::int32_t kTreeCategories = 4;
constexpr std::int32_t kTreeNodes = 5;

// The file name comes from the table type itself, so a new table needs just one more Load line in
// LoadTables.
template <class Table>
void Load(const std::filesystem::path& folder) {
    const auto file = folder / (std::string(Table::AssetName()) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("missing master asset " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    Table::LoadText(text.str());
}

// Hands out a reference into the loaded table, not a copy, so the table has to stay loaded while
// the rows are in use.
template <class Table>
const auto& Rows() {
    return Table::Instance()->list;
}

template <class T>
std::shared_ptr<T> Make(T record) {
    return std::make_shared<T>(std::move(record));
}

// One flag per picture-book entry, set for the entries whose id is held.
template <class Row, class Id>
std::vector<std::uint8_t> Library(const std::vector<Row>& rows, Id Row::*id, std::int32_t held) {
    // The flags follow the row order of the table: with ids 11, 12, 13 and 12 held they are false,
    // true, false.
    std::vector<bool> flags(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) flags[i] = rows[i].*id == held;
    return EncodeLibraryBlob(flags);
}

}  // namespace

// The first file that fails ends the loading with an exception, and the tables before it stay
// loaded. The unit table loaded here also feeds the tutorial gacha's pool.
void NewPlayer::LoadTables(const std::filesystem::path& folder) {
    Load<ClientUnitData>(folder);
    Load<ClientWeaponData>(folder);
    Load<ClientItemData>(folder);
    Load<ClientMainWorldData>(folder);
    Load<ClientMainQuestData>(folder);
    Load<ClientStageEnemyData>(folder);
    Load<ClientEnemyData>(folder);
    Load<ClientExpData>(folder);
    Load<ClientStageDropItemData>(folder);
    Load<ClientHouseData>(folder);
    Load<ClientTrainingData>(folder);
    Load<ClientTrainingRentData>(folder);
    Load<ClientDailyMissionData>(folder);
    Load<ClientAchievementData>(folder);
    Load<ClientLibraryUnitData>(folder);
    Load<ClientLibraryEnemyData>(folder);
    Load<ClientLibraryWeaponData>(folder);
    Load<ClientDailyCategoryData>(folder);
    Load<ClientDailyQuestData>(folder);
    Load<ClientAwakeningData>(folder);
    Load<ClientGachaSettingData>(folder);
    Load<ClientGachaFreeSettingData>(folder);
    Load<ClientHouseData_1>(folder);
    Load<ClientHouseBuffData>(folder);
    Load<ClientPassiveLevelData>(folder);
    Load<ClientSkillTreeData>(folder);
    Load<ClientPlayerExpData>(folder);
}

// The row is matched on both the unit and its current awakening count, and its first item and
// count are the ones returned.
std::pair<std::int32_t, std::int32_t> NewPlayer::AwakeningCost(std::int32_t unitID, std::int32_t awakeCount) {
    const auto row = ClientAwakeningData::Instance()->Find(unitID, awakeCount);
    if (!row) return {0, 0};
    return {row->ItemID1, row->Count1};
}

// Nothing is stored here: the same arguments and tables give the same records and serial numbers
// again, so it can be rebuilt at every login.
StartRes NewPlayer::Snapshot(std::int64_t userSN, const std::string& name, bool isFirstLogin, plat::DateTime lastLogin,
                             AccountStart progress) {
    const bool pastPrologue = progress != AccountStart::AsReal;
    const auto& units = Rows<ClientUnitData>();
    const auto& weapons = Rows<ClientWeaponData>();
    if (units.empty() || weapons.empty()) throw std::runtime_error("the sample set has no units or no weapons");
    // min_element gives the end iterator for an empty list, so the check above must come before
    // this dereference.
    const auto lowest = std::min_element(units.begin(), units.end(), [](const auto& a, const auto& b) {
                            return a.Rarerity < b.Rarerity;
                        })->Rarerity;
    // One unit of each of the three elements, of the lowest rarity; the element-1 unit is the starter.
    std::vector<ClientUnitData::Data> first;
    // The lowest rarity is taken over the whole table, so an element whose units are all rarer
    // counts as lacking and throws. Among several matches the first row wins.
    for (std::int32_t element = 1; element <= 3; ++element) {
        const auto found = std::find_if(units.begin(), units.end(),
                                        [&](const auto& u) { return u.Rarerity == lowest && u.Element == element; });
        if (found == units.end())
            throw std::runtime_error("the sample set lacks a unit of element " + std::to_string(element));
        first.push_back(*found);
    }
    const auto& starter = first.front();
    const auto& weapon = weapons.front();
    // Each user owns a block of 1000 numbers. For user 7 the units are 7001 to 7003, the weapon
    // 7101, the parties 7201 to 7203, and the items count up from 7301. A new kind of record needs
    // a range of its own inside the block.
    const std::int64_t sn = userSN * 1000;

    StartRes s;
    s.Player = Make(PlayerData{name, 1000, 1, 0, starter.UnitID, false});
    // A party always holds three units: the starter and the units of elements 2 and 3.
    const std::int32_t wanted = pastPrologue ? kShortcutLevel : 1;
    // Level and experience fall back together: if the table has no row for the wanted level, the
    // units start at level 1 with 0 experience, so the two never disagree.
    const auto start = ClientExpData::Instance()->FindLevelToExp(wanted);
    const std::int32_t level = start ? wanted : 1;
    const std::int32_t exp = start ? start->Exp : 0;
    // The last value is the serial number of the weapon record made below; the other two units
    // carry 0 there, for no weapon.
    s.Units = {Make(UnitData{sn + 1, starter.UnitID, level, exp, 0, 0, sn + 101})};
    for (std::size_t i = 1; i < first.size(); ++i)
        s.Units.push_back(Make(UnitData{sn + 1 + static_cast<std::int64_t>(i), first[i].UnitID, level, exp, 0, 0, 0}));
    s.Weapons = {Make(WeaponData{sn + 101, weapon.WeaponID, 1, 0})};
    // All three parties name the same three units, but only the first carries the weapon. For user
    // 7, party 2 is 7202 with units 7001, 7002, 7003 and weapon 0.
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
        // Within this loop the name is a bool that hides the vector of chosen units.
        const bool first = slot == 1;
        s.Parties.push_back(Make(PartyData{sn + 200 + slot, slot, "パーティ" + std::to_string(slot), sn + 1, sn + 2,
                                           sn + 3, first ? sn + 101 : 0, 0, 0}));
    }
    // Incremented before use, so the first item gets sn + 301.
    std::int64_t itemSN = sn + 300;
    for (const auto& item : Rows<ClientItemData>()) {
        // Takes the first three rows of this object type in table order, five of each.
        if (item.ObjectType == static_cast<std::int32_t>(ObjectType::Item) && s.Items.size() < 3) {
            s.Items.push_back(Make(ItemData{++itemSN, item.ItemID, 5, item.ObjectType}));
        }
    }
    // Stands outside the limit of three above, so the ticket comes as an extra item; without a row
    // for it, none is given.
    if (const auto ticket = ClientItemData::Instance()->Find(ConstData::SRTicketID))
        s.Items.push_back(Make(ItemData{++itemSN, ticket->ItemID, 1, ticket->ObjectType}));
    s.Life = Make(LifeData{1, 1, 1});
    for (const auto& mission : Rows<ClientDailyMissionData>()) {
        s.DailyMission.push_back(Make(DailyMissionData{mission.MissionID, 0, 1}));
    }
    for (const auto& achievement : Rows<ClientAchievementData>()) {
        // Achievements that are not roots are left out of the snapshot altogether.
        if (achievement.IsRoot)
            s.Achievement.push_back(Make(AchievementData{achievement.AchievementID, 0, false, false}));
    }
    for (const auto& house : Rows<ClientHouseData>()) {
        // The list is still empty when the first row's record is built, so that house alone gets
        // true.
        s.Houses.push_back(Make(HouseData{house.HouseID, 1, s.Houses.empty()}));
    }
    for (const auto& slot : Rows<ClientTrainingData>()) {
        // Slots asking for level 1 or less get true, in line with the inn's starting level.
        s.Training.push_back(Make(TrainingData{slot.SlotNo, 0, {}, slot.Level <= 1, 0}));
    }
    for (const auto& slot : Rows<ClientTrainingRentData>()) {
        s.TrainingRent.push_back(Make(TrainingRentData{slot.SlotNo, 0, {}, {}, false, 0}));
    }
    s.LibraryUnit = Library(Rows<ClientLibraryUnitData>(), &ClientLibraryUnitData::Data::UnitID, starter.UnitID);
    // No enemy has been met yet: 0 stands for no id, so no flag is set as long as no row uses 0.
    s.LibraryEnemy = Library(Rows<ClientLibraryEnemyData>(), &ClientLibraryEnemyData::Data::EnemyID, 0);
    s.LibraryWeapon =
        Library(Rows<ClientLibraryWeaponData>(), &ClientLibraryWeaponData::Data::WeaponID, weapon.WeaponID);
    s.SkillTreeProperty = Make(SkillTreePropertyData{1, 0});
    // Every node of the passive tree, none learned: the rates read 0.
    for (std::int32_t category = 1; category <= kTreeCategories; ++category)
        for (std::int32_t node = 1; node <= kTreeNodes; ++node)
            s.SkillTree.push_back(Make(SkillTreeData{category, node, 0}));
    s.HouseBuff = Make(HouseBuffData{false, 1, 0, {}, {}, 0, 0, false});
    const auto& worlds = Rows<ClientMainWorldData>();
    // Without any world row, the world and quest lists stay empty and the login still goes
    // through.
    if (!worlds.empty()) {
        const auto& area = worlds.front();
        s.MainWorld = {Make(MainWorldData{area.WorldID, area.AreaID, true, false})};
        // The area's first stage open; past the prologue its first two stages cleared and the third open.
        const std::size_t stages = pastPrologue ? kFirstStages : 1;
        for (const auto& quest : Rows<ClientMainQuestData>()) {
            // The size of the list doubles as the count of stages taken, so once it reaches the
            // wanted number the remaining rows are passed over.
            if (quest.AreaID != area.AreaID || s.MainQuest.size() == stages) continue;
            // The size before the push is the stage's index. With three stages, 1 < 3 and 2 < 3
            // mark the first two cleared and 3 < 3 leaves the third open; with one stage, 1 < 1
            // leaves it uncleared.
            const bool cleared = s.MainQuest.size() + 1 < stages;
            s.MainQuest.push_back(Make(MainQuestData{quest.StageID, true, cleared, quest.WeaponLimit}));
        }
    }
    // Covers both shortcuts, so an AtHome account gets these flags as well as the tutorial flags
    // below.
    if (pastPrologue)
        for (const char* flag : kPrologueFlags) s.PlayerProperty.push_back(Make(PlayerPropertyData{flag, kDone}));
    if (progress == AccountStart::AtHome)
        for (const char* flag : kTutorialFlags) s.PlayerProperty.push_back(Make(PlayerPropertyData{flag, kDone}));
    s.House = Make(HouseData_1{1, false, {}});
    s.IsFirstLogin = isFirstLogin;
    s.LastLogin = lastLogin;
    return s;
}

// Closed categories and quests are listed too, with their open flag false, so the answer has one
// record for every table row.
DailyQuestGetRes NewPlayer::DailyQuests(const std::vector<std::int32_t>& clearedStages, plat::DateTime now) {
    const auto cleared = [&](std::int32_t id) {
        return std::find(clearedStages.begin(), clearedStages.end(), id) != clearedStages.end();
    };
    DailyQuestGetRes res;
    for (const auto& category : Rows<ClientDailyCategoryData>()) {
        const bool open = category.CategoryID == kOpenToEveryone || cleared(category.OpenStageID);
        res.DailyCategoryList.push_back(
            Make(DailyCategoryData{category.CategoryID, open, false, category.PlayCount, now}));
    }
    for (const auto& quest : Rows<ClientDailyQuestData>()) {
        auto record = std::make_shared<DailyQuestData>();
        record->QuestID = quest.QuestID;
        // The id is looked up in the same list as the categories' stages: 0 or -1 opens the quest
        // at once, while 12 opens it only when 12 is among clearedStages.
        record->IsOpen = quest.BeforeOpenQuestID <= 0 || cleared(quest.BeforeOpenQuestID);
        res.DailyQuestList.push_back(std::move(record));
    }
    return res;
}
