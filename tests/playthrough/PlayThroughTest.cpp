#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/player/MainQuestData.h"
#include "data/player/PlayerData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/LinkSettings.h"
#include "net/ErrorNetwork.h"
#include "net/GameService.h"
#include "net/ProtocolID.h"
#include "net/ServerSettings.h"
#include "net/Service.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/device/DateTime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/rpc/StatusCode.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Text.h"
#include "startup/MainRoad.h"
#include "startup/NoticeFirstViewPopup.h"
#include "startup/PlayerSummary.h"
#include "startup/RoadTrace.h"
#include "startup/StartUpScene.h"
#include "startup/Title.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RawSaveFile.h"
#include "tools/test-server/ContentHost.h"
#include "tools/test-server/DemoFaults.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

using nlohmann::json;

constexpr int kDayFrames = 3'000'000;

// The client as the executable runs it, on the virtual clock, against the demo server and its content
// host in this process; the trace goes to a JSON lines file.
class PlayThrough : public plat::testing::EngineFixture {
  protected:
    void ConfigureEngine(plat::EngineConfig& config) override { config.remoteContentUrl = content_.BaseUrl(); }

    void SetUp() override {
        EngineFixture::SetUp();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        NewPlayer::LoadTables("assets/master");
        StartServer(0);
        savedLinks_ = LinkSettings::Current();
        LinkSettings links = savedLinks_;
        links.TermsUrl = content_.BaseUrl() + "/pages/terms.html";
        links.PrivacyPolicyUrl = content_.BaseUrl() + "/pages/privacy.html";
        links.CopyrightUrl = content_.BaseUrl() + "/pages/copyright.html";
        LinkSettings::Set(links);
        savedNewsHost_ = NoticeFirstViewPopup::NewsHost;
        NoticeFirstViewPopup::NewsHost = content_.BaseUrl();
        StartUpScene::RegisterContent();
        StartUpScene::Build();
        RoadTrace::Begin(TraceFile());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        server_.reset();
        NoticeFirstViewPopup::NewsHost = savedNewsHost_;
        LinkSettings::Set(savedLinks_);
        ServerSettings::Set({});
        Title::IsKiyaku = false;
        Title::IsName = false;
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
    }

    std::filesystem::path TraceFile() const { return AppDataDir() / "trace.jsonl"; }
    std::filesystem::path ServerState() const { return AppDataDir() / "server"; }

    // A demo server process on the port (0: a free one), with the accounts it has saved, its clock that
    // many days ahead of the wall clock.
    void StartServer(int port, int daysAhead = 0) {
        // New accounts as a real server makes them: the prologue and every tutorial to play.
        server_ = std::make_unique<DemoServer>(port, ServerState(), plat::Application::Version());
        if (daysAhead != 0) server_->SetClock([daysAhead] { return plat::DateTime::UtcNow().AddDays(daysAhead); });
        ServerSettings::Set({.Host = "127.0.0.1", .Port = server_->Port()});
    }
    void StopServer() { server_.reset(); }
    // Waits for the client's channel to connect to the server again (it retries by itself).
    static bool WaitConnected() {
        const auto service = GameService::Instance();
        if (!service || !service->channel) return false;
        const auto deadline = gpr_time_add(gpr_now(GPR_CLOCK_REALTIME), gpr_time_from_seconds(20, GPR_TIMESPAN));
        return service->channel->Native()->WaitForConnected(deadline);
    }
    int ServerPort() const { return server_->Port(); }
    DemoFaults& ServerFaults() { return server_->Faults(); }
    std::string ContentUrl() const { return content_.BaseUrl(); }

    // One run of the executable's road from the logo with the script, as far as its quit entry.
    void Play(const std::string& script, const std::function<void()>& everyFrame = {}) {
        MainRoad::Register(true);
        auto loaded = plat::InputScript::LoadFile(script);
        ASSERT_TRUE(loaded) << script;
        plat::Input::SetScript(std::move(*loaded));
        plat::SceneManager::LoadScene("Logo");
        ASSERT_TRUE(RunUntil(
            [&] {
                if (everyFrame) everyFrame();
                return plat::Input::ScriptQuitDue();
            },
            kDayFrames))
            << script << " did not reach its quit entry";
        EXPECT_TRUE(MainRoad::Reached()) << script;
        EXPECT_TRUE(plat::Input::Script() && plat::Input::Script()->Played()) << plat::Input::Script()->Outcome();
        MainRoad::PrintSummary();
    }
    // The prologue; on the next start (the server's "Prologue02" now with the snapshot) the tutorials; then the
    // road to the first area quest and the event quest.
    void FirstDay() {
        Play("assets/play/prologue.json");
        Play("assets/play/tutorial-walk.json");
        Play("tools/main-road.json");
    }

