/*
 * Starts a virtual-time engine for each test, with a fixed seed, clock and private data folder,
 * and takes it down again afterwards. The advancing helpers all go through Frame, which lets
 * outside work settle before it runs each frame, so results do not hang on real thread timing.
 */
#include "tests/support/EngineFixture.h"

#include <stdlib.h>

#include <chrono>
#include <system_error>

#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/engine/Engine.h"
#include "platform/random/Random.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace plat::testing {
namespace {

// The failure text in Settle spells out the same 10 s, so change both together.
constexpr auto kSettleGuard = std::chrono::seconds(10);

std::filesystem::path MakeTempFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "vd-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so the pattern must be a
    // mutable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

}  // namespace

void EngineFixture::SetUp() {
    log_ = std::make_unique<TestLog>();
    appData_ = MakeTempFolder();
    EngineConfig config;
    config.mode = EngineMode::Virtual;
    config.stepMicros = 10'000;
    config.seed = 1;
    config.timeZoneMinutes = 9 * 60;
    config.epochUtcTicks = kDefaultEpochUtcTicks;
    config.appData = appData_;
    ConfigureEngine(config);
    Engine::Start(std::move(config));
    // The config was moved into Start, so the seed is read back from the engine.
    rand_ = std::make_shared<ScriptedRandom>(Engine::Config().seed);
    Random::SetSource(rand_);
}

void EngineFixture::TearDown() {
    // Extensions are told in reverse order of adding, both before and after the stop. Leaked
    // coroutine frames are counted only once the engine has stopped.
    for (auto it = extensions_.rbegin(); it != extensions_.rend(); ++it) (*it)->BeforeStop();
    Engine::Stop();
    EXPECT_EQ(plat::LiveFrames(), 0) << "coroutine frames outlived the engine";
    for (auto it = extensions_.rbegin(); it != extensions_.rend(); ++it) (*it)->AfterStop();
    while (!extensions_.empty()) extensions_.pop_back();
    Random::SetSource(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(appData_, ignored);
    log_.reset();
}

void EngineFixture::Settle() {
    // Posts already waiting will be handled by the coming frame, so there is nothing to wait for.
    if (freeRun_ || ExternalOp::InFlight() == 0 || MainThread::Pending() > 0) return;
    if (MainThread::WaitForPostOrIdle(kSettleGuard) != MainThread::WaitResult::TimedOut) return;
    std::string inFlight;
    for (auto& what : ExternalOp::Describe()) inFlight += (inFlight.empty() ? "" : ", ") + what;
    ADD_FAILURE() << "external operations still in flight after 10 s: " << inFlight;
    // After one timeout later frames stop waiting, or each could block for another 10 s.
    freeRun_ = true;
}

void EngineFixture::Frame(int n) {
    for (int i = 0; i < n; ++i) {
        Settle();
        FrameLoop::RunFrame();
    }
}

void EngineFixture::AdvanceMs(int64_t realMs) {
    // Whole frames are run, so time may overshoot: 25 ms at a 10 ms step takes three frames and
    // ends at 30 ms.
    int64_t target = Time::RealMicros() + realMs * 1000;
    while (Time::RealMicros() < target) Frame();
}

void EngineFixture::AdvanceGameMs(int64_t gameMs, int maxFrames) {
    int64_t target = Time::GameMicros() + gameMs * 1000;
    // At time scale 0 game time stands still, so the frame limit is what ends the loop.
    for (int i = 0; i < maxFrames && Time::GameMicros() < target; ++i) Frame();
    EXPECT_GE(Time::GameMicros(), target)
        << "game time did not reach +" << gameMs << " ms (time scale " << Time::TimeScale() << ")";
}

// The condition is tested before each frame and once after the last, so a limit of 0 still tests
// it once.
bool EngineFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

void EngineFixture::SetFrameStep(int64_t micros) {
    FrameLoop::SetStep(micros);
}

void EngineFixture::SetWallClock(DateTime utc) {
    Engine::SetWallClockUtcTicks(utc.ToUniversalTime().Ticks());
}

}  // namespace plat::testing
