/*
 * Prepares a repeatable home scene for tests: fixed master tables and a fixed player go into
 * process-wide stores, then the scene is loaded and its managers are picked up. SetUp fills the
 * tables and the player but leaves the scene closed, so a test can still alter either before it
 * calls OpenHome. OpenHome sets home, ui and hensei, and WaitingQuestPopup needs home, so it comes
 * after. Party changes are checked from the outside, through the requests the test server
 * received. TearDown empties the tables and page registrations, because they outlive a single
 * test.
 */
#include "tests/support/home/HomeFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientAwakeningData.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ClientWeaponData.h"
#include "data/player/HouseData_1.h"
#include "data/player/ItemData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/AssetLoader.h"
#include "foundation/SingletonManager.h"
#include "net/PartyUnitRecords.h"
#include "net/QuestRecords.h"
#include "party/PartyContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/novel/NovelEngine.h"
#include "shell/ShellContent.h"
#include "tests/support/shell/ShellJournal.h"

using J = nlohmann::ordered_json;

// The base fixture is set up first here and torn down last in TearDown, so the server stays
// available to everything in between.
void HomeFixture::SetUp() {
    GameServerFixture::SetUp();
    SignInPlayer(kUserSN, kToken);
    plat::NovelEngine::RegisterScenario("Prologue1", {});
    // The content and the home scene's camera are the start-up's and the scene's own. The start-up objects brought the
    // one sound manager and scenario player; a second would remove itself.
    sound = SoundManager::Instance();
    scenario = ScenarioManager::Instance();
    // The journal and the page registrations are shared by the whole process. Both are emptied
    // before the pages are registered again, so nothing from an earlier test is left among them.
    ShellJournal::Reset();
    ShellContent::ClearPages();
    ShellContent::Register();
    PartyContent::Register();
    // The player's units and weapons refer to master rows by id, for example unit 11 to row 201,
    // so the two samples have to be changed together.
    SampleMaster();
    SamplePlayer();
    // Default-built replies with code 0: no daily quests, and every party update is accepted.
    // Tests therefore judge an update by what was sent, which SentParties returns.
    server.On<DailyQuestGetReq>().Reply(0, DailyQuestGetRes{});
    server.On<PartyUpReq>().Reply(0, PartyUpRes{});
    Frame();
}

void HomeFixture::TearDown() {
    ShellJournal::Reset();
    ShellContent::ClearPages();
    // One entry for each table SampleMaster loads; a table added there needs its Unload here, or
    // its rows stay for the next test. The braced list compiles only while all the Unload
    // functions have the same signature.
    for (auto unload : {&ClientUnitData::Unload, &ClientUnitBaseStatusData::Unload, &ClientUnitLevelStatusData::Unload,
                        &ClientUnitBreakThroughStatusData::Unload, &ClientUnitBreakThroughStatusData_1::Unload,
                        &ClientUnitSkillData::Unload, &ClientWeaponData::Unload, &ClientAbilityData::Unload,
                        &ClientPlayerExpData::Unload, &ClientHouseData_1::Unload, &ClientPassiveLevelData::Unload,
                        &ClientExpData::Unload, &ClientItemData::Unload, &ClientAwakeningData::Unload})
        unload();
    GameServerFixture::TearDown();
}

