/*
 * Plays a battle to its time-out on the virtual clock and reports how much game time passes per
 * unit of wall time, with the cost of frames in Play. LoadedBattle starts the engine, fills the
 * player state and tables, loads the scene and returns the manager; the benchmark then drives
 * frames by hand until the state is GameOver. Player state, save store and master tables are
 * process-wide, so each iteration sets them up and tears them down again, with the timer paused
 * for both.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/BattleContent.h"
#include "battle/BattleManager.h"
#include "battle/UnitManager.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/FoundationContent.h"
#include "foundation/Loading.h"
#include "foundation/SoundManager.h"
#include "foundation/TapEffectManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Camera.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/battle/FakeBattlePopups.h"
#include "tests/support/battle/FakeEnemySide.h"
#include "tests/support/battle/FakePassiveManager.h"
#include "tests/support/battle/PartyTables.h"

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

// One second over 30, cut to whole microseconds; the ratio below uses the same value to turn
// frames into game time.
constexpr int64_t kStepMicros = 33'333;  // the executable's 30 frames per second

// A condition that already holds costs no frame. The bound ends the wait after 100,000 frames,
// about 3,333 s of game time.
void RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 100'000 && !done(); ++i) FrameLoop::RunFrame();
}

// The process-wide managers, the tables and a three-unit sortie against two trainer monsters that never fall,
// on stage 3 (180 s, trainers, roulette), with the battle scene loaded and its fake enemy side in it.
Ref<BattleManager> LoadedBattle(const std::filesystem::path& appData) {
    EngineConfig config;
    config.mode = EngineMode::Virtual;
    config.stepMicros = kStepMicros;
    config.seed = 1;
    config.appData = appData;
    Engine::Start(std::move(config));
    storage::SaveStore::CloseDefault();
    UserManager::Reset();
    UserManager::SetUp();
    FoundationContent::Register();
    BattleContent::Register();
    FakeBattlePopups::Register();
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
    Instantiate(SoundManager::Prefab());
    Instantiate(TapEffectManager::Prefab());
    Instantiate(Loading::Prefab());
    FrameLoop::RunFrame();

    // At 33,333 µs a frame, the 180 s of BattleTime take about 5,400 frames.
    LoadRows<ClientMainQuestData>({{{"StageID", 3},
                                    {"BattleType", 11},
                                    {"BattleTime", 180},
                                    {"BattleBGM", "Battle01"},
                                    {"BattleBG", "Battle_BG_Forest"}}});
    party_tables::Load();
    LoadRows<ClientEnemyData>({{{"EnemyID", 9001}, {"Name", "Lumo"}, {"Element", 2}},
                               {{"EnemyID", 9002}, {"Name", "Brisk"}, {"Element", 3}}});
    UserManager::SallyStageID = 3;
    for (int id : {101, 102, 103}) {
        auto unit = std::make_shared<UnitData>();
        unit->UnitSN = id * 10;
        unit->UnitID = id;
        unit->Level = 1;
        UserManager::MissionUnitData.push_back(unit);
    }
    // Each EnemyID must match a row loaded above; No counts from 1, so 9001 becomes 1 and 9002
    // becomes 2.
    for (int id : {9001, 9002}) {
        auto enemy = std::make_shared<BattleEnemyData>();
        enemy->No = id - 9000;
        enemy->EnemyID = id;
        UserManager::MissionEnemyData.push_back(enemy);
    }
    // The load completes only while frames run, so it is polled between them instead of being
    // waited on.
    auto load = SceneManager::LoadScene(BattleContent::kScene).AsTask();
    RunUntil([&] { return load.IsCompleted(); });
    GameObject::Create("EnemySide")->AddComponent<FakeTrainerManager>();
    FrameLoop::RunFrame();
    return BattleManager::Instance();
}

// The time-out battle from Initialize to the reported GameOver, no server in the span. Counters: game time
// over wall time, and the mean and dearest frame while the state is Play.
void BM_TimeOutBattle(benchmark::State& state) {
    const auto appData = std::filesystem::temp_directory_path() / "vd-battle-bench";
    double ratio = 0, playMean = 0, playMax = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::create_directories(appData);
        FakePassiveManager passives;
        auto battle = LoadedBattle(appData);
        state.ResumeTiming();

        const auto start = Clock::now();
        auto init = battle->Initialize();
        int64_t count = 0, playFrames = 0;
        double playTotal = 0, dearest = 0;
        // The cap of 20,000 frames, about 667 s of game time, ends the loop even if GameOver never
        // comes.
        while (battle->CurrentState() != BattleState::GameOver && count < 20'000) {
            // Read before the frame runs, so a frame is charged to the state it began in: the one
            // that leaves Play counts, the one that enters it does not.
            const bool play = battle->CurrentState() == BattleState::Play;
            const auto before = Clock::now();
            FrameLoop::RunFrame();
            ++count;
            if (play) {
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
                playTotal += us;
                dearest = std::max(dearest, us);
                ++playFrames;
            }
        }
        const double wall = std::chrono::duration<double, std::micro>(Clock::now() - start).count();

        state.PauseTiming();
        if (battle->CurrentState() != BattleState::GameOver) state.SkipWithError("the battle did not time out");
        // Both sides are in microseconds: 5,400 frames in 90 ms of wall time give 179,998,200 /
        // 90,000, about 2,000. Each iteration overwrites these values, so the counters show the
        // last one.
        ratio = static_cast<double>(count) * kStepMicros / wall;
        playMean = playFrames ? playTotal / static_cast<double>(playFrames) : 0;
        playMax = dearest;
        frames = static_cast<double>(count);
        Engine::Stop();
        UserManager::Reset();
        storage::SaveStore::CloseDefault();
        UnloadAllMasterTables();
        // Removes what the run saved, so the next iteration starts from an empty folder.
        std::filesystem::remove_all(appData);
        state.ResumeTiming();
    }
    state.counters["game/wall"] = ratio;
    state.counters["play_mean_us"] = playMean;
    state.counters["play_max_us"] = playMax;
    state.counters["frames"] = frames;
}

// A fixed count keeps the library from searching for one, which would repeat the costly untimed
// set-up.
BENCHMARK(BM_TimeOutBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