    std::vector<json> Trace() const {
        std::vector<json> lines;
        std::ifstream in(TraceFile());
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    std::string TraceText() const {
        std::ifstream in(TraceFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The trace's lines of a kind, each by the value of one field, from the given line on.
    std::vector<std::string> Road(const std::string& kind, const std::string& field, std::size_t from = 0) const {
        std::vector<std::string> road;
        const auto lines = Trace();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i]["kind"] == kind) road.push_back(lines[i][field].dump());
        return road;
    }
    // The calls that came back with a result other than 0, each as "name result".
    std::vector<std::string> FailedCalls(std::size_t from = 0) const {
        std::vector<std::string> failed;
        const auto lines = Trace();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const auto& l = lines[i];
            if (l["kind"] == "call" && l["result"] != 0)
                failed.push_back(l["name"].get<std::string>() + " " + l["result"].dump());
        }
        return failed;
    }
    static bool InOrder(const std::vector<std::string>& road, const std::vector<std::string>& wanted) {
        auto at = road.begin();
        for (const auto& w : wanted) {
            at = std::find(at, road.end(), w);
            if (at == road.end()) return false;
            ++at;
        }
        return true;
    }
    static std::string Quoted(const std::string& text) { return json(text).dump(); }
    static std::vector<std::string> Quoted(std::initializer_list<const char*> texts) {
        std::vector<std::string> quoted;
        for (const char* t : texts) quoted.push_back(Quoted(t));
        return quoted;
    }

    // The summary without its login line, which names the sign-in's time.
    static std::string StateSummary() {
        auto summary = PlayerSummary();
        summary.erase(summary.find("Login"));
        return summary;
    }

    // The summary without its picture-book line, and that line.
    static std::pair<std::string, std::string> WithoutLibraryLine(std::string summary) {
        const auto at = summary.find("Library ");
        if (at == std::string::npos) return {summary, ""};
        const auto end = summary.find('\n', at);
        auto line = summary.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        summary.erase(at, line.size());
        return {summary, line};
    }

    // Whether the text holds the number as a whole number (record serials that the demo server builds from
    // the player's serial, such as a weapon's, are not the player's serial). A master id named as such
    // ("drop 100001", an item) is not either, though the demo server's first player has the same number.
    static bool HoldsNumber(const std::string& text, const std::string& number) {
        static constexpr std::string_view kDrop = "drop ";
        for (auto at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
            const auto end = at + number.size();
            const bool digitBefore = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
            const bool digitAfter = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
            const bool itemId =
                at >= kDrop.size() && std::string_view(text).substr(at - kDrop.size(), kDrop.size()) == kDrop;
            if (!digitBefore && !digitAfter && !itemId) return true;
        }
        return false;
    }

    // Neither the trace nor the log holds the token, the user id, the identity or the player's serial.
    void ExpectNoSecretsAnywhere() {
        const std::string token = UserManager::Token, userID = UserManager::UserID;
        const std::string identity = std::to_string(UserManager::Identity),
                          serial = std::to_string(UserManager::UserSN);
        ASSERT_FALSE(token.empty());
        ASSERT_FALSE(userID.empty());
        ASSERT_GT(UserManager::UserSN, 0);
        Log().ExpectNoSecrets({token, userID});
        std::vector<std::string> texts{TraceText()};
        for (const auto& line : Log().All()) texts.push_back(line.message);
        for (const auto& text : texts) {
            EXPECT_EQ(text.find(token), std::string::npos) << "a line holds the token";
            EXPECT_EQ(text.find(userID), std::string::npos) << "a line holds the user id";
            EXPECT_FALSE(HoldsNumber(text, identity)) << "a line holds the identity: " << text;
            EXPECT_FALSE(HoldsNumber(text, serial)) << "a line holds the player's serial: " << text;
        }
    }