// Rows are joined by id. Unit 202, for example, takes base row 2 (attack 80, HP 900), the shared
// growth row 1, awakening row 2 and skill 1. Unit 204 has the rarity and element of 202 but the
// PersonType of 201, so those columns can be told apart. Asset numbers differ from ids, as in
// UnitIcon_101 for unit 201, so a name built from the id would be wrong.
void HomeFixture::SampleMaster() {
    LoadRows<ClientUnitData>({
        J{{"UnitID", 201},
          {"Name", "リオ"},
          {"BaseStatusID", 1},
          {"LevelStatusID", 1},
          {"BTStatusID", 1},
          {"SkillID", 1},
          {"Rarerity", 7},
          {"Element", 1},
          {"BattleType", 1},
          {"PersonType", 1},
          {"Thumbnail", "UnitIcon_101"},
          {"Atlas", "UnitStandingAtlas"},
          {"Standing", "Standing_101"},
          {"Sound", "Unit201"}},
        J{{"UnitID", 202},
          {"Name", "ミナ"},
          {"BaseStatusID", 2},
          {"LevelStatusID", 1},
          {"BTStatusID", 2},
          {"SkillID", 1},
          {"Rarerity", 5},
          {"Element", 2},
          {"BattleType", 2},
          {"PersonType", 2},
          {"Thumbnail", "UnitIcon_102"},
          {"Atlas", "UnitStandingAtlas"},
          {"Standing", "Standing_102"},
          {"Sound", "Unit202"}},
        J{{"UnitID", 203},
          {"Name", "カイ"},
          {"BaseStatusID", 3},
          {"LevelStatusID", 1},
          {"BTStatusID", 3},
          {"SkillID", 1},
          {"Rarerity", 3},
          {"Element", 3},
          {"BattleType", 3},
          {"PersonType", 3},
          {"Thumbnail", "UnitIcon_103"},
          {"Atlas", "UnitStandingAtlas"},
          {"Standing", "Standing_103"},
          {"Sound", "Unit203"}},
        J{{"UnitID", 204},
          {"Name", "ソラ"},
          {"BaseStatusID", 4},
          {"LevelStatusID", 1},
          {"BTStatusID", 4},
          {"SkillID", 1},
          {"Rarerity", 5},
          {"Element", 2},
          {"BattleType", 4},
          {"PersonType", 1},
          {"Thumbnail", "UnitIcon_104"},
          {"Atlas", "UnitStandingAtlas"},
          {"Standing", "Standing_104"},
          {"Sound", "Unit204"}},
    });
    // Each stat puts the units in a different order: by attack 201, 204, 202, 203, but by HP 203,
    // 201, 202, 204. A change to one value can alter the order that a sorting test sees.
    LoadRows<ClientUnitBaseStatusData>({
        J{{"UnitBaseStatusID", 1}, {"Attack", 100}, {"Hp", 1000}, {"Speed", 2.0}, {"Recover", 0.3}},
        J{{"UnitBaseStatusID", 2}, {"Attack", 80}, {"Hp", 900}, {"Speed", 1.5}, {"Recover", 0.2}},
        J{{"UnitBaseStatusID", 3}, {"Attack", 60}, {"Hp", 1200}, {"Speed", 2.5}, {"Recover", 0.1}},
        J{{"UnitBaseStatusID", 4}, {"Attack", 90}, {"Hp", 800}, {"Speed", 1.8}, {"Recover", 0.4}},
    });
    // All four units point to this one growth row, so differences between them come from the base
    // rows, the level and the awakening.
    LoadRows<ClientUnitLevelStatusData>({J{{"UnitLevelStatusID", 1}, {"AttackRate", 0.05}, {"HpRate", 0.02}}});
    // Rows 1 and 2 raise attack and rows 3 and 4 raise HP; each row leaves the other rate out.
    LoadRows<ClientUnitBreakThroughStatusData>({
        J{{"UnitBreakThroughStatusID", 1}, {"Type", 1}, {"AttackRate", 0.02}, {"SpecializationRate", 0.03}},
        J{{"UnitBreakThroughStatusID", 2}, {"Type", 2}, {"AttackRate", 0.01}, {"SpecializationRate", 0.05}},
        J{{"UnitBreakThroughStatusID", 3}, {"Type", 3}, {"HpRate", 0.02}, {"SpecializationRate", 0.04}},
        J{{"UnitBreakThroughStatusID", 4}, {"Type", 4}, {"HpRate", 0.01}, {"SpecializationRate", 0.1}},
    });
    // Awakening 0 to 10 of every (rarity, row) pair the sample units have; count c holds c times the rates
    // of count 1.
    std::vector<J> rows;
    // The second number equals the unit's BTStatusID. Rarity 5 occurs twice, for units 202 and
    // 204, so rarity alone doesn't identify a row. Four pairs with eleven counts each make 44
    // rows.
    for (const auto& [rarity, type] : {std::pair{7, 1}, {5, 2}, {3, 3}, {5, 4}}) {
        // Count 0 is the state before any awakening; its missing rates become 0.0 in the loop
        // below.
        rows.push_back(J{{"Rarerity", rarity}, {"Count", 0}, {"Type", type}});
        for (int count = 1; count <= 10; ++count)
            rows.push_back(J{{"Rarerity", rarity},
                             {"Count", count},
                             {"Type", type},
                             {"AttackRate", 0.1 * count},
                             {"HpRate", 0.1 * count},
                             {"SpecializationRate", 0.2 * count}});
    }
    // Starting from an explicit array keeps the dumped text a JSON array even with no rows; a
    // default value would dump as null.
    nlohmann::ordered_json bt = nlohmann::ordered_json::array();
    // Gives every row the same set of columns before it is turned into text.
    for (auto& row : rows) {
        row["Desc"] = "";
        // Only absent rates are filled in. Without the check, the values computed for counts 1 to
        // 10 would be overwritten with zero.
        for (const char* f : {"AttackRate", "HpRate", "SpecializationRate"})
            if (!row.contains(f)) row[f] = 0.0;
        bt.push_back(row);
    }
    ClientUnitBreakThroughStatusData_1::LoadText(bt.dump());
    LoadRows<ClientUnitSkillData>({J{{"SkillID", 1}, {"Name", "一閃"}, {"Cost", 3}, {"Desc", "敵を斬る"}}});
    // Weapons 301 and 303 share ability 501, so an ability doesn't identify its weapon. Weapon 303
    // is the one with IsBoss set, and it has no Star column.
    LoadRows<ClientWeaponData>({
        J{{"WeaponID", 301},
          {"Name", "草原の剣"},
          {"Rarerity", 5},
          {"Star", 1},
          {"AbilityID", 501},
          {"Thumbnail", "Weapon_5001"}},
        J{{"WeaponID", 302},
          {"Name", "草原の盾"},
          {"Rarerity", 3},
          {"Star", 2},
          {"AbilityID", 502},
          {"Thumbnail", "Weapon_5002"}},
        J{{"WeaponID", 303},
          {"Name", "王の冠"},
          {"Rarerity", 7},
          {"IsBoss", true},
          {"AbilityID", 501},
          {"Thumbnail", "Weapon_5003"}},
        J{{"WeaponID", 304},
          {"Name", "風の弓"},
          {"Rarerity", 5},
          {"Star", 3},
          {"AbilityID", 503},
          {"Thumbnail", "Weapon_5004"}},
    });
    // Arg2 limits ability 502 to PersonType 2, which among the sample units is 202 alone.
    LoadRows<ClientAbilityData>({
        J{{"AbilityID", 501}, {"Desc", "攻撃力が10%アップする"}, {"Category", 1}, {"Value", 10.0}},
        J{{"AbilityID", 502}, {"Desc", "HPが5%アップする"}, {"Category", 4}, {"Value", 5.0}, {"Arg2", 2}},
        J{{"AbilityID", 503}, {"Desc", "攻撃間隔が短くなる"}, {"Category", 13}, {"Value", 25.0}},
    });
    std::vector<J> ranks;
    // Each rank's NextExp is the Exp of the rank after it, so the ranges join without a gap: 0 to
    // 100, 100 to 300, 300 to 600. Rank 3 gives no rates.
    LoadRows<ClientPlayerExpData>({
        J{{"Level", 1}, {"Exp", 0}, {"NextExp", 100}, {"AttackRate", 0.05}, {"HpRate", 0.1}},
        J{{"Level", 2}, {"Exp", 100}, {"NextExp", 300}, {"AttackRate", 0.025}, {"HpRate", 0.05}},
        J{{"Level", 3}, {"Exp", 300}, {"NextExp", 600}},
    });
    // Unit levels 1 to 60, 100 experience each.
    std::vector<nlohmann::ordered_json> levels;
    // Level 10 runs from 900 to 1000 experience and level 60 from 5900 to 6000. One item 100001,
    // worth 100, therefore covers exactly one level.
    for (int level = 1; level <= 60; ++level)
        levels.push_back(J{{"Level", level}, {"Exp", (level - 1) * 100}, {"NextExp", level * 100}});
    LoadRows<ClientExpData>(levels);
    // Value1 is the experience an item gives, and Value2 on 100004 limits it to PersonType 2. Item
    // 300001 has the name and picture of weapon 301 but is a row of its own with another id.
    LoadRows<ClientItemData>({
        J{{"ItemID", 100001},
          {"Name", "経験値ポーション小"},
          {"ObjectType", 1},
          {"Rarerity", 3},
          {"Category", 1},
          {"Value1", 100},
          {"Thumbnail", "Item_ExpS"}},
        J{{"ItemID", 100002},
          {"Name", "経験値ポーション中"},
          {"ObjectType", 1},
          {"Rarerity", 5},
          {"Category", 1},
          {"Value1", 500},
          {"Thumbnail", "Item_ExpM"}},
        J{{"ItemID", 100004},
          {"Name", "タヴィスコの秘伝書"},
          {"ObjectType", 1},
          {"Rarerity", 5},
          {"Category", 1},
          {"Value1", 1000},
          {"Value2", 2},
          {"Thumbnail", "Item_ExpTavisko"}},
        J{{"ItemID", 200002},
          {"Name", "R覚醒チケット"},
          {"ObjectType", 3},
          {"Rarerity", 3},
          {"Category", 2},
          {"Thumbnail", "Item_TicketR"}},
        J{{"ItemID", 200003},
          {"Name", "SR覚醒チケット"},
          {"Desc", "SRユニットを覚醒させる"},
          {"ObjectType", 3},
          {"Rarerity", 5},
          {"Category", 2},
          {"Thumbnail", "Item_TicketSR"}},
        J{{"ItemID", 200004},
          {"Name", "SSR覚醒チケット"},
          {"ObjectType", 3},
          {"Rarerity", 7},
          {"Category", 2},
          {"Thumbnail", "Item_TicketSSR"}},
        J{{"ItemID", 300001}, {"Name", "草原の剣"}, {"ObjectType", 21}, {"Rarerity", 5}, {"Thumbnail", "Weapon_5001"}},
    });
    // Every awakening of every sample unit takes one SR ticket.
    std::vector<nlohmann::ordered_json> awakenings;
    // AwakeCount is the count before the step, so 0 to 9 covers the ten steps up to 10, the last
    // count in the awakening table. The ticket is the same whatever the rarity, so units 201 and
    // 203 use the SR ticket too.
    for (int unit = 201; unit <= 204; ++unit)
        for (int count = 0; count < 10; ++count)
            awakenings.push_back(J{{"UnitID", unit}, {"AwakeCount", count}, {"ItemID1", 200003}, {"Count1", 1}});
    LoadRows<ClientAwakeningData>(awakenings);
    // House level 2 asks for player rank 9 while the rank table ends at 3, so no rank in this
    // sample reaches it.
    LoadRows<ClientHouseData_1>({J{{"HouseLevel", 1}, {"PlayerRank", 1}}, J{{"HouseLevel", 2}, {"PlayerRank", 9}}});
    // The next passive level costs 1000 coins and the sample player has 50, so a test of this
    // purchase must raise the money first.
    LoadRows<ClientPassiveLevelData>({J{{"Level", 2}, {"MoneyCost", 1000}}});
}

