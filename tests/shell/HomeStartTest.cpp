/*
 * Runs the start of the home scene for different player states and checks its steps and their
 * order. The steps are noted in a shared journal, and reading it with Journal also empties it, so
 * a test reads it once beforehand to drop old entries. A start goes through a fixed set-up, then a
 * tutorial or the login bonus that is due, and on the played road through the daily refresh, the
 * badges and the music. A player with a prologue flag missing goes to the battle instead. SetUp
 * gives the server its answers, and the failure tests replace them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/player/PlayerPropertyData.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/QuestRecords.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/tween/Tweens.h"
#include "tests/support/shell/HomeSceneFixture.h"

namespace {

// Notes, when the feature managers start (after the home scene's start, before its start sequence),
// whether the overlay and the panel are up.
class StartProbe : public plat::Component {
  protected:
    // Either lookup may find nothing, so each is tested before it is used. With both up the entry
    // reads "probe: overlay panel", with neither just "probe:".
    void Start() override {
        const auto home = plat::FindObjectOfType<HomeManager>();
        const auto loading = plat::FindObjectOfType<Loading>();
        ShellJournal::Note(std::string("probe:") +
                           (loading && loading->GetGameObject()->ActiveSelf() ? " overlay" : "") +
                           (home && home->Panel->Enabled() ? " panel" : ""));
    }
};

class HomeStart : public HomeScene {
  protected:
    void SetUp() override {
        HomeScene::SetUp();
        // The numbers 77001, 9001 and 30012 come back in the checks, which ties each stored value
        // to the answer it came from.
        MainQuestStartRes start;
        start.Units = {std::make_shared<UnitData>(UnitData{9001, 101, 1, 0, 0, 0, 0})};
        start.Enemies = RecordList<BattleEnemyData>{std::make_shared<BattleEnemyData>()};
        start.StageSN = 77001;
        server.On<MainQuestStartReq>().Reply(0, start);
        server.On<PlayerPropertyUpReq>().Reply(0, PlayerPropertyUpRes{});
        TutorialGachaUnitIDGetRes unit;
        unit.UnitID = 30012;
        server.On<TutorialGachaUnitIDGetReq>().Reply(0, unit);
        WatchJournal();
    }

    // Erased and not set to 0, so the start meets a player who has no entry for the flag.
    static void Unset(const std::string& flag) { UserManager::PlayerProperty.erase(flag); }
    std::vector<std::string> Text(const plat::Ref<plat::Text>& text) { return {text->GetText()}; }
};

// One opening: the flags taken away from a played state, the login mark, and the whole journal
// expected.
struct StartCase {
    std::string what;
    std::vector<std::string> unset;
    bool firstLogin;
    std::vector<std::string> journal;
    bool refreshed;  // the daily-quest refresh, the badges and the home music
};

// What a start on the way to the home page notes before any tutorial. Track 5 is stopped at the
// beginning and again once the managers are ready.
const std::vector<std::string> kSetUp = {
    "overlay on", "stop 5", "MainWorldManager.Init", "HenseiManager.Init", "IAPController.Init(false)", "stop 5"};

// Works on a copy, so kSetUp stays the same for the next case.
std::vector<std::string> After(std::vector<std::string> tail) {
    auto all = kSetUp;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

TEST_F(HomeStart, TheTutorialThatIsDueStartsAfterTheSetUpAndOnlyThePlayedRoadRefreshesAndPlaysMusic) {
    // The gacha and party tutorials end the sequence: track 0 is stopped and no refresh follows.
    // The inn pointer, the present tutorial and the login bonus let it go on to the refresh and
    // the home music. In the inn case three flags are missing, yet TutorialHensei.Phase14 is the
    // one tutorial step noted.
    const StartCase cases[] = {
        {"every flag done", {}, false, After({"bgm 0", "overlay off"}), true},
        {"the tutorial gacha",
         {"GachaTutorial1"},
         false,
         After({"TutorialGacha.Phase1", "stop 0", "overlay off"}),
         false},
        {"the party tutorial with the drawn unit",
         {"HenseiTutorial1"},
         false,
         After({"TutorialHensei.Phase1(30012)", "stop 0", "overlay off"}),
         false},
        {"the inn pointer, and the rest goes on",
         {"TutorialHensei1", "TutorialHouse1", "TutorialPresent1"},
         false,
         After({"TutorialHensei.Phase14", "bgm 0", "overlay off"}),
         true},
        {"the present tutorial after the inn",
         {"TutorialPresent1"},
         false,
         After({"TutorialPresent.Phase1", "bgm 0", "overlay off"}),
         true},
        {"the login bonus", {}, true, After({"LoginBonus", "bgm 0", "overlay off"}), true},
    };
    for (const auto& c : cases) {
        // Filled anew before the flags go: with GachaTutorial1 still missing from the case before,
        // the gacha tutorial would start in place of the party one.
        PlayerState();
        for (const auto& flag : c.unset) Unset(flag);
        UserManager::IsFirstLogin = c.firstLogin;
        // Silence first, so that a playing track 0 is the work of this opening. The stops may
        // leave entries of their own, so the journal is emptied after them.
        for (int t : {0, 1, 2, 3, 5}) sound->StopBGM(t);
        UserManager::DailyQuest.clear();
        // Requests add up over the cases, so the count from before the opening is taken off below.
        const auto refreshes = server.RequestsOf<DailyQuestGetReq>().size();
        Journal();

        OpenHome();
        EXPECT_EQ(Journal(), c.journal) << c.what;
        EXPECT_EQ(server.RequestsOf<DailyQuestGetReq>().size() - refreshes, c.refreshed ? 1u : 0u) << c.what;
        // The daily list was emptied before the opening, so a lit badge also shows that the
        // refresh was stored before the badges were checked.
        EXPECT_EQ(home->BadgeEvent->Enabled(), c.refreshed) << c.what << ": quest 7 is open and not cleared";
        EXPECT_EQ(sound->BGMsource[0]->IsPlaying(), c.refreshed) << c.what;
        EXPECT_EQ(home->Name->GetText(), "りん") << c.what << ": the header";
        EXPECT_FALSE(OverlayShown()) << c.what;
        EXPECT_FALSE(PanelRaised()) << c.what;
        EXPECT_EQ(Page(), "HomeFooterButton") << c.what;
    }
    // Still held from the party case, whose unit ID came from the server's answer.
    EXPECT_EQ(UserManager::TutorialUnitID, 30012);
    EXPECT_FALSE(UserManager::IsFirstLogin);
    EXPECT_TRUE(server.RequestsOf<PlayerPropertyUpReq>().empty());
    EXPECT_TRUE(server.RequestsOf<MainQuestStartReq>().empty());
}

// The scene brings its own event system, so a tap on a footer button reaches its page operation.
TEST_F(HomeStart, ATapOnTheFootersOtherButtonShowsTheOtherPage) {
    OpenHome();
    const auto button = plat::GameObject::Find("Canvas/VelmoraPage/Footer/OtherButton");
    // The tap goes through the input queue and the page changes some frames later, so the test
    // polls until the page is there and the overlay is gone.
    plat::Input::Queue(plat::InputEvent::On(plat::InputEvent::Kind::Click, button));
    ASSERT_TRUE(RunUntil([&] { return Page() == "Other" && !OverlayShown(); }));
}

TEST_F(HomeStart, TheLoginBonusShowsUnderTheHomeCanvasOnTheFirstOpeningOnly) {
    UserManager::IsFirstLogin = true;
    OpenHome();
    EXPECT_TRUE(plat::GameObject::Find("Canvas/VelmoraPage/LoginBonus_OlbrinBuff(Clone)"));
    // Drops the entry of the first opening, so a LoginBonus found below would belong to the
    // second.
    Journal();
    OpenHome();
    for (const auto& entry : Journal()) EXPECT_NE(entry, "LoginBonus");
}

TEST_F(HomeStart, ANewPlayerSeesThePrologueUnderTheRaisedPanelThenStageOneInTheBattleScene) {
    plat::NovelEngine::RegisterScenario("Prologue1", {{"はじまり"}, 3});
    // Having no flags at all is what makes this a new player.
    UserManager::PlayerProperty.clear();
    plat::SceneManager::LoadScene(ShellContent::kHomeScene);
    // The wait ends when the Scenario scene is loaded, in the middle of the start sequence,
    // because the raised panel and the empty header have to be seen during the story.
    ASSERT_TRUE(RunUntil([] { return plat::SceneManager::GetSceneByName("Scenario").IsLoaded(); }));
    home = plat::FindObjectOfType<HomeManager>();
    EXPECT_TRUE(PanelRaised()) << "the scenario plays under the raised panel";
    EXPECT_EQ(home->Name->GetText(), "") << "no header for the prologue";
    // The pages turn by themselves from here; otherwise the story would wait for taps and the
    // sequence would not end.
    scenario->Engine()->SetAutoPage(true);
    // Taken from home before the wait, as the home scene is unloaded before the test goes on.
    const auto sequence = home->StartSequenceTask();
    Await(sequence);

    const auto flags = server.RequestsOf<PlayerPropertyUpReq>();
    // Two flag writes reach the server, the value 1 and then 200, and the local copy ends on 200.
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0]->Property, "Prologue1");
    EXPECT_EQ(flags[0]->Value, 1);
    EXPECT_EQ(flags[1]->Value, 200);
    EXPECT_EQ(UserManager::PlayerProperty.at("Prologue1")->Value, 200);
    const auto starts = server.RequestsOf<MainQuestStartReq>();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->StageID, 1);
    EXPECT_EQ(starts[0]->SlotNo, 1);
    // The stage ID is the one asked for; the serial 77001, the unit and the enemy come from the
    // server's answer.
    EXPECT_EQ(UserManager::SallyStageID, 1);
    EXPECT_EQ(UserManager::SallyStageSN, 77001);
    ASSERT_EQ(UserManager::MissionUnitData.size(), 1u);
    EXPECT_EQ(UserManager::MissionUnitData[0]->UnitSN, 9001);
    EXPECT_EQ(UserManager::MissionEnemyData.size(), 1u);
    EXPECT_TRUE(plat::SceneManager::GetSceneByName("Battle").IsLoaded());
    EXPECT_FALSE(plat::SceneManager::GetSceneByName("Home").IsLoaded());
    // No header, no set-up: the battle takes over, and the overlay goes once its set-up has run.
    EXPECT_EQ(home, nullptr) << "the home scene is gone";
    const auto journal = Journal();
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "MainWorldManager.Init"), 0);
    // Straight on from the story (its music paused and resumed, channels 0 to 3) to the quest start: the
    // overlay is not raised again and music 1 and 2 are not stopped again.
    const auto afterStory = std::find(journal.rbegin(), journal.rend(), "stop 3").base();
    // base() of the reverse search points just past the last "stop 3", so the range compared is
    // everything after the story's music calls.
    EXPECT_EQ(std::vector<std::string>(afterStory, journal.end()),
              std::vector<std::string>{"BattleManager.Initialize(1)"});
}

TEST_F(HomeStart, WithoutTheSecondPrologueFlagEveryOpeningStartsStageOneAgainWithoutTheScenario) {
    // Prologue1 is still set, so the story is skipped, while the missing Prologue02 leads to the
    // battle. No flag is written on this road, so the second opening does the same.
    Unset("Prologue02");
    for (int opening = 1; opening <= 2; ++opening) {
        plat::SceneManager::LoadScene(ShellContent::kHomeScene);
        // The manager is looked up anew in each round, since the battle has replaced the scene of
        // the last one, and its sequence is asked for once its Start has run.
        ASSERT_TRUE(RunUntil([] {
            auto h = plat::FindObjectOfType<HomeManager>();
            return h && h->HasStarted();
        }));
        Await(plat::FindObjectOfType<HomeManager>()->StartSequenceTask());
        // Requests add up, 1 and then 2, while the journal starts empty each round and so holds
        // one stop for track 1 and one for track 2.
        EXPECT_EQ(server.RequestsOf<MainQuestStartReq>().size(), static_cast<size_t>(opening));
        const auto journal = Journal();
        EXPECT_NE(std::find(journal.begin(), journal.end(), "BattleManager.Initialize(1)"), journal.end());
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "stop 1"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "stop 2"), 1);
    }
    EXPECT_TRUE(server.RequestsOf<PlayerPropertyUpReq>().empty());
}

TEST_F(HomeStart, CallsWithoutAnAnswerOpenNothingAndLowerOverlayAndPanel) {
    struct Case {
        std::string what;
        std::string unset;
    };
    server.On<MainQuestStartReq>().Reply(99);
    server.On<TutorialGachaUnitIDGetReq>().Reply(99);
    for (const Case& c : {Case{"no stage start", "Prologue02"}, Case{"no tutorial unit", "HenseiTutorial1"}}) {
        PlayerState();
        Unset(c.unset);
        // Static and possibly set by an earlier opening, so it is cleared for the zero below to
        // mean something.
        UserManager::TutorialUnitID = 0;
        OpenHome();
        EXPECT_FALSE(OverlayShown()) << c.what;
        EXPECT_FALSE(PanelRaised()) << c.what;
        EXPECT_EQ(UserManager::SallyStageID, 0) << c.what;
        EXPECT_EQ(UserManager::TutorialUnitID, 0) << c.what;
        EXPECT_TRUE(plat::SceneManager::GetSceneByName("Home").IsLoaded()) << c.what;
        // Entries of the set-up are allowed here; a tutorial or battle entry would mean that
        // something opened in spite of the failed call.
        for (const auto& entry : Journal())
            EXPECT_TRUE(entry.find("Tutorial") == std::string::npos && entry.find("Battle") == std::string::npos)
                << c.what << ": " << entry;
    }
}

TEST_F(HomeStart, ATutorialUnitAskThatFailsInTransportEndsTheStartWithALogLine) {
    // Here the call itself fails instead of coming back with a code. The start has to catch that,
    // log its own line and still lower the panel.
    server.On<TutorialGachaUnitIDGetReq>().Status(plat::rpc::StatusCode::Unavailable);
    PlayerState();
    Unset("HenseiTutorial1");
    UserManager::TutorialUnitID = 0;
    OpenHome();
    EXPECT_FALSE(PanelRaised());
    EXPECT_EQ(UserManager::TutorialUnitID, 0);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "the tutorial unit could not be asked for"));
    EXPECT_FALSE(Log().Contains("Unhandled exception in task"));
}

TEST_F(HomeStart, ARefreshWithoutAnAnswerKeepsTheDailyListsAndTheSequenceGoesOn) {
    // The check compares pointers, so the list must still hold this very object. Being open and
    // uncleared, it also keeps the event badge lit.
    auto kept = std::make_shared<DailyQuestData>();
    kept->QuestID = 5;
    kept->IsOpen = true;
    UserManager::DailyQuest = {kept};
    server.On<DailyQuestGetReq>().Reply(99);
    OpenHome();
    ASSERT_EQ(UserManager::DailyQuest.size(), 1u);
    EXPECT_EQ(UserManager::DailyQuest[0], kept);
    EXPECT_TRUE(home->BadgeEvent->Enabled());
    EXPECT_TRUE(sound->BGMsource[0]->IsPlaying());
    EXPECT_FALSE(PanelRaised());
}

TEST_F(HomeStart, TheSceneStartKillsTweensUncompletedAndRaisesOverlayAndPanelBeforeTheSequence) {
    ShellContent::RegisterPage(std::string(UIManager::kOther),
                               [](const HomePage& page) { page.Managers->AddComponent<StartProbe>(); });
    float value = 0;
    bool completed = false;
    // Runs from 0 to 10 over 5 seconds, so after three frames the scene opens in the middle of it.
    plat::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 5.0f).OnComplete([&] {
        completed = true;
    });
    Frame(3);
    OpenHome();
    EXPECT_FALSE(completed);
    EXPECT_LT(value, 10.0f);
    // 6 seconds is longer than the whole tween, so one that had gone on running would have
    // completed by now.
    AdvanceGameMs(6000);
    EXPECT_FALSE(completed) << "killed, not paused";
    const auto journal = Journal();
    ASSERT_FALSE(journal.empty());
    // Entry 0 is the raising of the overlay; the probe comes right after it, ahead of the set-up's
    // other entries.
    EXPECT_EQ(journal[1], "probe: overlay panel");
}

TEST_F(HomeStart, AMissingNeighbourOrTemplateIsLoggedAndTheSequenceGoesOn) {
    // Without pages the scene comes up with no feature managers, and the login bonus template
    // fails too. Those steps are lost, but the music and the lowering of overlay and panel still
    // have to follow.
    ShellContent::ClearPages();
    Content().InjectFailure(std::string(HomeManager::kLoginBonus));
    UserManager::IsFirstLogin = true;
    OpenHome();
    for (const char* line : {"MainWorldManager is nothing", "HenseiManager is nothing", "IAPController is nothing"})
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, line)) << line;
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "the login bonus could not be placed"));
    EXPECT_TRUE(sound->BGMsource[0]->IsPlaying());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(PanelRaised());
}

}  // namespace