  private:
    ContentHost content_{"assets"};
    std::unique_ptr<DemoServer> server_;
    LinkSettings savedLinks_;
    std::string savedNewsHost_;
};

TEST_F(PlayThrough, ANewPlayersFirstDayWalksTheTutorialsAndTheFirstAreaQuestToItsResultAndBackHome) {
    FirstDay();

    // The prologue story, its battle on stage 1 with the first clear's story, home starting stage 1 again; the next
    // start's tutorials; the next start's area quest (its area story first) and event quest.
    EXPECT_EQ(Road("scene", "name"),
              Quoted({"Logo", "Title", "Home", "Scenario", "Battle", "Scenario", "Home", "Battle", "Logo", "Title",
                      "Home", "Logo", "Title", "Home", "Scenario", "Battle", "Home", "Battle", "Home"}));
    EXPECT_TRUE(InOrder(Road("call", "name"), Quoted({"StartUp",
                                                      "UserRegist1",
                                                      "Auth1",
                                                      "KiyakuUp",
                                                      "PlayerNameChange",
                                                      "ServerTimeGet",
                                                      "Start",
                                                      "BalanceGet",
                                                      "PlayerPropertyUp",
                                                      "PlayerPropertyUp",
                                                      "MainQuestStart",
                                                      "MainQuestEnd",
                                                      "MainQuestStart",
                                                      "Auth1",
                                                      "Start",
                                                      "TutorialGachaPlay",
                                                      "TutorialGachaCommit",
                                                      "PartyUp",
                                                      "UnitAwakening",
                                                      "PresentAllReceive",
                                                      "Auth1",
                                                      "Start",
                                                      "MainQuestStart",
                                                      "MainQuestEnd",
                                                      "DailyQuestStart",
                                                      "DailyQuestEnd"})));
    EXPECT_EQ(FailedCalls(), std::vector<std::string>{});
    EXPECT_EQ(Road("battle", "outcome"), Quoted({"clear", "clear", "clear"}));
    EXPECT_EQ(Road("sortie", "stage").front(), "1");
    EXPECT_TRUE(InOrder(Road("story", "label"),
                        Quoted({"Prologue1", "Prologue1", "Prologue1", "Stage1End", "Stage1End", "Area1Start"})));
    // The stage-1 pages hold the prologue battle until their three pictures and their close.
    std::vector<std::string> pages;
    for (const auto& line : Trace())
        if (line["kind"] == "press" && line["name"] == "Tutorial_Battle") pages.push_back(line["press"].dump());
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(InOrder(Road("placed", "name"),
                        Quoted({"PatchDownloads_PopUp", "ConsentConfirmation", "PlayerNameChange", "Tutorial_Battle",
                                "Tutorial_Gacha", "Tutorial_Hensei", "Tutorial_House", "Tutorial_Present"})));
    ASSERT_TRUE(UserManager::PlayerProperty.contains("Prologue02")) << "the server's flag came with the sign-in";
    EXPECT_EQ(UserManager::PlayerProperty.at("Prologue02")->Value, 200);
    const auto trace = Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["kind"], "summary");

    // The player at home: the three starting units and the tutorial draw, every tutorial flag done, the
    // first area's stage cleared with its reward.
    std::set<int> units;
    for (const auto& unit : UserManager::Units) units.insert(unit->UnitID);
    EXPECT_EQ(units.size(), UserManager::Units.size());
    EXPECT_GE(units.size(), 4u);
    EXPECT_TRUE(units.contains(101) && units.contains(102) && units.contains(103));
    ASSERT_EQ(UserManager::Parties.size(), 3u);
    for (const auto& party : UserManager::Parties) {
        EXPECT_NE(party->Unit1, 0);
        EXPECT_NE(party->Unit2, 0);
    }
    for (const char* flag : {"GachaTutorial1", "HenseiTutorial1", "TutorialHouse1", "TutorialPresent1"}) {
        ASSERT_TRUE(UserManager::PlayerProperty.contains(flag)) << flag;
        EXPECT_GT(UserManager::PlayerProperty.at(flag)->Value, 1) << flag;
    }
    EXPECT_TRUE(std::any_of(UserManager::MainQuest.begin(), UserManager::MainQuest.end(),
                            [](const auto& q) { return q && q->IsClear; }));
    EXPECT_GT(UserManager::Player->Coin, 1000);
    EXPECT_EQ(UserManager::TotalCash(), 50);

    // The token is saved sealed, never as its text.
    const std::string token = UserManager::Token;
    plat::storage::SaveStore::CloseDefault();
    const RawSaveFile raw(AppDataDir() / "save.db");
    const auto sealed = raw.Value("AuthToken");
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find(token), std::string::npos);
    ExpectNoSecretsAnywhere();
}