// Lists are emptied before they are filled, so a second call gives the same player again rather
// than duplicates.
void HomeFixture::SamplePlayer() {
    // The store's first saver would give every member its start value over what is set here.
    UserManager::SetUp();
    // Fifty coins, rank 1 and no experience, the very start of the rank table.
    UserManager::Player = std::make_shared<PlayerData>(PlayerData{"りん", 50, 1, 0, 0, false});
    UserManager::House = std::make_shared<HouseData_1>(HouseData_1{1, false, {}});
    UserManager::SkillTreeProperty = std::make_shared<SkillTreePropertyData>(SkillTreePropertyData{1, 0});
    UserManager::Units.clear();
    // Units 14 and 15 are equal except for the serial number, so code that looks units up by
    // master id would confuse them.
    for (const auto& [sn, id, level] :
         {std::tuple{11, 201, 10}, {12, 202, 20}, {13, 203, 5}, {14, 204, 30}, {15, 204, 30}})
        UserManager::Units.push_back(std::make_shared<UnitData>(UnitData{sn, id, level, 0, 0, 0, 0}));
    UserManager::Weapons.clear();
    for (const auto& [sn, id] : {std::pair{21, 301}, {22, 302}, {23, 303}, {24, 304}})
        UserManager::Weapons.push_back(std::make_shared<WeaponData>(WeaponData{sn, id, 1, 0}));
    // A 0 is an empty slot. Party 101 has its gap between two weapons, so positions must be kept
    // when slots are read. Unit 13 is in all three parties, and weapon 24 is in none.
    UserManager::Parties = {
        std::make_shared<PartyData>(PartyData{101, 1, "第1部隊", 11, 12, 13, 21, 0, 23}),
        std::make_shared<PartyData>(PartyData{102, 2, "第2部隊", 14, 12, 13, 0, 0, 0}),
        std::make_shared<PartyData>(PartyData{103, 3, "第3部隊", 15, 11, 13, 22, 0, 0}),
    };
    // This index counts from 0 while a party's own slot number counts from 1, so 0 selects party
    // 101 in slot 1.
    UserManager::PartySelectSlot = 0;
    // The sort and filter choices are static, so a choice made in an earlier test would otherwise
    // still apply.
    UserManager::HenseiUnitSort = 1;
    UserManager::HenseiWeaponSort = 1;
    UserManager::HenseiUnitCatalogSort = 1;
    UserManager::HenseiWeaponCatalogSort = 1;
    UserManager::UnitCatalogFilter = UnitCatalogFilterData::All();
    UserManager::Items.clear();
    UserManager::Training.clear();
    UserManager::TrainingRent.clear();
    UserManager::ChangePartyList.clear();
    for (const char* flag : {"Prologue1", "Prologue02", "GachaTutorial1", "HenseiTutorial1", "TutorialHensei1",
                             "TutorialHouse1", "TutorialPresent1"})
        UserManager::PropertyUp(flag, 200);
}

