/*
 * Prepares the static data that a battle reads, then brings a real battle scene to a chosen point.
 * SetUp fills the master tables and the user data, registers the scenes and stores a default
 * sortie; a test that wants another stage calls Sortie again before it loads. LoadBattle,
 * Initialized and Playing each build on the one before and leave the battle further along. Each
 * load looks the managers up anew, so one test can run several battles in a row.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/MissionManager.h"
#include "battle/UnitManager.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientUnitData.h"
#include "data/player/UserManager.h"
#include "net/ErrorNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/SaveStore.h"
#include "platform/time/Time.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/battle/FakeBattlePopups.h"
#include "tests/support/battle/FakeEnemySide.h"
#include "tests/support/battle/FakePassiveManager.h"
#include "tests/support/battle/PartyTables.h"

// A loaded battle scene over a small stage table, with the fake enemy side, passives and popups. The
// sortie: units 101, 102, 103; enemies 9001 "Lumo" and 9002 "Brisk"; the stage is chosen per test.
class BattleFixture : public ManagerFixture {
  protected:
    // The save store is closed and the user data reset before UserManager::SetUp, so a test does
    // not start from what an earlier one left behind. Sortie comes last and only fills static
    // lists; no battle exists until a test loads one.
    void SetUp() override {
        ManagerFixture::SetUp();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        UserManager::SetUp();
        LoadTables();
        BattleContent::Register();
        FakeBattlePopups::Register();
        plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
        errorDialog = Instantiate(ErrorNetwork::Prefab())->GetComponent<ErrorNetwork>();
        Frame();  // it keeps itself across scene loads from its start
        Sortie(3, {9001, 9002});
    }
    // The user data, the store and the tables go only after the base TearDown, so whatever that
    // still ends can read them.
    void TearDown() override {
        passives.reset();
        ManagerFixture::TearDown();
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        UnloadAllMasterTables();
    }

    static void LoadTables() {
        // The second number is the BattleType. Only type 2 is a boss battle to Stage, which here
        // means 15, 19, 23, 25, 46, 56 and 66.
        LoadRows<ClientMainQuestData>({
            Stage(1, 3),
            Stage(2, 1),
            Stage(3, 11),
            Stage(6, 31),
            Stage(5, 21),
            Stage(10, 3),
            Stage(15, 2),
            Stage(19, 2),
            Stage(23, 2),
            Stage(25, 2),
            Stage(46, 2),
            Stage(56, 2),
            Stage(66, 2),
        });
        party_tables::Load();
        // Only 9003 is marked rare; the opening tests put it on the bench to get the rare banner.
        LoadRows<ClientEnemyData>({{{"EnemyID", 9001}, {"Name", "Lumo"}, {"Element", 2}},
                                   {{"EnemyID", 9002}, {"Name", "Brisk"}, {"Element", 3}},
                                   {{"EnemyID", 9003}, {"Name", "Glint"}, {"Element", 1}, {"IsRare", true}}});
    }
    // Stage(23, 2) gives 300 and "Boss01"; Stage(3, 11), like every type other than 2, gives 180
    // and "Battle01".
    static nlohmann::ordered_json Stage(int stageID, int battleType) {
        const bool boss = battleType == 2;
        return {{"StageID", stageID},
                {"BattleType", battleType},
                {"BattleTime", boss ? 300 : 180},
                {"BattleBGM", boss ? "Boss01" : "Battle01"},
                {"BattleBG", "Battle_BG_Forest"}};
    }

    // The sortie as a quest start stores it.
    static void Sortie(int stageID, std::initializer_list<int> enemies) {
        // Replaces the whole sortie: both lists are cleared before they are filled, so a second
        // call leaves nothing of the first.
        UserManager::SallyStageID = stageID;
        UserManager::MissionUnitData.clear();
        for (int id : {101, 102, 103}) {
            auto unit = std::make_shared<UnitData>();
            // Serial and unit id differ on purpose of the data: unit 101 gets serial 1010, so code
            // that mixes the two up does not find its unit.
            unit->UnitSN = id * 10;
            unit->UnitID = id;
            unit->Level = 1;
            UserManager::MissionUnitData.push_back(unit);
        }
        UserManager::MissionEnemyData.clear();
        int no = 1;
        for (int id : enemies) {
            auto enemy = std::make_shared<BattleEnemyData>();
            enemy->No = no++;
            enemy->EnemyID = id;
            UserManager::MissionEnemyData.push_back(enemy);
        }
        UserManager::MissionDropData = {71, 72};
    }
    // Adds to the quest list without clearing it, so a test that needs the stage uncleared again
    // must empty MainQuest itself.
    static void Cleared(int stageID) {
        auto quest = std::make_shared<MainQuestData>();
        quest->StageID = stageID;
        quest->IsOpen = quest->IsClear = true;
        UserManager::MainQuest.push_back(quest);
    }

    // Loads the scene "Battle" with the fake sides in it; the director has started its loop.
    void LoadBattle() {
        // The load must be finished before the enemy side is created, so that its objects land in
        // the new battle scene.
        Await(plat::SceneManager::LoadScene(BattleContent::kScene).AsTask());
        auto side = plat::GameObject::Create("EnemySide");
        trainers = side->AddComponent<FakeTrainerManager>();
        bosses = side->AddComponent<FakeBossManager>();
        scenario = side->AddComponent<FakeBattleScenario>();
        // Made on the first load and kept for later ones, while the enemy side is built anew each
        // time.
        if (!passives) passives = std::make_unique<FakePassiveManager>();
        Frame();
        battle = BattleManager::Instance();
        units = UnitManager::Instance();
        disp = DispManager::Instance();
    }
    // Loaded and set up; the watcher has not seen Initialize yet.
    void Initialized() {
        LoadBattle();
        Await(battle->Initialize());
    }
    // Set up and opened: the battle runs.
    void Playing() {
        Initialized();
        // Both conditions are needed, since IsBattleStart can already be true while a boss talk or
        // a tutorial page still holds the state short of Play. A failed ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }))
            << BattleStateName(battle->CurrentState());
    }

    int Reported(BattleState state) {
        return Log().Count(plat::log::Level::Debug, std::string("BattleState ") + BattleStateName(state));
    }
    // Also empty before a load or without a log text, so a comparison with "" alone does not prove
    // that the display exists.
    std::string BattleLog() const { return disp && disp->LogText ? disp->LogText->GetText() : ""; }
    // Reads the store and not UserManager::BattleSpeed, so it shows whether the value was really
    // written.
    static int SavedSpeed() { return plat::storage::SaveStore::Default().Load<int32_t>("BattleSpeed"); }

    plat::Ref<ErrorNetwork> errorDialog;
    plat::Ref<BattleManager> battle;
    plat::Ref<UnitManager> units;
    plat::Ref<DispManager> disp;
    plat::Ref<FakeTrainerManager> trainers;
    plat::Ref<FakeBossManager> bosses;
    plat::Ref<FakeBattleScenario> scenario;
    std::unique_ptr<FakePassiveManager> passives;
};
