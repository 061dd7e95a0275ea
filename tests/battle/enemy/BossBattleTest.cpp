/*
 * Plays a two-boss stage from loading the battle scene to clearing it, with the real managers
 * working together and doubles for popups, passives and boss routines. SetUp fills the master
 * tables and the static user data, which must be complete before PlayBossStage loads the scene and
 * waits for the battle to run. From there the test sets a boss's Hp to zero and starts DeadCheck
 * by hand. The director does the rest: it switches in the second boss and, after that one falls,
 * clears the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "data/master/ClientBossSpecialSkillRateData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientEnemyPersonalityChangeAIData.h"
#include "data/master/ClientEnemyPersonalityData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientTrainerData.h"
#include "data/player/BattleEnemyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "net/ErrorNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/SaveStore.h"
#include "tests/battle/enemy/RecordingBossRoutines.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/battle/FakeBattlePopups.h"
#include "tests/support/battle/FakePassiveManager.h"
#include "tests/support/battle/PartyTables.h"

namespace {

// A boss stage played by the director with the real boss side in the scene and the recording routines.
class BossBattleTest : public ManagerFixture {
  protected:
    plat::Ref<ErrorNetwork> errorDialog;
    // These four stay empty until PlayBossStage has loaded the scene and looked the managers up.
    plat::Ref<BattleManager> battle;
    plat::Ref<UnitManager> units;
    plat::Ref<DispManager> disp;
    // Held by pointer so that both doubles can be created at a chosen moment and released before
    // the base fixture is torn down.
    std::unique_ptr<FakePassiveManager> passives;
    std::unique_ptr<RecordingBossRoutines> routines;
    plat::Ref<BossManager> manager;

    // User data and master tables are static and outlast a test, so the setup starts from a closed
    // save store and a reset user before it adds its own rows.
    void SetUp() override {
        ManagerFixture::SetUp();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        UserManager::SetUp();
        // StageID is the key that SallyStageID picks further down, so the two numbers must agree.
        LoadRows<ClientMainQuestData>({{{"StageID", 23},
                                        {"BattleType", 2},
                                        {"BattleTime", 300},
                                        {"BattleBGM", "Boss01"},
                                        {"BattleBG", "Battle_BG_Forest"}}});
        party_tables::Load();
        BattleContent::Register();
        FakeBattlePopups::Register();
        // Gives the name Title a scene of its own, holding nothing but a root object.
        plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
        errorDialog = Instantiate(ErrorNetwork::Prefab())->GetComponent<ErrorNetwork>();
        Frame();
        BattleEnemyContent::Register();
        // Exists before the scene is loaded, so it is in place by the time the bosses start their
        // routines.
        routines = std::make_unique<RecordingBossRoutines>();
        std::vector<nlohmann::ordered_json> enemies;
        std::vector<nlohmann::ordered_json> attacks;
        // The two bosses share status, skill, personality and prefab rows and differ just in
        // EnemyID and Name. The names are what the test later finds in the battle log and the boss
        // UI.
        for (int id : {1001, 1000}) {
            enemies.push_back({{"EnemyID", id},
                               {"Name", "Boss" + std::to_string(id)},
                               {"Level", 1},
                               {"BaseStatusID", 1},
                               {"LevelStatusID", 1},
                               {"BossAttackID", 1},
                               {"SkillID", 1},
                               {"Personality", 1},
                               {"Element", 2},
                               {"Rarerity", 7},
                               {"Prefab", "Boss_1001"},
                               {"Thumbnail", "EnemyIcon_1001"}});
            attacks.push_back({{"EnemyID", id}, {"Rate1", 1.0}});
        }
        LoadRows<ClientEnemyData>(enemies);
        LoadRows<ClientBossAttackData>(attacks);
        LoadRows<ClientEnemyBaseStatusData>(
            {{{"EnemyBaseStatusID", 1}, {"Attack", 100}, {"Hp", 5000}, {"Speed", 3.0}}});
        // Columns left out of a row keep their defaults, so the level row adds nothing beyond its
        // key.
        LoadRows<ClientEnemyLevelStatusData>({{{"EnemyLevelStatusID", 1}}});
        LoadRows<ClientEnemyPersonalityData>({{{"PersonalityID", 1}, {"Personality", 2}}});
        LoadRows<ClientEnemyBossAttackData>({{{"BossAttackID", 1}, {"BuffCount", 1}}});
        LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1}, {"Text", "必殺"}, {"RateID", 1}}});
        LoadRows<ClientBossSpecialSkillRateData>({{{"SpecialSkillRateID", 1}, {"Type", 1}, {"Arg1", 50}}});
        // These tables are loaded without rows, so a lookup meets a table that is present but has
        // no entry for these bosses.
        LoadRows<ClientEnemyAttackAIData>({});
        LoadRows<ClientEnemyChangeAIData>({});
        LoadRows<ClientEnemyPersonalityChangeAIData>({});
        LoadRows<ClientTrainerData>({});
        UserManager::SallyStageID = 23;
        // The party is three level 1 units, and the serial numbers 1010, 1020 and 1030 are derived
        // from the unit ids.
        for (int id : {101, 102, 103}) {
            auto unit = std::make_shared<UnitData>();
            unit->UnitSN = id * 10;
            unit->UnitID = id;
            unit->Level = 1;
            UserManager::MissionUnitData.push_back(unit);
        }
        // The order of this list decides the order of the bosses: 1001 becomes No 1 and starts on
        // stage, 1000 becomes No 2 and waits.
        int no = 1;
        for (int id : {1001, 1000}) {
            auto enemy = std::make_shared<BattleEnemyData>();
            enemy->No = no++;
            enemy->EnemyID = id;
            UserManager::MissionEnemyData.push_back(enemy);
        }
    }

    // The doubles go first, before the base fixture takes down the objects. The static data
    // follows, since the units and enemies pushed in SetUp would otherwise still be listed after
    // the test.
    void TearDown() override {
        routines.reset();
        passives.reset();
        ManagerFixture::TearDown();
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        UnloadAllMasterTables();
    }

    // Gives an empty string while there is no display manager or log text, so a search in it
    // simply finds nothing.
    std::string BattleLog() const { return disp && disp->LogText ? disp->LogText->GetText() : ""; }

    // Returns void because the ASSERT macros leave the function with a plain return.
    void PlayBossStage() {
        Await(plat::SceneManager::LoadScene(BattleContent::kScene).AsTask());
        // Created once the scene is loaded and before its first frame here; a second call would
        // keep the existing double.
        if (!passives) passives = std::make_unique<FakePassiveManager>();
        Frame();
        // The instances are read after the load and one frame because the scene is what brings
        // them into being.
        battle = BattleManager::Instance();
        units = UnitManager::Instance();
        disp = DispManager::Instance();
        manager = BossManager::Instance();
        ASSERT_TRUE(manager);
        Await(battle->Initialize());
        // Both conditions are needed for a running battle. If the wait fails, the message names
        // the state in which it got stuck.
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }))
            << BattleStateName(battle->CurrentState());
    }

    // Dereferences without a check, so it needs a finished PlayBossStage and an index below the
    // number of bosses.
    BossController& Boss(int index) { return *manager->Boss(index); }
};

TEST_F(BossBattleTest, TheRealBossSideOpensTicksSwitchesAndClearsABossStage) {
    PlayBossStage();
    ASSERT_EQ(manager->Bosses.size(), 2u);
    EXPECT_EQ(manager->ActiveBoss.Get(), &Boss(0));
    EXPECT_TRUE(Boss(0).IsAppear);
    EXPECT_EQ(manager->battleBossUI->NameText->GetText(), "Boss1001");
    EXPECT_NE(BattleLog().find("Boss1001 が現れた！"), std::string::npos);

    // Drops the passes recorded during the opening, so the counts below cover just the next 1000
    // ms.
    routines->passes.clear();
    AdvanceGameMs(1000);
    const auto first = routines->Of("No1");
    // Nine passes in 1000 ms is about one every 111 ms at the slowest. The waiting boss must have
    // none at all, as it is not ticked until it comes in.
    EXPECT_GE(first.size(), 9u);
    EXPECT_TRUE(routines->Of("No2").empty());

    // Past its last revival the first boss falls for good and the director switches the second in.
    Boss(0).BossBenkeiDeadCount = 4;
    // With four falls already counted, this is the fifth and no revival is left. From a count of
    // zero the same boss would stand up again and no switch would follow.
    Boss(0).Hp = 0;
    // Not awaited, because the check merely queues the change. The director carries it out in
    // later frames, which the wait below lets run.
    manager->DeadCheck().Forget();
    // Waiting for Play as well as for the new boss makes sure the entrance is over before the
    // second boss is brought down.
    ASSERT_TRUE(
        RunUntil([&] { return manager->ActiveBoss.Get() == &Boss(1) && battle->CurrentState() == BattleState::Play; }));
    EXPECT_TRUE(Boss(0).IsDead);
    EXPECT_NE(BattleLog().find("いけっ！ Boss1000！"), std::string::npos);

    // The second boss has no extra lives and no one stands behind it, so a single fall ends the
    // stage and the enemy count goes from 2 to 0.
    Boss(1).Hp = 0;
    manager->DeadCheck().Forget();
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::StageClear; }));
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 0);
}

}  // namespace
