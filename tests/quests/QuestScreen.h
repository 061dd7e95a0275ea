/*
 * Puts the quest screens on top of the home fixture and gives tests a small fixed world to drive
 * them in. SetUp loads master tables and player records, which are reached through static state,
 * and TearDown clears the quest data again before the next test. The static helpers rewrite a
 * table or append a record to suit a single test. The navigation helpers build on each other:
 * OpenPopup goes through TapArea, which goes through ShowMap, and they run frames until the screen
 * has caught up.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientDropLevelRateData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientMainWorldData.h"
#include "data/master/ClientPassiveData.h"
#include "data/master/ClientPlayerBuffData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/ClientWeaponData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainWorldData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UserManager.h"
#include "net/HomeRecords.h"
#include "net/QuestRecords.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/novel/NovelEngine.h"
#include "quests/MainQuestList.h"
#include "quests/MainWorldManager.h"
#include "quests/QuestPopup.h"
#include "quests/QuestsContent.h"
#include "shell/InstanceNeighbours.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/home/HomeFixture.h"

// The home scene with the quest screens over the home fixture's player (party slot 0 holds units 11, 12
// and 13 at levels 10, 20 and 5, weapons 21 | 0 | 23). Area 1 of world 1 holds stages 1 to 3 (trainer,
// trainer, boss), area 3 stages 11 to 13; the enemies 1 (base 100 attack, 200 HP, speed 1.5, growth 0.5,
// level 3), 2 (level 2, speed 2) and 3 (level 1). Every level gap gives zero bonuses unless a test says.
class QuestScreen : public HomeFixture {
  protected:
    using J = nlohmann::ordered_json;

    // The director of the test's "Battle" scene.
    class Director final : public plat::Component, public IBattleDirector {
      public:
        // Has nothing to wait for; the raised count is how a test can tell that the scene's
        // director was started.
        plat::Task<> Initialize() override {
            ++initialized;
            co_return;
        }
        // Static because the scene callback creates the component and hands out no reference to
        // it. The value outlives the scene, so SetUp puts it back to 0.
        static inline int initialized = 0;
    };

    // The base runs first, since the steps below use its server and replace player records it may
    // have filled in.
    void SetUp() override {
        HomeFixture::SetUp();
        QuestsContent::Register();
        Director::initialized = 0;
        // The callback builds the scene's content when the scene is loaded, so no director exists
        // yet after SetUp.
        plat::SceneManager::Register(
            "Battle", [](plat::Scene) { plat::GameObject::Create("BattleManager")->AddComponent<Director>(); });
        // These two empty scenarios carry the names that Tables gives to area 1 and stage 2, so
        // both names are known to the engine.
        plat::NovelEngine::RegisterScenario("Area1Start", {});
        plat::NovelEngine::RegisterScenario("Stage2Start", {});
        Tables();
        UserManager::MainWorld.clear();
        UserManager::MainQuest.clear();
        // Only area 1 gets a record. Area 3 is in the tables but stays without one until a test
        // adds it.
        World(1, 1, true);
        // The condition stage < 3 leaves stages 1 and 2 cleared and stage 3 open but not cleared.
        // Stages 11 to 13 get no record.
        for (int stage : {1, 2, 3}) Quest(stage, true, stage < 3);
        server.On<PlayerPropertyUpReq>().Reply(0, PlayerPropertyUpRes{});
        // The four bonus nodes of the passive tree, none learned.
        UserManager::SkillTree.clear();
        // The order matters: SkillRate finds a node at index node - 1.
        for (int node = 1; node <= 4; ++node)
            UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{4, node, 0}));
        LoadRows<ClientSkillTreeData>({});
        LoadRows<ClientPassiveData>({});
    }

    // Learns bonus node (1 weapons, 2 experience, 3 gacha tickets, 4 break-through tickets) at level 1.
    static void SkillRate(int node, int percent) {
        // Needs the four nodes from SetUp, and node must be within 1 to 4.
        UserManager::SkillTree[node - 1]->Level = 1;
        // PassiveID joins the two tables: SkillRate(3, 10) points node 3 at passive 93, whose
        // Value1 is 10. Both loads replace their table, so after a second call only the later node
        // has rows.
        LoadRows<ClientSkillTreeData>({J{{"Category", 4}, {"ID", node}, {"Level", 1}, {"PassiveID", 90 + node}}});
        LoadRows<ClientPassiveData>({J{{"PassiveID", 90 + node}, {"Value1", percent}}});
    }

    void TearDown() override {
        // The braced list needs a single element type, so an Unload added here must have the same
        // signature as the others.
        for (auto unload :
             {&ClientMainWorldData::Unload, &ClientMainQuestData::Unload, &ClientStageEnemyData::Unload,
              &ClientEnemyData::Unload, &ClientEnemyBaseStatusData::Unload, &ClientEnemyLevelStatusData::Unload,
              &ClientDropLevelRateData::Unload, &ClientStageDropItemData::Unload, &ClientStageDropWeaponData::Unload,
              &ClientPlayerBuffData::Unload, &ClientSkillTreeData::Unload, &ClientPassiveData::Unload})
            unload();
        UserManager::MainWorld.clear();
        UserManager::MainQuest.clear();
        UserManager::SkillTree.clear();
        // Comes last, in reverse of SetUp, so that the base is still in place while the quest data
        // is cleared.
        HomeFixture::TearDown();
    }

    // The rows refer to each other by ID: area to stages, stage to enemies, enemy to base and
    // level status. A changed ID has to be changed in each table that uses it.
    static void Tables() {
        LoadRows<ClientMainWorldData>({J{{"WorldID", 1},
                                         {"AreaID", 1},
                                         {"BackGround", "QuestList_BG_1"},
                                         {"StartScenarioProperty", "Area1Start"}},
                                       J{{"WorldID", 1}, {"AreaID", 3}, {"BackGround", "QuestList_BG_3"}}});
        // The arguments are area, stage, number and battle type. Only stage 2 has a start
        // scenario.
        LoadRows<ClientMainQuestData>({Stage(1, 1, 1, 3), Stage(1, 2, 2, 1, "Stage2Start"), Stage(1, 3, 3, 2),
                                       Stage(3, 11, 5, 11), Stage(3, 12, 6, 21), Stage(3, 13, 7, 31)});
        LoadRows<ClientStageEnemyData>({J{{"StageID", 1}, {"EnemyID", 1}}, J{{"StageID", 1}, {"EnemyID", 2}},
                                        J{{"StageID", 1}, {"EnemyID", 3}}, J{{"StageID", 2}, {"EnemyID", 1}},
                                        J{{"StageID", 2}, {"EnemyID", 2}}, J{{"StageID", 3}, {"EnemyID", 3}},
                                        J{{"StageID", 3}, {"EnemyID", 1}}, J{{"StageID", 10}, {"EnemyID", 1}}});
        // The arguments are ID, level and base status, so enemies 1 and 3 share base status 1 and
        // differ in level.
        LoadRows<ClientEnemyData>({Enemy(1, 3, 1), Enemy(2, 2, 2), Enemy(3, 1, 1)});
        LoadRows<ClientEnemyBaseStatusData>(
            {J{{"EnemyBaseStatusID", 1}, {"Attack", 100}, {"Hp", 200}, {"Speed", 1.5}},
             J{{"EnemyBaseStatusID", 2}, {"Attack", 100}, {"Hp", 200}, {"Speed", 2.0}}});
        LoadRows<ClientEnemyLevelStatusData>({J{{"EnemyLevelStatusID", 1}, {"AttackRate", 0.5}, {"HpRate", 0.5}}});
        // Zero for each gap keeps the drop chances equal to the numbers written in the drop rows.
        LevelRates(0);
        // An item named in a drop row needs a row here, or the preview throws. Weapons 301 to 304
        // are listed both as items and as weapons.
        LoadRows<ClientItemData>({Item(100001, 1, 2, "Item_ExpS"), Item(200001, 1, 14, "Item_GachaTicket"),
                                  Item(301, 21, 0, "Weapon_5001"), Item(302, 21, 0, "Weapon_5002"),
                                  Item(303, 21, 0, "Weapon_5003"), Item(304, 21, 0, "Weapon_5004")});
        LoadRows<ClientWeaponData>({Weapon(301, 1), Weapon(302, 2), Weapon(303, 0), Weapon(304, 3)});
        // No stage drops anything until a test loads its own rows.
        LoadRows<ClientStageDropItemData>({});
        LoadRows<ClientStageDropWeaponData>({});
        // Matters only to a player whose HouseBuff has BuffID 7 and uses left.
        LoadRows<ClientPlayerBuffData>({J{{"PlayerBuffID", 7}, {"Category", 1}, {"Value1", 1.5}}});
    }
    // Level is 20 for each stage, the same as the party's highest unit, so tests that need another
    // gap must change one of the two.
    static J Stage(int area, int stage, int no, int battleType, const char* scenario = "") {
        return J{{"AreaID", area},
                 {"StageID", stage},
                 {"No", no},
                 {"Name", "ステージ" + std::to_string(stage)},
                 {"Prefab", "MainQuestCell"},
                 {"BattleType", battleType},
                 {"Level", 20},
                 {"PopupText", "ヒント"},
                 {"StartScenario", scenario}};
    }
    // LevelStatusID is fixed at 1, the only row that Tables loads for it.
    static J Enemy(int id, int level, int base) {
        return J{{"EnemyID", id}, {"Level", level}, {"BaseStatusID", base}, {"LevelStatusID", 1},
                 {"Rarerity", 5}, {"Element", 2},   {"BattleType", 1},      {"Thumbnail", "EnemyIcon_3001"}};
    }
    static J Item(int id, int objectType, int category, const char* thumbnail) {
        return J{{"ItemID", id},  {"Name", "品"},         {"ObjectType", objectType},
                 {"Rarerity", 5}, {"Category", category}, {"Thumbnail", thumbnail}};
    }
    // The thumbnail is the same for each weapon here; only the item rows tell the four apart by
    // picture.
    static J Weapon(int id, int star) {
        return J{{"WeaponID", id}, {"Rarerity", 5}, {"Star", star}, {"Thumbnail", "Weapon_5001"}};
    }
    // Every gap from -10 to 10 with the same rates.
    static void LevelRates(int itemRate, int weaponRate = 0, int moneyRate = 0, int expRate = 0) {
        std::vector<J> rows;
        for (int gap = -10; gap <= 10; ++gap)
            rows.push_back(J{{"Level", gap},
                             {"ItemRate", itemRate},
                             {"WeaponRate", weaponRate},
                             {"MoneyRate", moneyRate},
                             {"ExpRate", expRate}});
        // Replaces the whole table, so rates left out of a later call fall back to 0:
        // LevelRates(0, 10) after LevelRates(10) leaves no item rate.
        LoadRows<ClientDropLevelRateData>(rows);
    }

    // Appends without looking for an existing record, so a second call for the same area adds a
    // duplicate.
    static void World(int world, int area, bool open) {
        auto record = std::make_shared<MainWorldData>();
        record->WorldID = world;
        record->AreaID = area;
        record->IsOpen = open;
        UserManager::MainWorld.push_back(record);
    }
    // The returned pointer shares the record with UserManager, so a test can still change it after
    // it has been added.
    static std::shared_ptr<MainQuestData> Quest(int stage, bool open, bool clear) {
        auto record = std::make_shared<MainQuestData>();
        record->StageID = stage;
        record->IsOpen = open;
        record->IsClear = clear;
        UserManager::MainQuest.push_back(record);
        return record;
    }

    plat::Ref<MainWorldManager> World() const { return MainWorldManager::Instance(); }
    plat::Ref<MainQuestList> List() const { return World()->MainQuestList; }

    // Waits for the screen change to finish, then runs one more frame before anything is tapped.
    void ShowMap() {
        Await(ui->QuestList());
        Frame();
    }
    // Taps the area button at index i and waits until the panel is down again.
    void TapArea(int i) {
        ShowMap();
        // ASSERT_TRUE leaves only this helper, not the test that called it, so a caller goes on
        // after a failed tap.
        ASSERT_TRUE(Tap(World()->World1[i]->GetGameObject()));
        // Both conditions are needed: the panel may not be up yet right after the tap, and the
        // area node may become active while the panel still covers it.
        ASSERT_TRUE(RunUntil([this] {
            return !home->Panel->Enabled() && ui->Controller->ActiveNodeName() == UIManager::kMainMenu_Area;
        }));
        Frame(30);
    }

    // Opens the list of area 1 and the popup of its row for stage; the popup once it has opened.
    plat::Ref<QuestPopup> OpenPopup(int stage) {
        // This is the StartScenarioProperty of area 1, raised before the area is tapped.
        UserManager::PropertyUp("Area1Start", 200);
        TapArea(0);
        // If no row has the stage, nothing is clicked and the wait below finds no popup.
        for (const auto& row : List()->list) {
            if (row->questData.StageID != stage) continue;
            Click(row->QuestButton);
            break;
        }
        plat::Ref<QuestPopup> popup;
        // The result of the wait is not passed on, so the caller has to check the returned popup
        // before using it.
        RunUntil([&] {
            // Looks only at direct children of the list; a popup placed deeper or elsewhere would
            // not be found.
            auto area = List()->GetTransform();
            for (int i = 0; i < area->ChildCount(); ++i)
                if (auto found = area->GetChild(i)->GetGameObject()->GetComponent<QuestPopup>()) popup = found;
            return popup && !home->Panel->Enabled();
        });
        return popup;
    }

    // Copies name and value out of the requests the server received, so a test can compare them
    // with a plain list of pairs.
    std::vector<std::pair<std::string, int>> PropertyUps() const {
        std::vector<std::pair<std::string, int>> ups;
        for (const auto& req : server.RequestsOf<PlayerPropertyUpReq>()) ups.emplace_back(req->Property, req->Value);
        return ups;
    }
};