TEST_F(PlayThrough, AReturningDayOutlivesARestartOfTheServerAndEndsWithTheSameStateOnBothSides) {
    FirstDay();
    // The next day on the server.
    const auto port = ServerPort();
    StopServer();
    StartServer(port, 1);
    const auto dayStart = Trace().size();
    const auto unitsBefore = UserManager::Units.size();
    const auto stonesBefore = UserManager::TotalCash();
    const auto thirdBefore = UserManager::Parties.at(0)->Unit3;

    // Once the returning player is home, the server goes down; it comes back on the same port once a call
    // (the heartbeat, while the player idles at home) has failed.
    bool home = false, down = false, restarted = false;
    std::vector<std::string> failedWhileDown;
    const auto watch = Service::Answered().Add([&](const Service::CallOutcome& outcome) {
        if (outcome.Call == ProtocolID::DailyQuestGet) home = true;
        if (down && !restarted && !outcome.Result) failedWhileDown.emplace_back(NameOf(outcome.Call));
    });
    Play("assets/play/returning-day.json", [&] {
        if (home && !down) {
            StopServer();
            down = true;
        } else if (down && !restarted && !failedWhileDown.empty()) {
            StartServer(port, 1);
            restarted = true;
            ASSERT_TRUE(WaitConnected());
        }
    });
    Service::Answered().Remove(watch);
    ASSERT_TRUE(restarted) << "no call failed while the server was down";
    EXPECT_EQ(failedWhileDown.front(), "Alive");

    const auto scenes = Road("scene", "name", dayStart);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + std::min<std::size_t>(3, scenes.size())),
              Quoted({"Logo", "Title", "Home"}));
    // A new day: the host's login bonus greets the player at home.
    const auto placed = Road("placed", "name", dayStart);
    EXPECT_NE(std::find(placed.begin(), placed.end(), Quoted("LoginBonus_OlbrinBuff")), placed.end());
    const auto calls = Road("call", "name", dayStart);
    // The day's road: the sign-in, the event quest, the shop's purchase, the paid draw, the party change, the inn, the
    // presents, a mission reward and the ranking; every step of the script found its screen.
    EXPECT_TRUE(InOrder(calls, Quoted({"StartUp", "Auth1", "ServerTimeGet", "Start", "BalanceGet", "DailyQuestGet",
                                       "DailyQuestStart", "DailyQuestEnd", "ProductCheck", "ProductCharge",
                                       "GachaCheck", "GachaPlay", "PartyUp", "TrainingCheckTime1", "HouseGet",
                                       "PresentBoxGet", "PresentAllReceive", "DailyMissionReward", "RankingGet"})));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), Quoted("UserRegist1")), 0);
    // Every call of the day came back: the outage cost only the heartbeat's tick.
    EXPECT_EQ(FailedCalls(dayStart), std::vector<std::string>{});
    EXPECT_FALSE(Log().Contains(plat::log::Level::Warning, "Input script: dropped"));
    // Stones bought and ten of them drawn: more units, and paid stones left over from the purchase.
    EXPECT_GE(UserManager::Units.size(), unitsBefore + 10);
    EXPECT_GT(UserManager::RealCash, 0);
    EXPECT_NE(UserManager::TotalCash(), stonesBefore);
    EXPECT_NE(UserManager::Parties.at(0)->Unit3, thirdBefore);
    // The client saw the connection go and connected again.
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "再接続"));

    // Nothing lost on either side: a new sign-in finds on the server what the client held. The picture book comes
    // only with a sign-in, so the client's is still the morning's; the next sign-in's holds every unit and weapon held.
    const auto held = StateSummary();
    Play("assets/play/sign-in.json");
    const auto [signedIn, book] = WithoutLibraryLine(StateSummary());
    const auto [heldNoBook, morningBook] = WithoutLibraryLine(held);
    EXPECT_EQ(signedIn, heldNoBook);
    EXPECT_NE(book, morningBook) << "the day's draws came with the sign-in";
    for (const auto& unit : UserManager::Units) {
        const auto entry = ClientLibraryUnitData::Instance()->FindUID(unit->UnitID);
        ASSERT_TRUE(entry) << unit->UnitID;
        ASSERT_LT(entry->LibraryUID - 1, static_cast<int>(UserManager::LibraryUnit.size()));
        EXPECT_TRUE(UserManager::LibraryUnit[entry->LibraryUID - 1]) << "unit " << unit->UnitID;
    }
    for (const auto& weapon : UserManager::Weapons) {
        const auto entry = ClientLibraryWeaponData::Instance()->FindUID(weapon->WeaponID);
        ASSERT_TRUE(entry) << weapon->WeaponID;
        ASSERT_LT(entry->LibraryWID - 1, static_cast<int>(UserManager::LibraryWeapon.size()));
        EXPECT_TRUE(UserManager::LibraryWeapon[entry->LibraryWID - 1]) << "weapon " << weapon->WeaponID;
    }
    ExpectNoSecretsAnywhere();
}

