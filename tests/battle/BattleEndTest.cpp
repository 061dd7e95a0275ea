/*
 * Brings a battle to stage clear, game over or retire and checks the end request the server
 * receives, the order and timing of sounds, banners and popups, and what the player sees when no
 * answer comes. Most tests walk a table of cases, starting a battle with Running() and then
 * changing the state or retiring through the menu. Requests and audio records run on across the
 * cases of one test, so they are compared with counts kept from before. A stage clear shows its
 * result only once the answer is there, while a game over opens its popup before the request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioLog.h"
#include "platform/core/SceneManager.h"
#include "tests/battle/BattleEndFixture.h"
#include "tests/support/battle/FakeUnitSkill.h"

using namespace plat;

namespace {

class BattleEnd : public BattleEndFixture {
  protected:
    // Sets the units' HP in order, as shares of HpMax cut to whole numbers: 0.5 of 201 gives 100.
    // An empty list changes nothing, and the list must not be longer than the party.
    void SetHp(std::vector<float> rates) {
        for (size_t i = 0; i < rates.size(); ++i)
            units->Units[i]->Hp = static_cast<int>(static_cast<float>(units->Units[i]->HpMax) * rates[i]);
    }
    // Waits for the menu to be open and then lets its Retire run on unawaited, since the caller
    // waits for the request instead. A failed ASSERT here returns only from this helper; the
    // calling test goes on.
    void RetireFromTheMenu() {
        battle->MenuPopup(true);
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Opened<FakeBattleMenuPopup>()); }));
        Opened<FakeBattleMenuPopup>()->Retire().Forget();
    }
    bool ErrorDialogShown() const { return errorDialog->GetTransform()->LocalScale().x > 0.0f; }
    // The stops of one music channel so far.
    int Stops(int channel) const {
        // Counts over the whole log, so callers take the number before and after and use the
        // difference.
        int n = 0;
        for (const auto& r : AudioLog::Records())
            n += r.Kind == AudioAction::Stop && r.Source == sound->BGMsource[channel];
        return n;
    }
};

TEST_F(BattleEnd, ReportsEachEndAsTheServerRecordsIt) {
    struct Case {
        std::string what;
        int stage;
        BattleState end;
        float countdown;
        std::vector<float> hp;
        BattleResult result;
        // Whole seconds left, cut and not rounded: 37.9 is sent as 37 and 100.2 as 100. A battle
        // that was not cleared sends -1, and the daily clear sends 0 in spite of 50 seconds left.
        int time;
        // For units at 100, 50 and 0 % the expected rate is (1.0 + 0.5 + 0.0) / 3 = 0.5, so a
        // fallen unit still counts. A battle that was not cleared sends -1.
        float hpRate;
        // Set only where a DailyQuestEndReq is expected. A game over on the daily stage goes out
        // as a MainQuestEndReq, so it stays false there.
        bool daily;
    };
    const std::vector<Case> cases = {
        {"main clear, 37.9 s left, units at 100 %, 50 %, 0 %",
         3,
         BattleState::StageClear,
         37.9f,
         {1.0f, 0.5f, 0.0f},
         BattleResult::Clear,
         37,
         0.5f,
         false},
        {"main clear at full HP",
         3,
         BattleState::StageClear,
         100.2f,
         {1.0f, 1.0f, 1.0f},
         BattleResult::Clear,
         100,
         1.0f,
         false},
        {"daily clear",
         kDailyStage,
         BattleState::StageClear,
         50.0f,
         {1.0f, 0.5f, 0.0f},
         BattleResult::Clear,
         0,
         0.0f,
         true},
        {"game over on a main stage", 3, BattleState::GameOver, 50.0f, {}, BattleResult::GameOver, -1, -1.0f, false},
        {"game over on a daily stage",
         kDailyStage,
         BattleState::GameOver,
         50.0f,
         {},
         BattleResult::GameOver,
         -1,
         -1.0f,
         false},
        {"retire", 3, BattleState::Retire, 50.0f, {}, BattleResult::Retire, -1, -1.0f, false},
    };
    // Requests expected so far; the server keeps those of earlier cases. The table ends at five
    // main requests and one daily.
    size_t mains = 0, dailies = 0;
    for (const auto& c : cases) {
        Running(c.stage);
        battle->BossCountDownTimer = c.countdown;
        SetHp(c.hp);
        if (c.end == BattleState::Retire) {
            RetireFromTheMenu();
        } else {
            battle->StateChange(c.end);
        }
        if (c.daily) {
            ASSERT_TRUE(RunUntilOpened<FakeDailyResultPopup>()) << c.what;
            EXPECT_EQ(Opened<FakeDailyResultPopup>()->inits,
                      std::vector<std::string>{"daily answer " + std::to_string(c.stage)});
            const auto reqs = server.RequestsOf<DailyQuestEndReq>();
            ASSERT_EQ(reqs.size(), ++dailies) << c.what;
            const auto& req = *reqs.back();
            EXPECT_EQ(req.BattleResult, c.result) << c.what;
            EXPECT_EQ(req.StageID, c.stage) << c.what;
            EXPECT_EQ(req.StageSN, kStageSN) << c.what;
            EXPECT_EQ(req.DropSNs, (std::vector<std::int64_t>{71, 72})) << c.what;
            EXPECT_EQ(req.Mission->UnitChangeCount, 2) << c.what;
            EXPECT_EQ(req.Time, 0) << c.what;
            EXPECT_EQ(req.HpRate, 0.0f) << c.what;
            continue;
        }
        ASSERT_TRUE(RunUntilRequested<MainQuestEndReq>(mains + 1)) << c.what;
        const bool cleared = c.result == BattleResult::Clear;
        // Checked as soon as the request arrives, before any more time is advanced, or the order
        // of popup and request would no longer show.
        if (c.result == BattleResult::GameOver) {
            EXPECT_TRUE(Opened<FakeGameOverPopup>() && !Opened<FakeGameOverPopup>()->inits.empty())
                << c.what << ": the popup opens before the request";
        }
        // Long enough for a second request to arrive and be counted, and for the retire popup,
        // which comes 2500 ms after the state change.
        AdvanceGameMs(3000);
        const auto reqs = server.RequestsOf<MainQuestEndReq>();
        ASSERT_EQ(reqs.size(), ++mains) << c.what << ": one request";
        const auto& req = *reqs.back();
        EXPECT_EQ(req.BattleResult, c.result) << c.what;
        EXPECT_EQ(req.StageID, c.stage) << c.what;
        EXPECT_EQ(req.StageSN, kStageSN) << c.what;
        EXPECT_EQ(req.DropSNs, (std::vector<std::int64_t>{71, 72})) << c.what;
        ASSERT_TRUE(req.Mission) << c.what;
        EXPECT_EQ(req.Mission->UnitChangeCount, 2) << c.what;
        EXPECT_EQ(req.Time, c.time) << c.what;
        EXPECT_FLOAT_EQ(req.HpRate, c.hpRate) << c.what;
        if (cleared) {
            ASSERT_TRUE(Opened<FakeResultPopup>()) << c.what;
            EXPECT_EQ(Opened<FakeResultPopup>()->inits, std::vector<std::string>{"main answer 3"}) << c.what;
            EXPECT_FLOAT_EQ(Opened<FakeResultPopup>()->GetTransform()->LocalScale().x, 1.0f) << c.what;
        } else {
            EXPECT_FALSE(Opened<FakeResultPopup>()) << c.what;
            EXPECT_EQ(Opened<FakeGameOverPopup>()->inits, std::vector<std::string>{"Init"}) << c.what;
        }
        EXPECT_FALSE(ErrorDialogShown()) << c.what;
    }
}

// The waits straddle each step: counted from the first frame, the banner is absent at 950 ms and
// there at 1050, and the panel is absent at 3950 and there at 4050.
TEST_F(BattleEnd, ClearsWithTheBannerAfterASecondAndThePanelAfterThreeMore) {
    // Has to come before Running(), so that the party's units get the fake skill that the cast
    // below relies on.
    FakeUnitSkill::Install();
    Running(3);
    auto unit = units->ActiveUnit;
    auto skill = RefCast<FakeUnitSkill>(unit->UnitSkill);
    ASSERT_TRUE(skill);
    unit->IsSkillActive = true;
    battle->StateChange(BattleState::StageClear);
    Frame();
    EXPECT_EQ(skill->calls.back(), "DeadFinish") << "the running skill ends first";
    AdvanceGameMs(950);
    EXPECT_FALSE(battle->BattleClearAnim->GetBool("Is_View"));
    EXPECT_EQ(Plays("SE_011"), 0);
    AdvanceGameMs(100);
    EXPECT_TRUE(battle->BattleClearAnim->GetBool("Is_View"));
    EXPECT_EQ(Plays("SE_011"), 1);
    EXPECT_EQ(Plays("VoWin"), 1);
    EXPECT_EQ(battle->BattleClearAnim->GetTransform()->Parent()->LocalPosition(), Vector3(-1000.0f, 123.0f, 0.0f));
    AdvanceGameMs(2900);
    EXPECT_FALSE(battle->panel->ActiveSelf());
    // No request goes out while the banner is up; it follows the panel.
    EXPECT_TRUE(server.RequestsOf<MainQuestEndReq>().empty());
    AdvanceGameMs(100);
    EXPECT_FALSE(battle->BattleClearAnim->GetBool("Is_View"));
    EXPECT_TRUE(battle->panel->ActiveSelf());
    ASSERT_TRUE(RunUntilOpened<FakeResultPopup>());
    EXPECT_FALSE(GameObject::Find("E_Roulette_Anim_Root(Clone)") || GameObject::Find("E_Roulette_Anim_Root"));
    EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
    UnitSkillMaker::Remove();
}

class FakeBossSound : public IBossSound {
  public:
    int wins = 0;
    void VoiceWin() override { ++wins; }
};

TEST_F(BattleEnd, LosesWithItsSoundThenTheWinnersVoiceAndOpensThePopupWithTheQueueEmpty) {
    struct Case {
        std::string what;
        int stage;
        BattleState end;
        // Game time from the state change to the popup. The popup must be absent 60 ms before it
        // and appear shortly after.
        int popupMs;
    } cases[] = {{"game over to trainers", 3, BattleState::GameOver, 2700},
                 {"game over to a boss", 23, BattleState::GameOver, 2700},
                 {"retire", 3, BattleState::Retire, 2500}};
    for (const auto& c : cases) {
        Running(c.stage);
        FakeBossSound boss;
        // The boss keeps a plain pointer to this pass's local object, so it is reset at the end of
        // the pass, before the object goes away.
        if (c.stage == 23) bosses->ActiveBoss->Sound = &boss;
        const int lost = Plays("VoLose"), over = Plays("SE_012");
        // Queued so there is something to throw away: a lost or retired battle empties the queue,
        // whereas a stage clear leaves queued actions where they are.
        battle->Enqueue(trainers->ActiveTrainer, ActionState::Change);
        battle->StateChange(c.end);
        Frame();
        EXPECT_TRUE(battle->actionQueue.empty()) << c.what;
        EXPECT_TRUE(battle->GameOverAnim->GetBool("Is_View")) << c.what;
        EXPECT_EQ(Plays("SE_012") - over, 1) << c.what;
        AdvanceGameMs(c.popupMs - 60);
        EXPECT_FALSE(Opened<FakeGameOverPopup>()) << c.what;
        if (c.end == BattleState::GameOver) {
            EXPECT_EQ(Plays("VoLose") - lost, c.stage == 23 ? 0 : 1) << c.what;
            EXPECT_EQ(boss.wins, c.stage == 23 ? 1 : 0) << c.what;
        } else {
            // A retire plays SE_012 like a game over, but no losing voice after it.
            EXPECT_EQ(Plays("VoLose") - lost, 0) << c.what;
        }
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Opened<FakeGameOverPopup>()); }, 20)) << c.what;
        EXPECT_FALSE(battle->GameOverAnim->GetBool("Is_View")) << c.what;
        EXPECT_TRUE(battle->panel->ActiveSelf()) << c.what;
        AdvanceGameMs(500);
        EXPECT_TRUE(battle->actionQueue.empty()) << c.what;
        EXPECT_EQ(battle->CurrentState(), c.end) << c.what;
        if (c.stage == 23) bosses->ActiveBoss->Sound = nullptr;
    }
    // One for each game over. The retire is set here by StateChange directly, and its request
    // comes from the menu, which this test does not use.
    EXPECT_EQ(server.RequestsOf<MainQuestEndReq>().size(), 2u) << "retire sends nothing of its own";
}

TEST_F(BattleEnd, PlaysTheEndScenarioUntilItHasBeenSeenThrough) {
    struct Case {
        std::string what;
        int flag;  // 0: absent
        // Values sent for the scenario's property: 1 when it starts and 200 once it has been seen
        // through. A battle that finds 1 plays the scenario again and sends both.
        std::vector<int> sent;
    } cases[] = {{"absent", 0, {1, 200}}, {"started", 1, {1, 200}}, {"seen", 200, {}}};
    size_t sent = 0;
    int scenarios = 0;
    // Counts loads of the scenario's scene. The handler refers to a local variable and has to be
    // removed before the test returns.
    auto watch = SceneManager::SceneLoaded().Add(
        [&](Scene scene, LoadSceneMode) { scenarios += scene.Name() == ScenarioManager::kScene; });
    for (const auto& c : cases) {
        scenarios = 0;
        // The fixture marks the scenario as seen, which has to be undone for the other flags to
        // count. PropertyUp below sends nothing by itself, as the seen case expects no request.
        UserManager::PlayerProperty.clear();
        if (c.flag) UserManager::PropertyUp("Stage1End", c.flag);
        Running(3);
        battle->StateChange(BattleState::StageClear);
        ASSERT_TRUE(RunUntilOpened<FakeResultPopup>()) << c.what;
        const auto reqs = server.RequestsOf<PlayerPropertyUpReq>();
        std::vector<int> values;
        for (size_t i = sent; i < reqs.size(); ++i) {
            EXPECT_EQ(reqs[i]->Property, "Stage1End") << c.what;
            values.push_back(reqs[i]->Value);
        }
        sent = reqs.size();
        EXPECT_EQ(values, c.sent) << c.what;
        EXPECT_EQ(UserManager::PropertyCheck("Stage1End"), true) << c.what;
        EXPECT_EQ(scenarios, c.flag == 200 ? 0 : 1) << c.what;
    }
    SceneManager::SceneLoaded().Remove(watch);
}

TEST_F(BattleEnd, StopsTheBattleMusicWithTheStagesOwnChannel) {
    struct Case {
        int stage;
        // Channel 3 stops on each of these stages; stage 101 adds channel 6 and stage 4 adds
        // channel 4.
        std::vector<int> stopped;
    } cases[] = {{101, {6, 3}}, {4, {4, 3}}, {3, {3}}};
    for (const auto& c : cases) {
        Running(c.stage);
        int before[7];
        for (int i = 0; i < 7; ++i) before[i] = Stops(i);
        battle->StateChange(BattleState::GameOver);
        Frame();
        for (int i = 0; i < 7; ++i) {
            const bool expected = std::find(c.stopped.begin(), c.stopped.end(), i) != c.stopped.end();
            EXPECT_EQ(Stops(i) - before[i] > 0, expected) << c.stage << " channel " << i;
        }
    }
}

TEST_F(BattleEnd, OpensNoResultWithoutAnAnswerAndSendsThePlayerBackToTheTitle) {
    struct Case {
        std::string what;
        std::function<void(GameTestServer&)> script;
        bool dialog;
    } cases[] = {
        {"a general error", [](GameTestServer& s) { s.On<MainQuestEndReq>().Reply(99); }, true},
        {"a daily stage's general error", [](GameTestServer& s) { s.On<DailyQuestEndReq>().Reply(99); }, true},
        {"a rejected sign-in", [](GameTestServer& s) { s.On<MainQuestEndReq>().Reply(-1043); }, false},
    };
    for (const auto& c : cases) {
        // The label picks the stage, so the word "daily" in it matters.
        Running(c.what.find("daily") != std::string::npos ? kDailyStage : 3);
        // Emptied so that an earlier case's text is not taken for this one's; the checks below
        // read an empty text as no dialog.
        errorDialog->DetailText->SetText("");
        c.script(server);
        battle->StateChange(BattleState::StageClear);
        AdvanceGameMs(4000);
        ASSERT_TRUE(RunUntil([&] {
            return Log().Contains("The battle's end request gave no answer; no result is shown");
        })) << c.what;
        Frame(5);
        EXPECT_FALSE(Opened<FakeResultPopup>()) << c.what;
        if (c.dialog) {
            EXPECT_TRUE(ErrorDialogShown()) << c.what;
        }
        EXPECT_EQ(errorDialog->DetailText->GetText().empty(), !c.dialog) << c.what;
        EXPECT_EQ(loading->IsAuth(), c.what == "a rejected sign-in") << c.what;
        EXPECT_FALSE(Log().Contains("Unhandled exception in task")) << c.what;
        if (c.dialog) {
            EXPECT_EQ(errorDialog->DetailText->GetText(), "通信に失敗しました。\nタイトルに戻ります。") << c.what;
            EXPECT_EQ(errorDialog->TitleText->GetText(), "通信エラー") << c.what;
            // The click lands but must change nothing: the battle scene stays until EndButton is
            // used.
            EXPECT_TRUE(Click(errorDialog->RetryButton));
            EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Battle") << c.what << ": there is no retry";
            EXPECT_TRUE(Click(errorDialog->EndButton));
            ASSERT_TRUE(RunUntil([&] { return SceneManager::GetActiveScene().Name() == "Title"; })) << c.what;
        } else {
            // The sign-in-again overlay leads back to the title.
            Await(SceneManager::LoadScene("Title").AsTask());
            EXPECT_FALSE(loading->IsAuth());
        }
    }
}

// A stopped server fails the request in transport; the heartbeat is not due yet within these few seconds.
TEST_F(BattleEnd, CatchesAnEndRequestThatFailsInTransport) {
    for (BattleState end : {BattleState::StageClear, BattleState::GameOver}) {
        const std::string name = BattleStateName(end);
        Running(3);
        errorDialog->DetailText->SetText("");
        server.Stop();
        battle->StateChange(end);
        ASSERT_TRUE(RunUntil([&] { return Log().Contains("MainQuestEnd failed"); })) << name;
        Frame(5);
        EXPECT_FALSE(Log().Contains("Unhandled exception in task")) << name;
        if (end == BattleState::StageClear) {
            EXPECT_FALSE(Opened<FakeResultPopup>());
            EXPECT_TRUE(ErrorDialogShown());
            EXPECT_EQ(errorDialog->DetailText->GetText(), "通信に失敗しました。\nタイトルに戻ります。");
        } else {
            // The popup had opened before the request, so the failure does not take it away.
            EXPECT_EQ(Opened<FakeGameOverPopup>()->inits, std::vector<std::string>{"Init"});
            EXPECT_TRUE(errorDialog->DetailText->GetText().empty()) << "a game over shows no dialog";
        }
        server.Restart();
        // Without this the next pass would find the first one's "MainQuestEnd failed" at once.
        Log().Clear();
    }
}

}  // namespace