// SetUp leaves the player without items; a test that needs some calls this afterwards, since
// SamplePlayer would empty the list again.
void HomeFixture::SampleItems() {
    UserManager::Items.clear();
    // Item 100001 is held in two stacks, 31 with three and 33 with one. The total of four appears
    // only when counts are added up by item id.
    for (const auto& [sn, id, count] :
         {std::tuple{31, 100001, 3}, {32, 100002, 2}, {33, 100001, 1}, {34, 200002, 2}, {35, 200003, 1}})
        UserManager::Items.push_back(std::make_shared<ItemData>(ItemData{sn, id, count, 1}));
}

// A failed ASSERT leaves only this function, not the test that called it, so the test's next lines
// still run and may find the references unset.
void HomeFixture::OpenHome() {
    // Remembered so that a second opening doesn't mistake the manager of the old scene for the new
    // one.
    const auto previous = plat::FindObjectOfType<HomeManager>();
    plat::SceneManager::LoadScene(ShellContent::kHomeScene);
    ASSERT_TRUE(RunUntil([previous] {
        auto found = plat::FindObjectOfType<HomeManager>();
        // The start sequence is awaited below, so the manager must have started, not merely exist.
        return found && !(found == previous) && found->HasStarted();
    }));
    home = plat::FindObjectOfType<HomeManager>();
    ui = plat::FindObjectOfType<UIManager>();
    Await(home->StartSequenceTask());
    Frame();
    // Looked up after the start sequence and one more frame. A home scene without the party
    // formation fails here, not later inside a test.
    hensei = plat::FindObjectOfType<HenseiManager>();
    ASSERT_TRUE(hensei);
}

