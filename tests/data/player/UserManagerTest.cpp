/*
 * Exercises UserManager's in-memory player state: clearing, items, progress flags, quests, units,
 * parties, passive bonuses, master-row lookups, the login day and the coin event. The state is
 * static, so a test fills the collections it needs directly, calls one operation and reads the
 * same collections back. Many checks compare pointers, because it matters whether a held record
 * was changed in place, replaced or left alone. Bonuses and lookups also need master rows, which a
 * test loads itself and the fixture unloads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/master/ClientItemData.h"
#include "data/master/ClientPassiveData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/ClientWeaponData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/PlayerStateError.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/PlayerStoreFixture.h"

namespace {

// Wraps a copy, so a test can go on changing its local record without touching the one that is
// held.
template <class T>
std::shared_ptr<T> Make(T record) {
    return std::make_shared<T>(std::move(record));
}

std::shared_ptr<UnitData> Unit(int64_t unitSN, int32_t level) {
    UnitData unit;
    unit.UnitSN = unitSN;
    unit.Level = level;
    return Make(unit);
}

std::shared_ptr<ItemData> Item(int32_t itemID, int32_t count) {
    ItemData item;
    item.ItemID = itemID;
    item.Count = count;
    return Make(item);
}

// The store fixture is set up first because UserManager::SetUp loads from the store. The four
// master tables are static as well and are unloaded before the base tear-down; a test that loads a
// further table has to unload it too.
class PlayerState : public PlayerStoreTest {
  protected:
    void SetUp() override {
        PlayerStoreTest::SetUp();
        UserManager::SetUp();
    }
    void TearDown() override {
        ClientSkillTreeData::Unload();
        ClientPassiveData::Unload();
        ClientItemData::Unload();
        ClientWeaponData::Unload();
        PlayerStoreTest::TearDown();
    }
};

// Fills each collection, sets the flags, account, settings and sortie to values that can be
// recognised, clears, and checks both sides. A collection that Clear should empty belongs in the
// list below, otherwise nothing here covers it.
TEST_F(PlayerState, ClearEmptiesTheCollectionsAndKeepsAccountStonesSettingsAndSortie) {
    struct Collection {
        const char* name;
        std::function<void()> fill;
        std::function<bool()> isEmpty;
    };
    // Builds the entry for a list-like member. One default element is enough, a null pointer for
    // lists of records, since only emptiness is tested. The lambdas refer to the static member
    // itself, so they stay valid after this helper returns.
    auto list = [](const char* name, auto& member) {
        using List = std::remove_reference_t<decltype(member)>;
        return Collection{name, [&member] { member.push_back(typename List::value_type{}); },
                          [&member] { return member.empty(); }};
    };
    const std::vector<Collection> emptied = {
        list("Parties", UserManager::Parties),
        list("Units", UserManager::Units),
        list("Weapons", UserManager::Weapons),
        {"MainStage", [] { UserManager::MainStage[1] = nullptr; }, [] { return UserManager::MainStage.empty(); }},
        list("DailyMission", UserManager::DailyMission),
        list("Achievement", UserManager::Achievement),
        list("EventMission", UserManager::EventMission),
        list("Houses", UserManager::Houses),
        list("Training", UserManager::Training),
        list("TrainingRent", UserManager::TrainingRent),
        list("Items", UserManager::Items),
        list("LibraryUnit", UserManager::LibraryUnit),
        list("LibraryEnemy", UserManager::LibraryEnemy),
        list("LibraryWeapon", UserManager::LibraryWeapon),
        list("SkillTree", UserManager::SkillTree),
        list("PlayerBuff", UserManager::PlayerBuff),
        {"PlayerProperty", [] { UserManager::PropertyUp("Prologue1", 200); },
         [] { return UserManager::PlayerProperty.empty(); }},
        list("ChangePartyList", UserManager::ChangePartyList),
        list("MainWorld", UserManager::MainWorld),
        list("MainQuest", UserManager::MainQuest),
        list("DailyCategory", UserManager::DailyCategory),
        list("DailyQuest", UserManager::DailyQuest),
        list("MissionUnitData", UserManager::MissionUnitData),
        list("MissionEnemyData", UserManager::MissionEnemyData),
        list("MissionDropData", UserManager::MissionDropData),
        list("GachaFreeList", UserManager::GachaFreeList),
    };
    for (const auto& c : emptied) c.fill();
    UserManager::IsAuth = UserManager::IsFirstLogin = true;
    UserManager::IsNewPatch = UserManager::IsNewClient = UserManager::IsMaintenance = true;
    UserManager::Identity = 7;
    UserManager::UserSN = 8;
    UserManager::Token = "token";
    UserManager::RealCash = 100;
    UserManager::BonusCash = 50;
    UserManager::Kiyaku = 1;
    UserManager::IsName = true;
    UserManager::PartySelectSlot = 2;
    UserManager::HenseiWeaponSort = 3;
    UserManager::SallyStageSN = 9;
    UserManager::SallyStageID = 10101;
    UserManager::AlertCount = 2;
    UserManager::TutorialUnitID = 1001;
    UserManager::Player->Coin = 500;
    // Player and House are compared as pointers afterwards: Clear has to keep the same objects,
    // not swap in fresh ones.
    const auto player = UserManager::Player;
    const auto house = UserManager::House;
    const auto lastLogin = UserManager::LastLogin;

    UserManager::Clear();

    for (const auto& c : emptied) EXPECT_TRUE(c.isEmpty()) << c.name;
    EXPECT_FALSE(UserManager::IsAuth || UserManager::IsFirstLogin);
    EXPECT_FALSE(UserManager::IsNewPatch || UserManager::IsNewClient || UserManager::IsMaintenance);
    EXPECT_EQ(UserManager::Identity, 7);
    EXPECT_EQ(UserManager::UserSN, 8);
    EXPECT_EQ(UserManager::Token, "token");
    // The sum of the two kinds of cash set above, 100 + 50; neither is cleared.
    EXPECT_EQ(UserManager::TotalCash(), 150);
    EXPECT_EQ(UserManager::Kiyaku, 1);
    EXPECT_TRUE(UserManager::IsName);
    EXPECT_EQ(UserManager::PartySelectSlot, 2);
    EXPECT_EQ(UserManager::HenseiWeaponSort, 3);
    EXPECT_EQ(UserManager::SallyStageSN, 9);
    EXPECT_EQ(UserManager::SallyStageID, 10101);
    EXPECT_EQ(UserManager::AlertCount, 2);
    EXPECT_EQ(UserManager::TutorialUnitID, 1001);
    EXPECT_EQ(UserManager::Player, player);
    EXPECT_EQ(UserManager::Player->Coin, 500);
    EXPECT_EQ(UserManager::House, house);
    EXPECT_TRUE(UserManager::LastLogin.EqualsExact(lastLogin));
}

// The names mislead: ItemUp adds to the count, while ItemCountUp, like ItemCountChange, sets it.
TEST_F(PlayerState, ItemUpAddsToTheHeldStackWhileItemCountUpAndChangeAssign) {
    auto gained = Item(200001, 2);
    UserManager::ItemUp(gained);
    ASSERT_EQ(UserManager::Items.size(), 1u);
    // For an item not held yet the given record itself joins the list, without a copy, so gained
    // shows each later change.
    EXPECT_EQ(UserManager::Items[0], gained);

    UserManager::ItemUp(Item(200001, 5));
    // 2 held plus 5 gained. The second record is only read and does not become a stack of its own.
    EXPECT_EQ(gained->Count, 7);
    EXPECT_EQ(UserManager::ItemCheck(200001), 7);

    // Called twice with 3 to show that it assigns: adding would give 13 here.
    UserManager::ItemCountUp(200001, 3);
    UserManager::ItemCountUp(200001, 3);
    EXPECT_EQ(gained->Count, 3);
    UserManager::ItemCountChange(Item(200001, 9));
    EXPECT_EQ(gained->Count, 9);

    // Setting the count of an item that is not held does nothing. Only ItemUp can add a stack; the
    // check reports 0 and the getter null.
    UserManager::ItemCountUp(200002, 4);
    UserManager::ItemCountChange(Item(200003, 4));
    EXPECT_EQ(UserManager::Items.size(), 1u);
    EXPECT_EQ(UserManager::ItemCheck(200002), 0);
    EXPECT_EQ(UserManager::ItemGet(200002), nullptr);
    EXPECT_THROW(UserManager::ItemUp(nullptr), plat::NullReferenceError);
}

// 0 and 1 both read as not set, and so does a flag that is absent. Any other value counts,
// including negative ones.
TEST_F(PlayerState, PropertyCheckCountsEveryValueButZeroAndOneAsSet) {
    struct Case {
        std::optional<int32_t> value;
        bool set;
    };
    for (const Case& c :
         {Case{0, false}, Case{1, false}, Case{200, true}, Case{2, true}, Case{-5, true}, Case{std::nullopt, false}}) {
        // Starts without the flag, so the case with no value tests a missing entry and not one
        // left by the case before.
        UserManager::PlayerProperty.clear();
        if (c.value) UserManager::PropertyUp("HenseiTutorial1", *c.value);
        EXPECT_EQ(UserManager::PropertyCheck("HenseiTutorial1"), c.set) << c.value.value_or(-999);
    }
}

// Adding a flag writes no info line; changing a held one writes a line with the old and the new
// value.
TEST_F(PlayerState, PropertyUpLogsTheChangeOfAHeldFlagAndAddsANewOne) {
    UserManager::PropertyUp("Prologue1", 1);
    // Keeps the held record, so the check after the second call shows that the flag was changed in
    // place and not replaced.
    auto flag = UserManager::PlayerProperty.at("Prologue1");
    EXPECT_EQ(flag->Name, "Prologue1");
    EXPECT_TRUE(Log().Lines(plat::log::Level::Info).empty());

    UserManager::PropertyUp("Prologue1", 200);
    EXPECT_EQ(flag->Value, 200);
    EXPECT_EQ(Log().Count(plat::log::Level::Info, "Property : Prologue1, CurrentValue : 1, SetValue : 200"), 1);
}

// PropertyAdd fills the flags from a list. A null entry is skipped, and a repeated name is logged
// as an error and ignored, so five entries leave three flags.
TEST_F(PlayerState, ASnapshotFlagGivenTwiceKeepsItsFirstValueAndTheFillGoesOn) {
    auto flag = [](const char* name, int32_t value) { return Make(PlayerPropertyData{name, value}); };
    UserManager::PropertyAdd({flag("GachaTutorial1", 1), nullptr, flag("TutorialHouse1", 200),
                              flag("GachaTutorial1", 200), flag("TutorialPassive1", 200)});

    EXPECT_EQ(UserManager::PlayerProperty.size(), 3u);
    EXPECT_EQ(UserManager::PlayerProperty.at("GachaTutorial1")->Value, 1);
    // This flag comes after the duplicate in the list, so finding it proves that the fill did not
    // stop there.
    EXPECT_TRUE(UserManager::PropertyCheck("TutorialPassive1"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error,
                               "the progress flag GachaTutorial1 is given twice, as 1 and as 200; the first value 1 "
                               "stays"));
}

// The number picks one of fifteen separate flags on the stage. Numbers outside 1 to 15, and stages
// that are not held, change nothing.
TEST_F(PlayerState, MainQuestWeaponUpSetsOnlyFlagsOneToFifteenOfTheHeldStage) {
    struct Case {
        int32_t no;
        // Null when no flag may change.
        bool MainQuestData::*flag;
    };
    for (const Case& c : {Case{0, nullptr}, Case{16, nullptr}, Case{-1, nullptr}, Case{1, &MainQuestData::IsWeapon1},
                          Case{15, &MainQuestData::IsWeapon15}, Case{7, &MainQuestData::IsWeapon7}}) {
        MainQuestData held;
        held.StageID = 10101;
        UserManager::MainQuest = {Make(held)};
        UserManager::MainQuestWeaponUp(10101, c.no);
        // This stage is not held, so the call must leave the held one as it was.
        UserManager::MainQuestWeaponUp(10102, c.no);
        MainQuestData expected = held;
        if (c.flag) expected.*c.flag = true;
        // Compares every field listed in MainQuestData::Fields, so a wrong number that sets a
        // neighbouring flag, or a call that disturbs anything else, fails as well.
        std::apply(
            [&](auto... field) {
                EXPECT_TRUE(((UserManager::MainQuest[0].get()->*field == expected.*field) && ...)) << c.no;
            },
            MainQuestData::Fields);
    }
}

// An update replaces the held pointer whose key matches and never appends, so a record with an
// unknown key is dropped.
TEST_F(PlayerState, UpdatesPutTheGivenRecordIntoTheMatchingSlotOnly) {
    UserManager::Units = {Unit(1, 10), Unit(2, 20)};
    auto grown = Unit(2, 21);
    UserManager::UpdateUnit(grown);
    UserManager::UpdateUnit(Unit(3, 30));
    ASSERT_EQ(UserManager::Units.size(), 2u);
    EXPECT_EQ(UserManager::Units[1], grown);
    EXPECT_EQ(UserManager::GetUnit(2), grown);
    EXPECT_EQ(UserManager::Units[0]->Level, 10);
    // A missing unit throws, whereas a missing quest stage below comes back as null; callers have
    // to handle the two differently.
    EXPECT_THROW(UserManager::GetUnit(3), PlayerStateError);

    MainQuestData stage;
    stage.StageID = 10101;
    UserManager::MainQuest = {Make(stage)};
    // The held stage is a copy made above, so it is still not cleared until MainQuestUp swaps in
    // the new record.
    stage.IsClear = true;
    auto cleared = Make(stage);
    UserManager::MainQuestUp(cleared);
    EXPECT_EQ(UserManager::MainQuestFind(10101), cleared);
    EXPECT_EQ(UserManager::MainQuestFind(10102), nullptr);

    // Appends without looking for duplicates, so the same party twice gives two entries.
    UserManager::ChangePartySet(5);
    UserManager::ChangePartySet(5);
    EXPECT_EQ(UserManager::ChangePartyList, (std::vector<int64_t>{5, 5}));
}

// PartySelectSlot is a zero-based index into Parties, not a party serial.
TEST_F(PlayerState, CurrentPartyIsTheSlotsPartyAndASlotOutsideThePartiesIsAnError) {
    PartyData party;
    party.PartySN = 41;
    party.Unit1 = 1;
    party.Unit2 = 2;
    party.Unit3 = 3;
    UserManager::Parties = {Make(PartyData{}), Make(party)};
    // Unit 9 is held but not in the party. Its level 99 must not count, so the highest level is
    // 30, from unit 3.
    UserManager::Units = {Unit(1, 10), Unit(9, 99), Unit(2, 20), Unit(3, 30)};

    UserManager::PartySelectSlot = 1;
    EXPECT_EQ(UserManager::CurrentParty()->PartySN, 41);
    EXPECT_EQ(UserManager::CurrentPartyMaxLevel(), 30);

    // With two parties the valid slots are 0 and 1, so 2 is the first one past the end.
    for (int32_t slot : {2, -1, 100}) {
        UserManager::PartySelectSlot = slot;
        EXPECT_THROW(UserManager::CurrentParty(), PlayerStateError) << slot;
    }
    // Slot 0 exists, but its party was left at defaults and names none of the held units, so no
    // level can be found.
    UserManager::PartySelectSlot = 0;
    EXPECT_THROW(UserManager::CurrentPartyMaxLevel(), PlayerStateError);
}

// WeaponDropRate reads node 1 of category 4 and BattleExpRate node 2. The node's category, id and
// level select a tree row, whose PassiveID leads to the base value in Value1. Both rates gain 5
// when exactly five nodes of category 4 are at level 4.
TEST_F(PlayerState, PassiveRatesAddFiveOnlyWithExactlyFiveFullNodesAndAreZeroAtLevelZero) {
    LoadRows<ClientSkillTreeData>({{{"Category", 4}, {"ID", 1}, {"Level", 4}, {"PassiveID", 901}},
                                   {{"Category", 4}, {"ID", 2}, {"Level", 4}, {"PassiveID", 902}},
                                   {{"Category", 4}, {"ID", 2}, {"Level", 2}, {"PassiveID", 903}}});
    LoadRows<ClientPassiveData>({{{"PassiveID", 901}, {"Value1", 10}},
                                 {{"PassiveID", 902}, {"Value1", 12}},
                                 {{"PassiveID", 903}, {"Value1", 3}}});
    auto node = [](int32_t id, int32_t level, int32_t category = 4) {
        return Make(SkillTreeData{category, id, level});
    };
    struct Case {
        const char* name;
        RecordList<SkillTreeData> tree;
        float weaponDrop;
        float battleExp;
    };
    // With five full nodes the rates are 10 + 5 and 12 + 5; with four or six the 5 is gone. In the
    // fourth case node 2 at level 2 gives 3, and the full node of category 3 does not make up the
    // fifth. In the last one nodes 2 to 6 are full, so experience gets 17, yet node 1 at level 0
    // gives 0 without the 5.
    const std::vector<Case> cases = {
        {"five full nodes", {node(1, 4), node(2, 4), node(3, 4), node(4, 4), node(5, 4)}, 15, 17},
        {"four full nodes", {node(1, 4), node(2, 4), node(3, 4), node(4, 4), node(5, 3)}, 10, 12},
        {"six full nodes", {node(1, 4), node(2, 4), node(3, 4), node(4, 4), node(5, 4), node(6, 4)}, 10, 12},
        {"full nodes of another category",
         {node(1, 4), node(2, 2), node(3, 4), node(4, 4), node(5, 4), node(6, 4, 3)},
         10,
         3},
        {"a level-0 node", {node(1, 0), node(2, 4), node(3, 4), node(4, 4), node(5, 4), node(6, 4)}, 0, 17},
    };
    for (const auto& c : cases) {
        UserManager::SkillTree = c.tree;
        EXPECT_EQ(UserManager::WeaponDropRate(), c.weaponDrop) << c.name;
        EXPECT_EQ(UserManager::BattleExpRate(), c.battleExp) << c.name;
    }
    // Node 3 is learned to level 1, but no tree row was loaded for it. A missing master row for a
    // learned node throws instead of counting as zero.
    UserManager::SkillTree = {node(1, 4), node(3, 1)};
    EXPECT_THROW(UserManager::GachaTicketDropRate(), plat::NullReferenceError);
}

// A snapshot without the node, or without the tree, reads as not learned, with one line that names it.
TEST_F(PlayerState, APassiveNodeTheTreeLacksReadsAsNotLearnedWithOneLineNamingIt) {
    const std::string line = "UserManager: passive-tree node 2 of category 4 is not held; it reads as not learned";
    // Two ways to lack node 2: a tree that holds only another node, and an empty tree. Both give a
    // rate of 0.
    for (const auto& tree : {RecordList<SkillTreeData>{Make(SkillTreeData{4, 1, 0})}, RecordList<SkillTreeData>{}}) {
        // Cleared for each tree so that the count of one belongs to this call alone.
        Log().Clear();
        UserManager::SkillTree = tree;
        EXPECT_EQ(UserManager::BattleExpRate(), 0.0f) << tree.size();
        EXPECT_EQ(Log().Count(plat::log::Level::Warning, line), 1) << tree.size();
    }
}

// The result follows the order of the held items, not that of the master rows: 200003 first, then
// 200002, with 200001 left out as category 2.
TEST_F(PlayerState, ItemsByCategoryPairEachHeldStackWithItsRowAndNeedARowForEveryStack) {
    LoadRows<ClientItemData>({{{"ItemID", 200001}, {"Category", 2}},
                              {{"ItemID", 200002}, {"Category", 3}},
                              {{"ItemID", 200003}, {"Category", 3}}});
    UserManager::Items = {Item(200003, 1), Item(200001, 4), Item(200002, 2)};

    auto tickets = UserManager::ItemGetCategory(3);
    ASSERT_EQ(tickets.size(), 2u);
    EXPECT_EQ(tickets[0].first, UserManager::Items[0]);
    EXPECT_EQ(tickets[1].second->ItemID, 200002);
    EXPECT_TRUE(UserManager::ItemGetCategory(9).empty());

    // The row is looked up for every held stack before its category is known, so a single item
    // without a row makes the call throw for any category.
    UserManager::Items.push_back(Item(999999, 1));
    EXPECT_THROW(UserManager::ItemGetCategory(3), plat::NullReferenceError);
}

// Two different keys are in play: GetWeaponByID_Info takes the WeaponID, GetWeapon the serial.
// With serial 7 and id 30001, each finds the weapon by its own key, and GetWeapon gives null for
// the id.
TEST_F(PlayerState, AWeaponRowIsGivenOnlyForAWeaponIdThatIsHeld) {
    LoadRows<ClientWeaponData>({{{"WeaponID", 30001}}, {{"WeaponID", 30002}}});
    UserManager::Weapons = {Make(WeaponData{7, 30001, 1, 0})};

    // The pointer leads into the loaded table itself, so it must not be used after the table is
    // unloaded.
    EXPECT_EQ(UserManager::GetWeaponByID_Info(30001), &ClientWeaponData::Instance()->list[0]);
    // The row for 30002 exists, but no such weapon is held, so the answer is null.
    EXPECT_EQ(UserManager::GetWeaponByID_Info(30002), nullptr);
    EXPECT_EQ(UserManager::GetWeapon(7), UserManager::Weapons[0]);
    EXPECT_EQ(UserManager::GetWeapon(30001), nullptr);
}

// What counts is the local calendar day, not the hours that have passed since the login.
TEST_F(PlayerState, TheLastLoginCountsAsOldOnlyBeforeTheStartOfTheLocalDay) {
    SetWallClock(plat::DateTime(2024, 5, 10, 15, 0, 0, plat::DateTimeKind::Utc));  // 00:00 local at +09:00
    const auto now = plat::DateTimeOffset::Now();
    struct Case {
        double minutesAgo;
        bool old;
    };
    // The clock stands exactly at local midnight. A login at that moment belongs to today, one 30
    // seconds earlier was at 23:59:30 yesterday and is old. The negative value is a login an hour
    // ahead, which is not old, and 60 * 24 is midnight of the day before.
    for (const Case& c : {Case{0, false}, Case{0.5, true}, Case{-60, false}, Case{60 * 24, true}}) {
        UserManager::LastLogin = now.AddMinutes(-c.minutesAgo);
        EXPECT_EQ(UserManager::LoginTimeCheck(), c.old) << c.minutesAgo;
    }
}

// CoinUp sets both counts, it does not add to them, and then passes their total to whoever is
// listening.
TEST_F(PlayerState, CoinUpAssignsBothCountsAndReachesTheHomeHeaderOnlyWhileOneListens) {
    std::vector<int32_t> shown;
    // Nobody listens yet, so this call must work without a handler and leave nothing to be
    // delivered later.
    UserManager::CoinUp(5, 5);
    const auto header = UserManager::CoinUpCompleted.Add([&](int32_t total) { shown.push_back(total); });
    UserManager::CoinUp(100, 50);
    // The event is static and the handler refers to the local vector, so it has to be removed
    // before the test ends.
    UserManager::CoinUpCompleted.Remove(header);
    UserManager::CoinUp(1, 2);

    EXPECT_EQ(UserManager::RealCash, 1);
    EXPECT_EQ(UserManager::BonusCash, 2);
    // Only the middle call was heard, as the total 100 + 50.
    EXPECT_EQ(shown, (std::vector<int32_t>{150}));
}

}  // namespace
