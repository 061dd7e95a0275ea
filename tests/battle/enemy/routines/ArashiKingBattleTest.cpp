/*
 * Plays one boss stage from the loaded scene to the end request sent to a local test server, once
 * won and once lost. SetUp fills the tables, the player's data and the server's answers; Play()
 * then loads the scene and brings the battle to its running state. The boss, unit and manager
 * references are empty until Play() has run, so every helper that uses them must come after it.
 * From there the battle runs by itself, and the tests only move HP and wait for the state that
 * should follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/BattleScenario.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/routines/BossRoutineSet.h"
#include "data/master/MasterTables.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/ScenarioContent.h"
#include "foundation/ScenarioManager.h"
#include "net/Connecting.h"
#include "net/ErrorNetwork.h"
#include "net/GameService.h"
#include "net/HomeRecords.h"
#include "net/QuestRecords.h"
#include "net/ServerSettings.h"
#include "net/Service.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/novel/NovelEngine.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/battle/FakeBattlePopups.h"
#include "tests/support/battle/FakePassiveManager.h"
#include "tests/support/game/GameTestServer.h"

namespace {

constexpr int kStage = 66;
// Larger than 32 bits can hold, so the check on the end request would also notice a serial number
// cut short on its way.
constexpr std::int64_t kStageSN = 5'000'000'066;

// Gives the whole text of a master table. The binary mode keeps the bytes as they are on disk, and
// a file that cannot be opened gives an empty string, not an exception.
std::string ReadAsset(std::string_view name) {
    const auto path = std::filesystem::path(VD_SOURCE_DIR) / "assets" / "master" / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample stage 66 with the sample tables, the real battle core and boss side, against the game test
// server. The intro is tapped through; then the test moves the boss's HP or the party's.
class ArashiKingBattleTest : public ManagerFixture {
  protected:
    GameTestServer server;
    plat::Ref<ErrorNetwork> errorDialog;
    plat::Ref<BattleManager> battle;
    plat::Ref<UnitManager> units;
    plat::Ref<BossManager> manager;
    std::unique_ptr<FakePassiveManager> passives;

    // Starts from a closed save store and fresh user data, then fills in what the scene reads when
    // it loads: tables, registered content, server address, party and boss. All of it has to be in
    // place before Play() loads the scene.
    void SetUp() override {
        ManagerFixture::SetUp();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        UserManager::SetUp();
        UserManager::Player->Level = 1;
        for (const MasterTableInfo& table : MasterTableInfos()) table.LoadText(ReadAsset(table.AssetName));
        BattleContent::Register();
        BattleEnemyContent::Register();
        BossRoutinesContent::Register();
        FakeBattlePopups::Register();
        plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
        errorDialog = Instantiate(ErrorNetwork::Prefab())->GetComponent<ErrorNetwork>();
        UserManager::UserSN = 77'000'066;
        UserManager::Token = "arashi-king-token";
        UserManager::SallyStageSN = kStageSN;
        // The server's port is known only at run time, so the address is set here, before the
        // service object is created.
        ServerSettings::Set({.Host = "127.0.0.1", .Port = server.Port()});
        plat::Instantiate(GameService::Prefab());
        plat::Instantiate(Connecting::Prefab());
        ScenarioContent::Register();
        plat::NovelEngine::RegisterScenario("Stage66End", {});
        plat::Instantiate(ScenarioManager::Prefab());
        UserManager::PropertyUp("Stage66End", 200);  // seen: a clear goes straight to its result
        // Both requests get a prepared success, so the end of the stage can complete without a
        // real server.
        server.On<MainQuestEndReq>().Reply(0, MainQuestEndRes{});
        server.On<PlayerPropertyUpReq>().Reply(0, PlayerPropertyUpRes{});
        Frame();
        UserManager::SallyStageID = kStage;
        for (int id : {101, 102, 103}) {
            auto unit = std::make_shared<UnitData>();
            unit->UnitSN = id * 10;
            unit->UnitID = id;
            unit->Level = 1;
            UserManager::MissionUnitData.push_back(unit);
        }
        auto king = std::make_shared<BattleEnemyData>();
        king->No = 1;
        king->EnemyID = 1008;
        UserManager::MissionEnemyData = {king};
    }
    // User data, server settings, the last request and the master tables are static and would
    // outlive the fixture, so each is cleared here.
    void TearDown() override {
        passives.reset();
        ManagerFixture::TearDown();
        Service::lastReq.reset();
        ServerSettings::Set({});
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        UnloadAllMasterTables();
    }

    // The scene loaded and set up, the intro tapped through, the battle running.
    void Play() {
        Await(plat::SceneManager::LoadScene(BattleContent::kScene).AsTask());
        passives = std::make_unique<FakePassiveManager>();
        Frame();
        battle = BattleManager::Instance();
        units = UnitManager::Instance();
        manager = BossManager::Instance();
        ASSERT_TRUE(battle && manager);
        Await(battle->Initialize());
        auto talks = plat::FindObjectOfType<BattleScenario>();
        ASSERT_TRUE(talks);
        // The intro has three lines, and each needs its own tap. A tap is sent only once the
        // overlay is showing, and the frame after it lets the tap take effect before the next line
        // is awaited.
        for (int line = 0; line < 3; ++line) {
            ASSERT_TRUE(RunUntil([&] { return talks->Overlay && talks->Overlay->ActiveSelf(); })) << line;
            talks->tapGesture->Recognize({0.0f, 0.0f});
            Frame();
        }
        // Play alone is not enough: IsBattleStart must be set as well before a test may touch any
        // HP.
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }))
            << BattleStateName(battle->CurrentState());
    }

    BossController& King() { return *manager->Boss(0); }
    // Moves the current HP only and leaves HpMax alone, so rate is the share of health left. The
    // product is cut down to a whole number.
    void SetKingHp(float rate) { King().Hp = static_cast<int>(static_cast<float>(King().HpMax) * rate); }
    // Sets current and maximum HP alike, so every unit is at full health whatever the value: a
    // huge one outlasts the battle, and 1 falls to any damage.
    void Party(int hp) {
        for (const auto& unit : units->Units) unit->Hp = unit->HpMax = hp;
    }
    // True while a skill holds the battle. The tests wait for this to end, because a phase flag
    // can already be set while its entrance is still being played.
    bool Held() const { return battle->CurrentState() == BattleState::SkillActivation; }

    // No run of the boss's routine broke off on the way.
    void ExpectCleanRuns() {
        EXPECT_FALSE(Log().Contains("Boss routine failed"));
        EXPECT_FALSE(Log().Contains("Boss phase failed"));
    }

    // Waits until the server has received the end request and returns the latest one, for the
    // caller to compare with the stage and the result.
    MainQuestEndReq EndCall() {
        EXPECT_TRUE(RunUntil([&] { return !server.RequestsOf<MainQuestEndReq>().empty(); }, 1'000'000));
        return *server.RequestsOf<MainQuestEndReq>().back();
    }
};

TEST_F(ArashiKingBattleTest, TheKingIsBeatenThroughBothPhasesToAStageClearAndTheEndCall) {
    Play();
    ASSERT_EQ(manager->Bosses.size(), 1u);
    // Enough HP that the party cannot fall while the boss goes through both phases.
    Party(100'000'000);
    EXPECT_FALSE(manager->battleBossUI->AttackElementIcon->ActiveSelf());
    // The party's hits wear it down; the phases come at the cycle ends.
    SetKingHp(0.7f);
    ASSERT_TRUE(RunUntil([&] { return King().IsAttackMode_1 && !Held(); }, 1'000'000));
    // At 70 % only the first phase may begin; the second has to wait for the drop to 30 %.
    EXPECT_FALSE(King().IsAttackMode_2);
    SetKingHp(0.3f);
    ASSERT_TRUE(RunUntil([&] { return King().IsAttackMode_2 && !Held(); }, 1'000'000));
    EXPECT_TRUE(King().IsHyperJanken);
    // The second phase also changes the scene: a new background, and both element icons shown, of
    // which the attack icon was hidden at the start.
    const auto& back = battle->BackGroundImage;
    ASSERT_TRUE(back && back->GetSprite());
    EXPECT_EQ(back->GetSprite()->Name(), "Back_ArashiKing");
    EXPECT_TRUE(manager->battleBossUI->AttackElementIcon->ActiveSelf());
    EXPECT_TRUE(manager->battleBossUI->DefenceElementIcon->ActiveSelf());
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    // Leaves the boss a little HP, so that the final blow is a real hit from the party and the
    // clear comes about through the normal course of the battle.
    SetKingHp(0.01f);
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::StageClear; }, 1'000'000))
        << BattleStateName(battle->CurrentState());
    const MainQuestEndReq req = EndCall();
    EXPECT_EQ(req.BattleResult, BattleResult::Clear);
    EXPECT_EQ(req.StageID, kStage);
    EXPECT_EQ(req.StageSN, kStageSN);
    EXPECT_GT(req.HpRate, 0.0f);
    ExpectCleanRuns();
}

TEST_F(ArashiKingBattleTest, TheKingsHitsFellTheWholePartyIntoAGameOverAndTheEndCall) {
    Play();
    Party(1);
    // Keeps the boss near full health, so the party cannot win first and no phase change comes
    // into this run.
    King().Hp = King().HpMax = 100'000'000;
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::GameOver; }, 1'000'000))
        << BattleStateName(battle->CurrentState());
    EXPECT_GT(battle->BossCountDownTimer, 0.0f);  // the hits, not the clock
    for (const auto& unit : units->Units) EXPECT_TRUE(unit->IsDead);
    const MainQuestEndReq req = EndCall();
    EXPECT_EQ(req.BattleResult, BattleResult::GameOver);
    EXPECT_EQ(req.StageID, kStage);
    ExpectCleanRuns();
}

}  // namespace
