#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/player/HouseData_1.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScenarioManager.h"
#include "foundation/SimplePopup.h"
#include "foundation/SoundManager.h"
#include "net/QuestRecords.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/nav/PageGraph.h"
#include "platform/novel/NovelEngine.h"
#include "shell/HomeManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"
#include "tests/support/game/GameServerFixture.h"
#include "tests/support/shell/ShellFakes.h"
#include "tests/support/shell/ShellJournal.h"

// The home scene over the process-wide managers and the game test server, with the recording fakes in
// place of the features and a signed-in player whose progress flags are all done. The journal also
// receives the page switches ("page Unit"), the music and effect calls ("bgm 1", "stop 0", "se 7"), the
// server-state check ("check": the maintenance popup, which the test's maintenance flag opens) and the
// overlay ("overlay on", "overlay off").
class HomeScene : public GameServerFixture {
  protected:
    static constexpr std::int64_t kUserSN = 400000000017;
    static inline const std::string kToken = "h0me-scene-t0k";
    static inline const std::vector<const char*> kAllFlags = {"Prologue1",       "Prologue02",      "GachaTutorial1",
                                                              "HenseiTutorial1", "TutorialHensei1", "TutorialHouse1",
                                                              "TutorialPresent1"};

    void SetUp() override {
        GameServerFixture::SetUp();
        SignInPlayer(kUserSN, kToken);
        plat::NovelEngine::RegisterScenario("Prologue1", {});
        // The content, the camera of the home scene, the asset loader, the sound manager and the scenario player are
        // the start-up objects' own.
        sound = plat::FindObjectOfType<SoundManager>();
        scenario = ScenarioManager::Instance();

        ShellJournal::Reset();
        ShellContent::ClearPages();
        ShellContent::Register();
        shellfakes::RegisterAll();
        Content().RegisterResource(
            std::string(UIManager::kMaintenancePopUp),
            plat::Template{"MaintenancePopUp", [](plat::Ref<plat::GameObject>) { ShellJournal::Note("check"); }});
        LoadTables();
        PlayerState();
        server.On<DailyQuestGetReq>().Reply(0, Daily({{7, true, false}}));
        Frame();
        watching_ = this;
    }

    void TearDown() override {
        ShellJournal::Reset();
        ShellContent::ClearPages();
        watching_ = nullptr;
        ClientPlayerExpData::Unload();
        ClientHouseData_1::Unload();
        ClientPassiveLevelData::Unload();
        GameServerFixture::TearDown();
    }

    // Ranks 1 to 3 (0, 100, 300, 600 exp); inn levels 1 to 10, level n+1 needing rank 2n; passive ranks 1
    // to 20 at 100 coins a rank.
    static void LoadTables() {
        std::string exp, inn, passive;
        const int starts[] = {0, 100, 300, 600};
        for (int level = 1; level <= 3; ++level)
            exp += fmt::format(
                R"({}{{"Level": {}, "Exp": {}, "NextExp": {}, "Stamina": 10, "AttackRate": 0, "HpRate": 0, )"
                R"("SkillGuage": 0}})",
                exp.empty() ? "" : ", ", level, starts[level - 1], starts[level]);
        for (int level = 1; level <= 10; ++level)
            inn += fmt::format(
                R"({}{{"HouseLevel": {}, "PlayerRank": {}, "Name": "宿", "ResidentSlot": 1, "RentSlot": 0, )"
                R"("HouseIcon": "", "HousePrefab": "", "BackGround": "", "Exp": 0, "OpenCost": 0, "OpenTime": 0}})",
                inn.empty() ? "" : ", ", level, 2 * (level - 1));
        for (int rank = 1; rank <= 20; ++rank)
            passive += fmt::format(
                R"({}{{"Level": {}, "MoneyCost": {}, "Point": 1, "ResetCash": 0, "ResetMoney": 0, "TotalPoint": 0}})",
                passive.empty() ? "" : ", ", rank, 100 * rank);
        ClientPlayerExpData::LoadText("[" + exp + "]");
        ClientHouseData_1::LoadText("[" + inn + "]");
        ClientPassiveLevelData::LoadText("[" + passive + "]");
    }