TEST_F(PlayThrough, AReturningPlayerWhoFindsTheServerDownAtTheTitleTriesAgainFromItsErrorPopup) {
    FirstDay();
    const auto dayStart = Trace().size();
    const auto port = ServerPort();
    StopServer();

    bool restarted = false;
    Play("assets/play/sign-in-after-error.json", [&] {
        if (restarted) return;
        const auto placed = Road("placed", "name", dayStart);
        if (std::find(placed.begin(), placed.end(), Quoted("VersionErrorPopUp")) == placed.end()) return;
        StartServer(port);
        restarted = true;
        ASSERT_TRUE(WaitConnected());
    });
    ASSERT_TRUE(restarted) << "the title showed no error popup";

    // The failed start-up check, its popup, then the title again and the sign-in.
    EXPECT_EQ(Road("scene", "name", dayStart), Quoted({"Logo", "Title", "Title", "Home"}));
    const auto calls = Road("call", "name", dayStart);
    EXPECT_TRUE(InOrder(calls, Quoted({"StartUp", "StartUp", "Auth1", "Start", "BalanceGet"})));
    EXPECT_EQ(Road("call", "result", dayStart).front(), Quoted("failed"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "再接続"));
    EXPECT_GE(UserManager::Units.size(), 4u);
    ExpectNoSecretsAnywhere();
}

