/*
 * Runs the engine through stop, restart and frame stepping to pin down shutdown order, the virtual
 * wall clock and start-up from a configuration. The fixture supplies a running engine, so a test
 * with its own configuration must stop that one first. Frame drives the virtual time that the
 * clock readings depend on.
 */
#include <gtest/gtest.h>

#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/device/DateTime.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using namespace plat;
using Trace = std::vector<std::string>;

namespace {

class EngineRun : public plat::testing::EngineFixture {};

TEST_F(EngineRun, StopRunsQuitThenDestroysEverySceneAndPersistentObjectThenTheFrames) {
    Trace trace;
    GameObject::Create("InScene")->AddComponent<Recorder>(trace, "scene");
    auto kept = GameObject::Create("Kept");
    kept->AddComponent<Recorder>(trace, "kept");
    KeepAcrossSceneLoads(kept);
    // The bare delay and the coroutine awaiting another are both pending at Stop, so LiveFrames at
    // 0 shows that no suspended coroutine is left behind.
    Delay(60'000).Forget();
    auto waiting = []() -> Task<> { co_await Delay(60'000); };
    waiting().Forget();
    Frame();
    // Drops the start-up callbacks, so the trace holds only what Stop causes.
    trace.clear();
    Engine::Stop();
    EXPECT_EQ(trace, (Trace{"scene.OnApplicationQuit", "kept.OnApplicationQuit", "scene.OnDisable", "scene.OnDestroy",
                            "kept.OnDisable", "kept.OnDestroy"}));
    EXPECT_EQ(LiveFrames(), 0);
    EXPECT_FALSE(Engine::IsRunning());
    Engine::Start(EngineConfig{});  // the fixture's tear-down stops it again
}

TEST_F(EngineRun, TheWallClockIsTheEpochPlusVirtualRealTimeInTheConfiguredZone) {
    EXPECT_EQ(Device::UtcNowTicks(), kDefaultEpochUtcTicks);
    Frame(100);
    // 100 frames of 10 ms make 1,000 ms, at 10,000 ticks each.
    EXPECT_EQ(Device::UtcNowTicks(), kDefaultEpochUtcTicks + 1'000 * 10'000);
    EXPECT_EQ(DateTime::Now().ToString("HH:mm:ss"), "12:00:01");
    SetWallClock(DateTime(2025, 3, 31, 14, 59, 59, DateTimeKind::Utc));
    Frame(100);
    // 14:59:59 UTC plus one second is 15:00 UTC, which is midnight of the next day nine hours
    // ahead.
    EXPECT_EQ(DateTime::Now().ToString("yyyy/MM/dd HH:mm:ss"), "2025/04/01 00:00:00");
}

TEST_F(EngineRun, TheSeedAndTheFirstSceneComeFromTheConfiguration) {
    Engine::Stop();
    bool registered = false;
    EngineConfig config;
    config.seed = 7;
    config.firstScene = "Logo";
    config.beforeFirstScene = [&] {
        registered = true;
        SceneManager::Register("Logo", [](Scene) { GameObject::Create("LogoManager"); });
    };
    Engine::Start(config);
    // This must be the first draw after Start, because it is compared with the first draw after
    // seeding with 7 again.
    int first = Random::Range(0, 1'000'000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1'000'000), first);
    EXPECT_TRUE(registered);
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Logo");
    EXPECT_TRUE(GameObject::Find("LogoManager"));
    EXPECT_THROW(Engine::Start(config), InvalidOperationError);
}

}  // namespace