plat::Ref<shellfakes::QuestPopup> HomeFixture::WaitingQuestPopup() {
    auto object = plat::GameObject::Create("QuestPopup_Trainer", home->_CanvasTransform);
    // Hidden before the component is added: the fake's DeckChange expects its object to be
    // inactive.
    object->SetActive(false);
    auto popup = object->AddComponent<shellfakes::QuestPopup>();
    // The object, its component and the flag are set together, so the home manager sees one
    // consistent waiting popup.
    home->QuestPopup = object;
    home->TempQuestPopup = popup;
    home->IsQuestPopup = true;
    ShellJournal::Expect({"QuestPopup.HenseiToDeckChange", "QuestPopup.DeckChange"});
    return popup;
}

// Two requests, the first with parties 101 and 103 and the second with 102, give {{101, 103},
// {102}}. With no request sent the result is empty.
std::vector<std::vector<std::int64_t>> HomeFixture::SentParties() const {
    std::vector<std::vector<std::int64_t>> sent;
    for (const auto& request : server.RequestsOf<PartyUpReq>()) {
        std::vector<std::int64_t> parties;
        // A null party is recorded as 0 rather than skipped, so the length and positions match the
        // request.
        for (const auto& party : request->Parties) parties.push_back(party ? party->PartySN : 0);
        sent.push_back(std::move(parties));
    }
    return sent;
}