// The battle's end call answered with a gRPC status, and a sortie that comes without units: the battle shows
// the communication-error dialog, its button loads the title, and the scripted run goes on from there to home
// and ends by itself.
TEST_F(PlayThrough, AFailedQuestEndOrBattleSetUpShowsTheErrorDialogWhoseButtonLeadsToTheTitleAndTheRunEnds) {
    Play("assets/play/prologue.json");
    Play("assets/play/tutorial-walk.json");
    const auto script = AppDataDir() / "failed-battle.json";
    std::ofstream(script) << R"json([
  {"kind": "click", "path": "TitleCanvas/GameStartButton", "wait": true},
  {"kind": "click", "path": "Canvas/VelmoraPage/Footer/QuestButton", "wait": true, "afterMs": 500},
  {"kind": "tap", "path": "Canvas/VelmoraPage/Pages/QuestList/WorldMap/Area1", "wait": true, "afterMs": 500},
  {"kind": "click", "path": "AdvEngine", "wait": true, "skipWhen": "Canvas/VelmoraPage/Pages/MainMenu_Area/MainQuest_Area/QuestList/Viewport/Content/MainQuestCell(Clone)",
        "afterMs" : 1000
},
  {"kind": "click", "path": "AdvEngine", "wait": true, "skipWhen": "Canvas/VelmoraPage/Pages/MainMenu_Area/MainQuest_Area/QuestList/Viewport/Content/MainQuestCell(Clone)", "afterMs": 1000},
  {"kind": "click", "path": "Canvas/VelmoraPage/Pages/MainMenu_Area/MainQuest_Area/QuestList/Viewport/Content/MainQuestCell(Clone)", "wait": true, "afterMs": 1000},
  {"kind": "click", "path": "Canvas/VelmoraPage/Pages/MainMenu_Area/MainQuest_Area/QuestSelectPopup_Trainer(Clone)/ContentRoot/Container/PlayButton", "wait": true, "afterMs": 1000},
  {"kind": "click", "path": "Error_Communication(Clone)/EndButton", "wait": true, "afterMs": 30000, "note": "after the battle, which a wait alone does not outlast"},
  {"kind": "click", "path": "TitleCanvas/GameStartButton", "wait": true},
  {"kind": "quit", "path": "Canvas/VelmoraPage/Footer/OtherButton", "wait": true, "afterMs": 2000}
])json";
    const std::vector<std::pair<std::string, std::function<void(DemoFaults&)>>> cases = {
        {"the quest end fails", [](DemoFaults& f) { f.FailQuestEnd(plat::rpc::StatusCode::Unavailable); }},
        {"the sortie has no units", [](DemoFaults& f) { f.SortieWithoutUnits(); }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        // A server of its own per case, on the same accounts: each spoils one answer.
        const auto port = ServerPort();
        StopServer();
        StartServer(port);
        ASSERT_TRUE(WaitConnected());
        spoil(ServerFaults());
        const auto from = Trace().size();
        // Only showing the dialog writes its title, and the scripted click may close it within the frame it
        // opens in, so the title it was shown with is what tells.
        const auto title = [] {
            const auto dialog = plat::GameObject::Find("Error_Communication(Clone)");
            return dialog ? dialog->GetComponent<ErrorNetwork>()->TitleText : plat::Ref<plat::Text>();
        };
        if (const auto text = title()) text->SetText("");
        std::string shown;
        Play(script.string(), [&] {
            if (const auto text = title(); shown.empty() && text) shown = text->GetText();
        });
        EXPECT_EQ(shown, "通信エラー") << "the dialog showed over the battle";
        EXPECT_TRUE(InOrder(Road("scene", "name", from), Quoted({"Title", "Home", "Battle", "Title", "Home"})));
        EXPECT_EQ(Road("battle", "outcome", from).size(), what == "the quest end fails" ? 1u : 0u);
        EXPECT_FALSE(Log().Contains("ErrorNetwork is nothing"));
    }
    ExpectNoSecretsAnywhere();
    // Every file the client made on the device is the player's own (the server's state and the script are not
    // the client's).
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(AppDataDir())) {
        const auto name = entry.path().lexically_relative(AppDataDir()).string();
        if (!entry.is_regular_file() || name.starts_with("server") || name == script.filename()) continue;
        EXPECT_EQ(entry.status().permissions(), fs::perms(0600)) << name;
    }
}

