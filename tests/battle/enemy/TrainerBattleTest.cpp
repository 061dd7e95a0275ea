/*
 * Plays trainer battles in the actual battle scene, from the opening to the cleared stage. Sortie
 * writes the stage, party and enemy team into UserManager's static data, Start then loads the
 * scene, takes the fresh managers from it and initializes the battle, and the tests advance game
 * time until a state is reached. The checks read battle state, the on-screen battle text, the log
 * and the audio record. Because the user data and master tables outlive a single test, they are
 * reset on both sides of it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerManager.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientTrainerData.h"
#include "data/player/UserManager.h"
#include "net/ErrorNetwork.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/SaveStore.h"
#include "tests/battle/enemy/TrainerTeamFixture.h"
#include "tests/support/TestLog.h"
#include "tests/support/battle/FakeBattlePopups.h"
#include "tests/support/battle/FakePassiveManager.h"

namespace {

// The battle scene with the real trainer side in it (no fake): monsters 3001 "Lumo" (element 2), 3002
// "Brisk" (3) and 3003 "Cedar" (1) of 100 HP against the party's three units.
class TrainerBattle : public ManagerFixture {
  protected:
    // Static user data is cleared before this fixture's tables and content are registered, so a
    // save or party left by an earlier test cannot decide how the battle opens.
    void SetUp() override {
        ManagerFixture::SetUp();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        UserManager::SetUp();
        LoadPartyRows();
        BattleContent::Register();
        FakeBattlePopups::Register();
        plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
        errorDialog = Instantiate(ErrorNetwork::Prefab())->GetComponent<ErrorNetwork>();
        Frame();
        BattleEnemyContent::Register();
        LoadRows<ClientEnemyData>({Monster(3001, "Lumo", 2), Monster(3002, "Brisk", 3), Monster(3003, "Cedar", 1)});
        LoadRows<ClientEnemyBaseStatusData>({{{"EnemyBaseStatusID", 1}, {"Attack", 50}, {"Speed", 3.0}, {"Hp", 100}}});
        LoadRows<ClientEnemyLevelStatusData>({{{"EnemyLevelStatusID", 1}}});
        // Monster() names no attack or change row and both tables are empty, so these monsters
        // attack without the skill lottery and do not switch by their own timed rule.
        LoadRows<ClientEnemyAttackAIData>({});
        LoadRows<ClientEnemyChangeAIData>({});
        LoadRows<ClientTrainerData>({});
        // Stage 3, with BattleType 11, is the one expected to have a ball; the rows with types 1,
        // 21 and 31 cover the entrance without it.
        LoadRows<ClientMainQuestData>(
            {Stage(1, 1, 1), Stage(2, 1, 1), Stage(3, 11, 3), Stage(5, 21, 1), Stage(6, 31, 1)});
    }

    // Asset names follow from the ID: 3001 gives the prefab Enemy_3001, the icon TrainerIcon_3001
    // and the sound Enemy3001. BaseStatusID and LevelStatusID 1 must match the single rows loaded
    // in SetUp.
    static nlohmann::ordered_json Monster(int id, const std::string& name, int element) {
        const std::string n = std::to_string(id);
        return {{"EnemyID", id},       {"Name", name},           {"Level", 1},
                {"BaseStatusID", 1},   {"LevelStatusID", 1},     {"Element", element},
                {"Rarerity", 3},       {"Prefab", "Enemy_" + n}, {"BattleIcon", "TrainerIcon_" + n},
                {"Sound", "Enemy" + n}};
    }
    static nlohmann::ordered_json Stage(int stageID, int battleType, int battleNo) {
        return {{"StageID", stageID}, {"BattleType", battleType}, {"BattleNo", battleNo},
                {"BattleTime", 180},  {"BattleBGM", "Battle01"},  {"BattleBG", "Battle_BG_Forest"}};
    }

    void TearDown() override {
        passives.reset();
        ManagerFixture::TearDown();
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        UnloadAllMasterTables();
    }

    // Both lists are emptied first because a test may sortie several times; otherwise the second
    // call would leave six units. Enemies are numbered from 1 in the order given, so {3001, 3002,
    // 3003} get No 1, 2 and 3.
    static void Sortie(int stageID, std::initializer_list<int> enemies) {
        UserManager::SallyStageID = stageID;
        UserManager::MissionUnitData.clear();
        for (int id : {101, 102, 103}) {
            auto unit = std::make_shared<UnitData>();
            // Kept different from the UnitID, as with 1010 for unit 101, so the two cannot be
            // mistaken for each other unnoticed.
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
    }
    // Gives an empty text while there is no display manager or no text object, so it can be used
    // in failure messages at any point.
    std::string BattleLog() const { return disp && disp->LogText ? disp->LogText->GetText() : ""; }

    // The scene as it ships: the trainer side comes with it.
    void Start(int stageID, std::initializer_list<int> enemies) {
        Sortie(stageID, enemies);
        Await(plat::SceneManager::LoadScene(BattleContent::kScene).AsTask());
        // Made once and kept for later starts in the same test, while the manager references below
        // are taken anew after every scene load.
        if (!passives) passives = std::make_unique<FakePassiveManager>();
        Frame();
        battle = BattleManager::Instance();
        units = UnitManager::Instance();
        disp = DispManager::Instance();
        team = TrainerManager::Instance();
        ASSERT_TRUE(team) << "the scene holds the trainer side";
        Await(battle->Initialize());
    }

    plat::Ref<TrainerManager> team;
    plat::Ref<ErrorNetwork> errorDialog;
    plat::Ref<BattleManager> battle;
    plat::Ref<UnitManager> units;
    plat::Ref<DispManager> disp;
    std::unique_ptr<FakePassiveManager> passives;
};

TEST_F(TrainerBattle, BattleTypesWithoutABallStillReachPlay) {
    struct Case {
        int stage;
        bool ball;
    };
    for (const Case& c : {Case{2, false}, Case{5, false}, Case{6, false}, Case{3, true}}) {
        // A fresh log per stage: with a shared one, the message from stage 2 would still be found
        // on stage 3, where it must be absent.
        plat::testing::TestLog log;
        Start(c.stage, {3001, 3002, 3003});
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }))
            << "stage " << c.stage << ": " << BattleStateName(battle->CurrentState());
        EXPECT_EQ(static_cast<bool>(battle->trainerBall), c.ball) << c.stage;
        EXPECT_EQ(log.Contains("enters without a ball"), !c.ball) << c.stage;
        EXPECT_NE(BattleLog().find(team->ActiveTrainer->TrainerData->Name + " が現れた！"), std::string::npos)
            << BattleLog();
    }
}

// The test gives no input after the start, so the fight has to progress by itself through three
// monsters. Reaching StageClear is not enough: each monster must be down, the enemy count must be
// 0, and the recall and send-out lines must show that monsters were exchanged on the way.
TEST_F(TrainerBattle, AThreeMonsterTeamFallsToTheRealPartyAndTheStageIsCleared) {
    Start(3, {3001, 3002, 3003});
    ASSERT_EQ(team->Trainers.size(), 3u);
    // The explicit limit leaves room for a whole battle rather than just an opening.
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::StageClear; }, 200'000))
        << BattleStateName(battle->CurrentState()) << "\n"
        << BattleLog();
    for (const auto& monster : team->Trainers) EXPECT_TRUE(monster->IsDead) << monster->TrainerData->Name;
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 0);
    const std::string log = BattleLog();
    EXPECT_NE(log.find("戻れ！ "), std::string::npos) << log;
    EXPECT_NE(log.find("いけっ！ "), std::string::npos) << log;
}

// A scripted run that ends or starts over unloads the battle while its opening runs: the opening stops with
// its scene, and nothing of it runs on the gone managers or lands in the next scene. The opening takes about
// 4.5 s: the figures come in (1.8 s), the party unit, the banner (0.8 s), the monster under it (1.7 s), badges.
TEST_F(TrainerBattle, LeavingTheSceneMidOpeningStopsTheOpening) {
    // The offsets cut the opening at different steps: 0 and 1000 ms fall while the figures come
    // in, the later ones after that. All stay below the 4.5 s total, which the two asserts before
    // the scene change confirm.
    for (int after : {0, 1000, 2000, 3000, 4000}) {
        SCOPED_TRACE(std::to_string(after) + " ms into the opening");
        // Each pass begins with an empty quest record, so nothing recorded in an earlier pass can
        // alter this opening.
        UserManager::MainQuest.clear();
        Start(1, {3001, 3002, 3003});
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Ready; }));
        if (after > 0) AdvanceGameMs(after);
        ASSERT_EQ(battle->CurrentState(), BattleState::Ready);
        ASSERT_FALSE(battle->IsBattleStart) << "still opening";
        // Listening starts before the scene change, so an exception raised during the unload
        // itself is caught as well.
        plat::testing::TestLog log;
        Await(plat::SceneManager::LoadScene("Title").AsTask());
        // Counted once the title scene is up, so sounds made before the change do not matter. The
        // 8000 ms that follow exceed the whole opening, which gives any step still running time to
        // show itself.
        const auto sounds = plat::AudioLog::Records().size();
        AdvanceGameMs(8000);
        EXPECT_FALSE(battle) << "the battle scene is gone";
        EXPECT_TRUE(plat::GameObject::Find("TitleRoot"));
        EXPECT_FALSE(plat::GameObject::Find("Tutorial_Battle(Clone)")) << "no page of the old battle opens here";
        EXPECT_EQ(plat::AudioLog::Records().size(), sounds) << "no sound of the old battle";
        EXPECT_FALSE(log.Contains("Unhandled exception"));
    }
}

}  // namespace
