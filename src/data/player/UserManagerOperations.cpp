/*
 * Looks up, updates and computes values from the records UserManager holds in memory. Lookups scan
 * a list from the front and hand out the stored object itself, so an edit through the result
 * changes the store. Updates after a server answer either put the new record into the slot of the
 * old one or change the held record in place. Nothing here runs SetUp or writes to the device, so
 * changes last only as long as the members do. The bonus rates combine the held passive tree with
 * two master tables.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "data/master/ClientPassiveData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/HouseData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainWorldData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/PlayerStateError.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "platform/device/DateTime.h"
#include "platform/log/Log.h"

namespace {

// Lists from the wire may hold null entries; no lookup matches one.
template <class T, class Pred>
std::shared_ptr<T> FirstOf(const RecordList<T>& list, Pred pred) {
    // The scan is linear and stops at the first match, so list order decides between records with
    // the same key.
    for (const auto& record : list) {
        if (record && pred(*record)) return record;
    }
    return nullptr;
}

// Keeps the position in the list and changes one slot at most. Without a match the replacement is
// simply dropped, and null slots are not filled. Whoever still holds the old record keeps an
// object that is no longer in the store.
template <class T, class Pred>
void ReplaceFirst(RecordList<T>& list, std::shared_ptr<T> replacement, Pred pred) {
    for (auto& record : list) {
        if (record && pred(*record)) {
            record = std::move(replacement);
            return;
        }
    }
}

// Callers run this before they read a key from the record, so a null one fails before any member
// has changed.
template <class T>
void RequireRecord(const std::shared_ptr<T>& record, const char* operation) {
    if (!record) throw plat::NullReferenceError(fmt::format("UserManager.{}: the record is null", operation));
}

// The position carries the meaning: number 1 is at index 0 and number 15 at index 14. Keep the
// order when changing the list.
constexpr std::array<bool MainQuestData::*, 15> kIsWeapon{
    &MainQuestData::IsWeapon1,  &MainQuestData::IsWeapon2,  &MainQuestData::IsWeapon3,  &MainQuestData::IsWeapon4,
    &MainQuestData::IsWeapon5,  &MainQuestData::IsWeapon6,  &MainQuestData::IsWeapon7,  &MainQuestData::IsWeapon8,
    &MainQuestData::IsWeapon9,  &MainQuestData::IsWeapon10, &MainQuestData::IsWeapon11, &MainQuestData::IsWeapon12,
    &MainQuestData::IsWeapon13, &MainQuestData::IsWeapon14, &MainQuestData::IsWeapon15};

// The four bonus rates are nodes 1 to 4 of this passive-tree category.
constexpr int32_t kBonusCategory = 4;
// Compared for equality when full nodes are counted, so a level above 4 would not count as full.
constexpr int32_t kNodeFullLevel = 4;
// The bonus for a completed category: exactly this many nodes at full level, no more and no fewer.
constexpr std::ptrdiff_t kFullNodeCount = 5;
constexpr float kFullCategoryBonus = 5;

// The server's counts are 32-bit and wrap as they do there; the wrap is defined here.
int32_t WrappingAdd(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is taken unsigned: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

std::shared_ptr<UnitData> UserManager::GetUnit(int64_t unitSN) {
    auto unit = FirstOf(Units, [&](const UnitData& u) { return u.UnitSN == unitSN; });
    if (!unit) throw PlayerStateError("UserManager.GetUnit: the unit is not held");
    return unit;
}

// Gives null when no held weapon matches, unlike GetUnit, which throws. Callers have to test the
// result.
std::shared_ptr<WeaponData> UserManager::GetWeapon(int64_t weaponSN) {
    return FirstOf(Weapons, [&](const WeaponData& w) { return w.WeaponSN == weaponSN; });
}

MasterRef<ClientWeaponData::Data> UserManager::GetWeaponByID_Info(int32_t weaponID) {
    // Ownership is tested first, so a weapon that exists in the master table but is not held still
    // gives null.
    if (!FirstOf(Weapons, [&](const WeaponData& w) { return w.WeaponID == weaponID; })) return nullptr;
    return ClientWeaponData::Instance()->Find(weaponID);
}

std::shared_ptr<ItemData> UserManager::ItemGet(int32_t itemID) {
    return FirstOf(Items, [&](const ItemData& i) { return i.ItemID == itemID; });
}

int32_t UserManager::ItemCheck(int32_t itemID) {
    auto item = ItemGet(itemID);
    return item ? item->Count : 0;
}

std::vector<std::pair<std::shared_ptr<ItemData>, MasterRef<ClientItemData::Data>>> UserManager::ItemGetCategory(
    int32_t category) {
    std::vector<std::pair<std::shared_ptr<ItemData>, MasterRef<ClientItemData::Data>>> found;
    const auto& table = *ClientItemData::Instance();
    // Two stacks of the same item give two entries. The pairs share the store's item records, so a
    // Count changed through them changes the held stack.
    for (const auto& item : Items) {
        if (!item) continue;
        auto row = table.Find(item->ItemID);
        if (row->Category == category) found.emplace_back(item, row);
    }
    return found;
}

bool UserManager::PropertyCheck(const std::string& name) {
    auto it = PlayerProperty.find(name);
    if (it == PlayerProperty.end() || !it->second) return false;
    // Values 0 and 1 give false and 2 gives true; -1 becomes 4294967295 and gives true as well.
    return static_cast<uint32_t>(it->second->Value) > 1;
}

std::shared_ptr<MainWorldData> UserManager::MainWorldFind(int32_t worldID, int32_t areaID) {
    auto world = FirstOf(MainWorld, [&](const MainWorldData& w) { return w.WorldID == worldID && w.AreaID == areaID; });
    if (!world)
        throw PlayerStateError(fmt::format("UserManager.MainWorldFind: area {}-{} is not held", worldID, areaID));
    return world;
}

std::shared_ptr<MainQuestData> UserManager::MainQuestFind(int32_t stageID) {
    return FirstOf(MainQuest, [&](const MainQuestData& q) { return q.StageID == stageID; });
}

std::shared_ptr<DailyQuestData> UserManager::DailyQuestFind(int32_t questID) {
    return FirstOf(DailyQuest, [&](const DailyQuestData& q) { return q.QuestID == questID; });
}

bool UserManager::LoginTimeCheck() {
    // The comparison is strict: a login at 23:59 yesterday gives true, one at exactly 00:00 today
    // gives false. Since SetUp puts the current time into LastLogin, the answer stays false on
    // that day until another value is assigned.
    return LastLogin < plat::DateTimeOffset(plat::DateTime::Today());
}

// Both members are set before the event, because TotalCash reads them and a subscriber may too:
// 300 and 50 raise 350. The device keeps the stones of the registration.
void UserManager::CoinUp(int32_t realCash, int32_t bonusCash) {
    RealCash = realCash;
    BonusCash = bonusCash;
    CoinUpCompleted.Invoke(TotalCash());
}

void UserManager::UpdateUnit(std::shared_ptr<UnitData> unit) {
    RequireRecord(unit, "UpdateUnit");
    // The key is copied out first, because the move empties unit before the predicate runs.
    // ChangeHouse and MainQuestUp do the same for the same reason.
    const int64_t unitSN = unit->UnitSN;
    ReplaceFirst(Units, std::move(unit), [&](const UnitData& u) { return u.UnitSN == unitSN; });
}

void UserManager::ChangePartySet(int64_t partySN) {
    ChangePartyList.push_back(partySN);
}

void UserManager::ChangePartyClear() {
    ChangePartyList.clear();
}

// A house whose HouseID is not in Houses is ignored, not appended.
void UserManager::ChangeHouse(std::shared_ptr<HouseData> house) {
    RequireRecord(house, "ChangeHouse");
    const int32_t houseID = house->HouseID;
    ReplaceFirst(Houses, std::move(house), [&](const HouseData& h) { return h.HouseID == houseID; });
}

void UserManager::ItemUp(std::shared_ptr<ItemData> item) {
    RequireRecord(item, "ItemUp");
    // Stacks are matched by ItemID, not by serial number. A held 5 plus an incoming 3 gives 8, and
    // the other fields of the held stack stay. Passing the held record itself would double its
    // count.
    if (auto held = ItemGet(item->ItemID)) {
        held->Count = WrappingAdd(held->Count, item->Count);
    } else {
        Items.push_back(std::move(item));
    }
}

void UserManager::ItemCountUp(int32_t itemID, int32_t count) {
    // A count of 0 leaves the stack in Items, so ItemGet still finds it and ItemCheck gives 0.
    if (auto held = ItemGet(itemID)) held->Count = count;
}

void UserManager::ItemCountChange(const std::shared_ptr<ItemData>& item) {
    RequireRecord(item, "ItemCountChange");
    ItemCountUp(item->ItemID, item->Count);
}

void UserManager::PropertyUp(const std::string& name, int32_t value) {
    // Indexing inserts a null entry for an unknown name, so a new name and a held null take the
    // same path below and both end with a record.
    auto& property = PlayerProperty[name];
    if (!property) {
        property = std::make_shared<PlayerPropertyData>(PlayerPropertyData{name, value});
        return;
    }
    plat::log::Info(fmt::format("Property : {0}, CurrentValue : {1}, SetValue : {2}", name, property->Value, value));
    property->Value = value;
}

void UserManager::PropertyAdd(const RecordList<PlayerPropertyData>& properties) {
    // Adds to what the map already holds. Flags left from an earlier snapshot would win over the
    // new ones, so the map has to be emptied before a fresh snapshot is entered. The map shares
    // the records of the list passed in.
    for (const auto& property : properties) {
        if (!property) {
            plat::log::Error("UserManager: a progress flag of the snapshot is null and is skipped");
            continue;
        }
        // A repeated name would have stopped the sign-in half way; the first value stays instead.
        if (const auto [held, added] = PlayerProperty.try_emplace(property->Name, property); !added) {
            // The held entry may itself be null; it is then logged as 0 and stays null.
            plat::log::Error(
                fmt::format("UserManager: the progress flag {} is given twice, as {} and as {}; the first "
                            "value {} stays",
                            property->Name, held->second ? held->second->Value : 0, property->Value,
                            held->second ? held->second->Value : 0));
        }
    }
}

// Replaces the whole record, including its weapon flags. A stage not yet in MainQuest is not
// added.
void UserManager::MainQuestUp(std::shared_ptr<MainQuestData> mainQuest) {
    RequireRecord(mainQuest, "MainQuestUp");
    const int32_t stageID = mainQuest->StageID;
    ReplaceFirst(MainQuest, std::move(mainQuest), [&](const MainQuestData& q) { return q.StageID == stageID; });
}

void UserManager::MainQuestWeaponUp(int32_t stageID, int32_t no) {
    if (no < 1 || no > static_cast<int32_t>(kIsWeapon.size())) return;
    // The flag is only ever set here, not cleared, and a stage that is not held is passed over.
    if (auto quest = MainQuestFind(stageID)) (*quest).*kIsWeapon[no - 1] = true;
}

int32_t UserManager::TotalCash() {
    return WrappingAdd(RealCash, BonusCash);
}

std::shared_ptr<PartyData> UserManager::CurrentParty() {
    // The slot comes from the device file: a slot without a party is an error, never another party.
    if (PartySelectSlot < 0 || static_cast<size_t>(PartySelectSlot) >= Parties.size()) {
        // With three parties, slots 0 to 2 pass. Before the parties have arrived even the default
        // slot 0 ends here.
        throw PlayerStateError(fmt::format("UserManager.CurrentParty: party slot {} is outside the {} parties",
                                           PartySelectSlot, Parties.size()));
    }
    const auto& party = Parties[static_cast<size_t>(PartySelectSlot)];
    // A null entry inside the range also throws, so the result is never null and
    // CurrentPartyMaxLevel can read it without a test.
    if (!party)
        throw PlayerStateError(fmt::format("UserManager.CurrentParty: party slot {} is empty", PartySelectSlot));
    return party;
}

int32_t UserManager::CurrentPartyMaxLevel() {
    const auto party = CurrentParty();
    // Stays empty until a party unit is found, which tells "no unit held" apart from a level of 0.
    // Levels 12, 30 and 25 take it to 12, 30 and 30.
    std::optional<int32_t> highest;
    for (const auto& unit : Units) {
        if (!unit) continue;
        if (unit->UnitSN != party->Unit1 && unit->UnitSN != party->Unit2 && unit->UnitSN != party->Unit3) continue;
        highest = std::max(highest.value_or(unit->Level), unit->Level);
    }
    if (!highest) throw PlayerStateError("UserManager.CurrentPartyMaxLevel: no unit of the current party is held");
    return *highest;
}

float UserManager::PassiveTreeRate(int32_t nodeID) {
    auto node =
        FirstOf(SkillTree, [&](const SkillTreeData& n) { return n.Category == kBonusCategory && n.ID == nodeID; });
    // A node the snapshot left out is one the player has not learned: the quest popups still open.
    if (!node) {
        plat::log::Warning(
            fmt::format("UserManager: passive-tree node {} of category {} is not held; it reads as not learned", nodeID,
                        kBonusCategory));
        return 0;
    }
    // Leaves before the master tables are asked, so they are read only for a level of 1 or more.
    if (node->Level <= 0) return 0;
    // Category, node and level select the tree row, whose PassiveID leads to the passive row; its
    // Value1 is the base rate.
    auto treeRow = ClientSkillTreeData::Instance()->Find(kBonusCategory, nodeID, node->Level);
    auto rate = static_cast<float>(ClientPassiveData::Instance()->Find(treeRow->PassiveID)->Value1);
    // Counts across the whole category, not just nodes 1 to 4, and the node asked for need not be
    // full itself. A Value1 of 10 becomes 15 with five full nodes and stays 10 with four or six.
    auto fullNodes = std::count_if(SkillTree.begin(), SkillTree.end(), [](const auto& n) {
        return n && n->Category == kBonusCategory && n->Level == kNodeFullLevel;
    });
    if (fullNodes == kFullNodeCount) rate += kFullCategoryBonus;
    return rate;
}

// The argument is the node id within category 4. This and the three rates below are worked out
// afresh on each call, so a change to SkillTree shows at once.
float UserManager::WeaponDropRate() {
    return PassiveTreeRate(1);
}

float UserManager::BattleExpRate() {
    return PassiveTreeRate(2);
}

float UserManager::GachaTicketDropRate() {
    return PassiveTreeRate(3);
}

// Node 4 is the last with a rate of its own; another node of the category matters only through the
// count of full nodes.
float UserManager::BreakThrowTicketDropRate() {
    return PassiveTreeRate(4);
}