// A new player who loses the prologue battle (the server's sortie holds an enemy level-1 starters cannot beat): the
// battle menu cannot retire on stage 1 before its first clear, so the loss is a game over; its popup's retire goes
// home, and home starts stage 1 again with its pages, since no clear has brought the server's "Prologue02".
TEST_F(PlayThrough, ANewPlayerWhoLosesThePrologueBattleGoesHomeFromTheGameOverAndMeetsStage1AndItsPagesAgain) {
    ServerFaults().SortieAgainst(3012);
    std::ifstream prologue("assets/play/prologue.json");
    const auto steps = json::parse(prologue);
    // The prologue's steps as far as its page presses, then the game over's retire, the pages again and the quit.
    auto lost = json::array();
    for (const auto& step : steps) {
        if (step.value("afterMs", 0) == 20000) break;  // the first clear's end story
        lost.push_back(step);
    }
    const json page = {{"kind", "click"},
                       {"path", "BreltBattleCanvas/Tutorial_Battle(Clone)/Button"},
                       {"wait", true},
                       {"afterMs", 1000}};
    ASSERT_EQ(std::count(lost.begin(), lost.end(), page), 4);
    // The battle menu, which would offer the retire, does not open here.
    lost.push_back(
        {{"kind", "click"}, {"path", "BreltBattleCanvas/BattleHeader/MenuButton"}, {"wait", true}, {"afterMs", 1000}});
    lost.push_back({{"kind", "click"},
                    {"path", "BreltBattleCanvas/GameOverPopup(Clone)/RetireButton"},
                    {"wait", true},
                    {"afterMs", 20000}});
    for (int i = 0; i < 4; ++i) lost.push_back(page);
    lost.push_back({{"kind", "quit"}, {"afterMs", 1000}});
    const auto script = AppDataDir() / "lost-prologue.json";
    std::ofstream(script) << lost.dump();
    Play(script.string());
    EXPECT_FALSE(Log().Contains(plat::log::Level::Warning, "Input script: dropped"));

    EXPECT_EQ(Road("scene", "name"), Quoted({"Logo", "Title", "Home", "Scenario", "Battle", "Home", "Battle"}));
    EXPECT_EQ(Road("battle", "outcome"), Quoted({"game over"}));
    EXPECT_EQ(Road("battle", "stage"), std::vector<std::string>{"1"});
    EXPECT_TRUE(InOrder(Road("call", "name"), Quoted({"MainQuestStart", "MainQuestEnd", "MainQuestStart"})));
    EXPECT_EQ(FailedCalls(), std::vector<std::string>{});
    EXPECT_TRUE(InOrder(Road("placed", "name"), Quoted({"Tutorial_Battle", "GameOverPopup", "Tutorial_Battle"})));
    const auto placed = Road("placed", "name");
    EXPECT_EQ(std::count(placed.begin(), placed.end(), Quoted("BattleMenuPopUp")), 0);
    std::vector<std::string> pages;
    for (const auto& line : Trace())
        if (line["kind"] == "press" && line["name"] == "Tutorial_Battle") pages.push_back(line["press"].dump());
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "1", "2", "3"}));
    // No first clear: neither its end story nor the server's flag.
    const auto stories = Road("story", "label");
    EXPECT_EQ(std::count(stories.begin(), stories.end(), Quoted("Stage1End")), 0);
    EXPECT_FALSE(UserManager::PlayerProperty.contains("Prologue02"));
    EXPECT_TRUE(std::none_of(UserManager::MainQuest.begin(), UserManager::MainQuest.end(),
                             [](const auto& q) { return q && q->IsClear; }));
    ExpectNoSecretsAnywhere();
}

// The executable with a script whose quit it cannot reach: the run ends once the step is dropped, says so with
// the summary, and exits 3; a script it cannot read is refused with exit 2.
TEST_F(PlayThrough, TheExecutableEndsARunWhoseScriptCannotReachItsQuitWithTheSummaryAndANonZeroExit) {
    const auto dir = AppDataDir() / "exe";
    std::filesystem::create_directories(dir);
    std::ifstream prologue("assets/play/prologue.json");
    auto steps = json::parse(prologue);
    steps.erase(steps.end() - 1);  // all but its quit: the prologue battle won, home opened again
    steps.push_back({{"kind", "click"}, {"path", "Nowhere/Button"}, {"wait", true}});
    std::ofstream(dir / "stuck.json") << steps.dump();
    std::ofstream(dir / "broken.json") << "[{\"kind\": \"nope\"}]";
    const auto run = [&](const std::string& script) {
        const std::string command = std::string(VANDRELIS_CLIENT) + " --fast --max-real-seconds 120 --app-data " +
                                    (dir / "client").string() + " --server 127.0.0.1:" + std::to_string(ServerPort()) +
                                    " --content " + ContentUrl() + " --pages " + ContentUrl() + " --news " +
                                    ContentUrl() + " --input " + (dir / script).string() + " >" +
                                    (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream out;
        out << in.rdbuf();
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.str()};
    };
    const auto [stuck, stuckOut] = run("stuck.json");
    EXPECT_EQ(stuck, 3) << stuckOut;
    EXPECT_NE(stuckOut.find("Input script: ended without its quit; 1 step dropped, the first the click on "
                            "\"Nowhere/Button\" (step 20)"),
              std::string::npos)
        << stuckOut;
    EXPECT_NE(stuckOut.find("Player     ゲスト (rank 1"), std::string::npos) << "the summary";
    EXPECT_EQ(stuckOut.find("Run limit"), std::string::npos) << "it ended by itself";
    const auto [broken, brokenOut] = run("broken.json");
    EXPECT_EQ(broken, 2);
    EXPECT_NE(brokenOut.find("is refused: event 0: unknown kind \"nope\""), std::string::npos) << brokenOut;
}

}  // namespace
