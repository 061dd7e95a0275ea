/*
 * Plays short registered scenarios through NovelEngine and checks how pages turn, how a scenario
 * ends and how sound effects are logged. Pages advance by simulated taps or, with auto page on, by
 * game time; both paths finish in the same ended state after the last page. The timed test runs
 * over a table of clock settings, and the others use a fixture that registers two scenarios and
 * creates the engine object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/novel/NovelEngine.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/ClockTable.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Novel : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The number after the pages is the auto-page wait in seconds, which the timed test
        // measures as 1'500'000 microseconds.
        NovelEngine::RegisterScenario("Prologue1", {{"one", "two", "three"}, 1.5f});
        NovelEngine::RegisterScenario("SkipScenario", {{"skipped"}, 1});
        novel = GameObject::Create("AdvEngine")->AddComponent<NovelEngine>();
        Frame();
    }
    Ref<NovelEngine> novel;
};

TEST_F(Novel, ATapTurnsOnePageAndTheEndIsReported) {
    int inputs = 0;
    novel->InputTriggered().Add([&] { ++inputs; });
    // The event system is disabled on purpose: taps must still reach the novel without it.
    EventSystem::CreateDefault()->GetComponent<EventSystem>()->SetEnabled(false);
    novel->JumpScenario("Prologue1");
    EXPECT_EQ(novel->PageText(), "one");
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        Touch({540, 960});
        shown.push_back(novel->PageText());
        Frame(5);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"two", "three"}));
    EXPECT_FALSE(novel->IsEndScenario());
    // Three pages take three taps: the first two show "two" and "three", and the third ends the
    // scenario.
    Touch({540, 960});
    EXPECT_TRUE(novel->IsEndScenario());
    EXPECT_EQ(inputs, 3);
    Touch({540, 960});
    EXPECT_EQ(inputs, 3) << "an ended scenario takes no input";
    // Ending a scenario that has already ended is allowed and leaves it ended and not playing.
    novel->EndScenario();
    EXPECT_TRUE(novel->IsEndScenario());
    EXPECT_FALSE(novel->IsPlaying());
}

class AutoPage : public plat::testing::ClockTableFixture {};

TEST_P(AutoPage, TurnsPagesOnGameTime) {
    NovelEngine::RegisterScenario("Prologue1", {{"one", "two", "three"}, 1.5f});
    auto novel = GameObject::Create("AdvEngine")->AddComponent<NovelEngine>();
    int64_t start = Time::GameMicros();
    std::vector<int64_t> turns;
    novel->PageStarted().Add([&](int page) {
        // Page 0 starts as part of the jump and is no turn, so it is left out of the timings.
        if (page > 0) turns.push_back(Time::GameMicros() - start);
    });
    novel->JumpScenario("Prologue1");
    novel->SetAutoPage(true);
    if (GetParam().scale == 0) {
        AdvanceMs(10'000);
        EXPECT_EQ(novel->PageText(), "one") << "at scale 0 pages stand still";
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return novel->IsEndScenario(); }, 10'000));
    turns.push_back(Time::GameMicros() - start);  // the last page's wait ends the scenario
    // Two page starts plus the end of the scenario make three waits for three pages.
    ASSERT_EQ(turns.size(), 3u);
    int64_t previous = 0;
    // Each wait is measured from the previous turn, not from a fixed grid. With 40'000 per frame,
    // 1.5 s takes 38 frames, or 1'520'000, which is less than one frame late.
    for (int64_t at : turns) {
        EXPECT_GE(at - previous, 1'500'000);
        EXPECT_LT(at - previous, 1'500'000 + GamePerFrame());
        previous = at;
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, AutoPage, plat::testing::StepsAndScales(), plat::testing::ClockCaseName);

TEST_F(Novel, SkippingEndsAtOnce) {
    novel->JumpScenario("Prologue1");
    novel->SetAutoPage(false);
    // Jumping while Prologue1 is still playing replaces it; no explicit end is needed first.
    novel->JumpScenario("SkipScenario");
    novel->MarkScenarioEnded();
    EXPECT_TRUE(novel->IsEndScenario());
    // The label outlives the end of the scenario, so callers can still tell which one finished.
    EXPECT_EQ(novel->CurrentLabel(), "SkipScenario");
}

TEST_F(Novel, AnUnknownLabelEndsAtOnceWithAnError) {
    novel->JumpScenario("NoSuchStory");
    EXPECT_TRUE(novel->IsEndScenario());
    EXPECT_FALSE(novel->IsPlaying());
    EXPECT_TRUE(Log().Contains(log::Level::Error, "NoSuchStory"));
    // The failed jump leaves the engine usable, and a known label clears the ended state.
    novel->JumpScenario("Prologue1");
    EXPECT_FALSE(novel->IsEndScenario());
}

TEST_F(Novel, SoundEffectsAreRecordedOnTheSeGroup) {
    auto tap = AudioClip::Make("TapSE", 0.2f);
    auto loop = AudioClip::Make("Rain", 4);
    novel->PlaySe(tap);
    novel->PlaySe(tap);
    novel->PlaySe(loop, false, true);
    // A null clip is accepted and leaves no record, which is why three records follow from four
    // calls.
    novel->PlaySe(nullptr);
    std::vector<std::string> seen;
    for (auto& r : AudioLog::Records())
        seen.push_back(r.Clip + "/" + r.Group + "/" + (r.Kind == AudioAction::PlayOneShot ? "shot" : "play"));
    // The plain calls are logged as one-shots. The call with the loop flag is logged as a play,
    // and its source must be looping.
    EXPECT_EQ(seen, (std::vector<std::string>{"TapSE/SE/shot", "TapSE/SE/shot", "Rain/SE/play"}));
    ASSERT_TRUE(AudioLog::Records().back().Source);
    EXPECT_TRUE(AudioLog::Records().back().Source->Loop());
}

}  // namespace
