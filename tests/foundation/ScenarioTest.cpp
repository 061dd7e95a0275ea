/*
 * Plays scenarios over a small home scene and checks that taps, music and UI input are suspended
 * meanwhile and come back afterwards. Control goes in stages: the start raises the loading overlay
 * and loads the scenario scene, the story runs, the manager sees its end, and the wait then
 * unloads the scene and restores the rest. Input returns at the end of the story and everything
 * else by the end of the wait, so the tests check the two moments separately.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/ScenarioContent.h"
#include "foundation/ScenarioManager.h"
#include "foundation/ScenarioView.h"
#include "platform/core/SceneManager.h"
#include "platform/novel/NovelEngine.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputModule.h"
#include "tests/support/ManagerFixture.h"

using namespace plat;

namespace {

class Scenarios : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        ScenarioContent::Register();
        // Registered after the regular content so that the test's own two-page text is the one
        // played. "Instant" has no pages and so ends as soon as it starts.
        NovelEngine::RegisterScenario("Prologue1", {{"はじまり", "つづき"}, 3});
        NovelEngine::RegisterScenario("Instant", {});
        Rand().PushInt(1);
        Await(tap->Initialize());
        scenario = Instantiate(ScenarioManager::Prefab())->GetComponent<ScenarioManager>();
        Frame();
        // The home scene, with the game's own input dispatcher, over which the scenario loads.
        SceneManager::Register("Home", [](Scene) {
            EventSystem::CreateDefault();
            auto camera = GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            camera->AddComponent<Camera>();
        });
        SceneManager::LoadScene("Home");
        // The scene load and the tap effect need some frames, and the tests read both the effect
        // and the event system directly.
        ASSERT_TRUE(RunUntil([&] { return tap->tapEffect && EventSystem::Current(); }));
        sound->PlayBGM(0);
        // Kept as a handle so that UiInputOn goes on asking the same event system while a scenario
        // has it switched off.
        events = EventSystem::Current();
    }

    // Input counts as on only when both the event system and its input module are enabled.
    bool UiInputOn() const { return events->Enabled() && events->GetComponent<InputModule>()->Enabled(); }
    bool ScenarioLoaded() const { return SceneManager::GetSceneByName("Scenario").IsLoaded(); }
    bool MusicPlaying() const { return sound->BGMsource[0]->IsPlaying(); }
    // Starts the label as callers do, with the wait right after; pumps until it plays.
    Task<> Play(const std::string& label) {
        // The returned task is already running when the caller gets it. For a story without pages
        // the end may have been seen before this returns, so callers cannot rely on catching it in
        // mid-play.
        scenario->StartScenario(label);
        auto done = scenario->CheckScenario();
        EXPECT_TRUE(RunUntil([&] { return ScenarioLoaded(); }));
        return done;
    }
    // Pumps until the manager has seen the end; the game time then.
    int64_t RunToEnd() {
        EXPECT_TRUE(RunUntil([&] { return scenario->IsEndScenario; }));
        return Time::GameMicros();
    }
    void ExpectRestored(const std::string& what) {
        EXPECT_FALSE(ScenarioLoaded()) << what;
        EXPECT_FALSE(tap->isPause) << what;
        EXPECT_TRUE(MusicPlaying()) << what;
        EXPECT_TRUE(UiInputOn()) << what;
        // The end flag has to be down again after the wait, or the next scenario would look
        // finished from the start.
        EXPECT_FALSE(scenario->IsEndScenario) << what;
    }

    Ref<ScenarioManager> scenario;
    Ref<EventSystem> events;
};

TEST_F(Scenarios, WhileAScenarioPlaysTapsMusicAndUiInputAreSuspendedAndAllComeBackAfterTheWait) {
    scenario->StartScenario("Prologue1");
    auto done = scenario->CheckScenario();
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf()) << "the overlay covers the scene load";
    EXPECT_FALSE(scenario->IsEndScenario);
    ASSERT_TRUE(RunUntil([&] { return ScenarioLoaded(); }));

    EXPECT_EQ(scenario->Engine()->CurrentLabel(), "Prologue1");
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(tap->isPause);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(sound->BGMsource[0]->IsPaused());
    EXPECT_FALSE(UiInputOn());

    // The same touch must move the story from page 0 to page 1 while giving neither a tap effect
    // nor a tap sound.
    Touch({540, 960});
    EXPECT_EQ(tap->tapEffect->PlayCount(), 0);
    EXPECT_EQ(Plays("SE_006"), 0);
    EXPECT_EQ(scenario->Engine()->CurrentPage(), 1) << "the story itself reads the touch";
    EXPECT_EQ(AudioLog::Records().back().Clip, "AdvTapSE");
    Frame();
    // The text has two pages, so a second touch on the last one ends the story.
    Touch({540, 960});
    const int64_t end = RunToEnd();
    EXPECT_TRUE(UiInputOn()) << "input is back as soon as the end is seen";
    EXPECT_FALSE(done.IsCompleted());

    Await(done);
    // The 20 ms allowance is two frames of 10 ms on top of the wait's own 100 ms.
    EXPECT_LE(Time::GameMicros() - end, 100'000 + 20'000) << "at most 100 ms after the end, plus the unload";
    ExpectRestored("after the wait");
    EXPECT_FALSE(scenario->Engine()) << "the engine of the unloaded scene is forgotten";

    Frame();
    Touch({540, 960});
    // The count was zero throughout the story, so this single play comes from the touch after it.
    EXPECT_EQ(tap->tapEffect->PlayCount(), 1);
}

TEST_F(Scenarios, AScenarioThatEndsAtOnceSwitchesInputOffAndOnInTheSameFrame) {
    auto done = Play("Instant");
    EXPECT_TRUE(scenario->IsEndScenario);
    EXPECT_TRUE(UiInputOn());
    const int64_t end = Time::GameMicros();
    Await(done);
    EXPECT_LE(Time::GameMicros() - end, 100'000 + 20'000);
    ExpectRestored("Instant");
}

TEST_F(Scenarios, TheSkipWindowKeepsTheAutoAdvanceWhenClosedAndSkippingEndsTheScenario) {
    // Both settings are tried, since a close that always switched auto advance on, or always off,
    // would pass one of them. The second round also starts a scenario after an earlier one was
    // skipped.
    for (bool autoPage : {false, true}) {
        std::string what = autoPage ? "auto advance on" : "auto advance off";
        auto done = Play("Prologue1");
        auto engine = scenario->Engine();
        auto view = engine->GetComponent<ScenarioView>();
        engine->SetAutoPage(autoPage);

        view->SkipWindowPopup();
        EXPECT_TRUE(view->SkipWindow->ActiveSelf()) << what;
        EXPECT_FALSE(engine->IsAutoPage()) << what;
        view->SkipClose();
        EXPECT_FALSE(view->SkipWindow->ActiveSelf()) << what;
        EXPECT_EQ(engine->IsAutoPage(), autoPage) << what;
        // A few idle frames show that opening and closing the window does not end the story by
        // itself.
        Frame(5);
        EXPECT_FALSE(scenario->IsEndScenario) << what;

        view->SkipWindowPopup();
        // Skipping jumps to another label instead of stopping the engine, so the end still arrives
        // by the normal route one step later.
        view->SkipScenario();
        EXPECT_FALSE(view->SkipWindow->ActiveSelf()) << what;
        EXPECT_EQ(engine->CurrentLabel(), "SkipScenario") << what;
        Frame();
        EXPECT_TRUE(scenario->IsEndScenario) << what << ": the end is seen on the next step";
        Await(done);
        ExpectRestored(what);
    }
}

TEST_F(Scenarios, TheLoadingOverlayComesDownWhenTheScenarioSceneCannotLoadOrTheManagerEndsFirst) {
    // A start that throws: the scene "Scenario" is not there.
    SceneManager::Reset();
    EXPECT_THROW(scenario->StartScenario("Prologue1"), ArgumentError);
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf()) << "lowered by the throw";

    // A start whose manager is destroyed before the scene has loaded.
    ScenarioContent::Register();
    scenario->StartScenario("Prologue1");
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf());
    Destroy(scenario->GetGameObject());
    Frame(3);
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf()) << "lowered by the manager's end";
}

}  // namespace