    // Rank 2 with 150 exp, 50 coins, 30 + 20 stones, the inn at level 1, passive rank 1, three parties with
    // slot 2 selected; every flag done.
    static void PlayerState() {
        UserManager::Player = std::make_shared<PlayerData>(PlayerData{"りん", 50, 2, 150, 0, false});
        UserManager::RealCash = 30;
        UserManager::BonusCash = 20;
        UserManager::House = std::make_shared<HouseData_1>(HouseData_1{1, false, {}});
        UserManager::SkillTreeProperty = std::make_shared<SkillTreePropertyData>(SkillTreePropertyData{1, 0});
        UserManager::Parties.clear();
        for (int slot = 1; slot <= 3; ++slot)
            UserManager::Parties.push_back(
                std::make_shared<PartyData>(PartyData{100 + slot, slot, "P", 0, 0, 0, 0, 0, 0}));
        UserManager::PartySelectSlot = 1;
        for (const char* flag : kAllFlags) UserManager::PropertyUp(flag, 200);
    }

    struct DailyQuest {
        int questID;
        bool isOpen;
        bool isClear;
    };
    static DailyQuestGetRes Daily(const std::vector<DailyQuest>& quests) {
        DailyQuestGetRes res;
        res.DailyCategoryList.push_back(std::make_shared<DailyCategoryData>(DailyCategoryData{1, true, false, 3, {}}));
        for (const auto& q : quests) {
            auto quest = std::make_shared<DailyQuestData>();
            quest->QuestID = q.questID;
            quest->IsOpen = q.isOpen;
            quest->IsClear = q.isClear;
            res.DailyQuestList.push_back(quest);
        }
        return res;
    }

    // Loads the scene and waits for the end of its start sequence.
    void OpenHome() {
        const auto previous = plat::FindObjectOfType<HomeManager>();
        plat::SceneManager::LoadScene(ShellContent::kHomeScene);
        ASSERT_TRUE(RunUntil([previous] {
            auto home = plat::FindObjectOfType<HomeManager>();
            return home && !(home == previous) && home->HasStarted();
        }));
        home = plat::FindObjectOfType<HomeManager>();
        ui = plat::FindObjectOfType<UIManager>();
        Await(home->StartSequenceTask());
        Frame();
    }

    void Run(const plat::Task<>& operation) { Await(operation); }

    std::string Page() const { return ui->Controller->ActiveNodeName(); }
    bool OverlayShown() const { return loading->GetGameObject()->ActiveSelf(); }
    bool PanelRaised() const { return home->Panel->Enabled(); }
    std::vector<std::string> Journal() { return ShellJournal::Take(); }
    static int Plays(const plat::Ref<plat::AudioSource>& channel) {
        int n = 0;
        for (const auto& r : plat::AudioLog::Records()) n += r.Kind == plat::AudioAction::Play && r.Source == channel;
        return n;
    }
    // Notes sounds and the overlay from now on.
    void WatchJournal() {
        audioSeen_ = plat::AudioLog::Records().size();
        overlaySeen_ = OverlayShown();
        ShellJournal::BeforeNote = &Watch;
    }
    // Also notes the page switches (once the scene is open), from a fresh journal.
    void WatchPages() {
        ui->Controller->NodeChanged().Add(
            [](const std::string&, const std::string& to) { ShellJournal::Note("page " + to); });
        WatchJournal();
        Journal();
    }

    plat::Ref<SoundManager> sound;
    plat::Ref<ScenarioManager> scenario;
    plat::Ref<HomeManager> home;
    plat::Ref<UIManager> ui;

  private:
    // Puts the sounds since the last note and a change of the overlay into the journal: an overlay that
    // came up before the sounds, one that went after them.
    static void Watch() {
        auto* self = watching_;
        if (!self) return;
        const bool shown = self->OverlayShown();
        if (shown && !overlaySeen_) Push("overlay on");
        const auto& records = plat::AudioLog::Records();
        for (; audioSeen_ < records.size(); ++audioSeen_) {
            const auto& r = records[audioSeen_];
            const auto next = audioSeen_ + 1 < records.size() ? &records[audioSeen_ + 1] : nullptr;
            for (int track = 0; track < static_cast<int>(self->sound->BGMsource.size()); ++track) {
                if (!(r.Source == self->sound->BGMsource[track])) continue;
                // PlayBGM stops its channel before it plays the new clip.
                if (r.Kind == plat::AudioAction::Stop && next && next->Kind == plat::AudioAction::Play &&
                    next->Source == r.Source)
                    break;
                Push(fmt::format("{} {}", r.Kind == plat::AudioAction::Play ? "bgm" : "stop", track));
            }
            for (const auto& se : self->sound->SEsources)
                if (r.Source == se && r.Kind == plat::AudioAction::Play) Push("se " + r.Clip);
        }
        if (!shown && overlaySeen_) Push("overlay off");
        overlaySeen_ = shown;
    }
    static void Push(std::string entry) { ShellJournal::Append(std::move(entry)); }

    static inline HomeScene* watching_ = nullptr;
    static inline std::size_t audioSeen_ = 0;
    static inline bool overlaySeen_ = false;
};
