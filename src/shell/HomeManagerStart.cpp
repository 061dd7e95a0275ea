#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "foundation/ScenarioManager.h"
#include "foundation/ScopeGuard.h"
#include "net/GachaService.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "net/QuestService.h"
#include "net/Sortie.h"
#include "platform/assets/Resources.h"
#include "platform/core/GC.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "shell/HomeManager.h"
#include "shell/HomeSteps.h"
#include "shell/InstanceNeighbours.h"
#include "shell/PageNeighbours.h"

namespace {

constexpr int kTitleTrack = 5;
constexpr int kHomeTrack = 0;
constexpr int kPrologueStage = 1;
constexpr std::string_view kBattleScene = "Battle";

void OverlayOn() {
    if (auto loading = Loading::Instance()) loading->On(false);
}

void OverlayOff() {
    if (auto loading = Loading::Instance()) loading->Off();
}

bool IsSet(const char* flag) {
    return UserManager::PropertyCheck(flag);
}

// The first battle director in the loaded scenes.
NeighbourRef<IBattleDirector> FindBattleDirector() {
    for (int i = 0; i < plat::SceneManager::SceneCount(); ++i) {
        const auto scene = plat::SceneManager::GetSceneAt(i);
        if (scene.Name() != kBattleScene) continue;
        for (const auto& root : scene.GetRootGameObjects()) {
            for (const auto& object : root->GetComponentsInChildren<plat::Transform>(true)) {
                if (auto director = NeighbourRef<IBattleDirector>::On(object->GetGameObject())) return director;
            }
        }
    }
    Neighbour<IBattleDirector>::LogMissing();
    return {};
}

}  // namespace

void HomeManager::Awake() {
    OverlayOn();
    SetPanel(true);
    plat::Tweens::KillAll(false);
    plat::Tweens::ClearCache();
    plat::GC::Collect();
    unloadUnused_ = plat::assets::Resources::UnloadUnusedAssets();
    coinUp_ = UserManager::CoinUpCompleted.Add(plat::Ref<HomeManager>(this), &HomeManager::OnCoinUp);
}

void HomeManager::Start() {
    hasStarted_ = true;
    sequence_ = StartSequence();
}

void HomeManager::OnDestroy() {
    UserManager::CoinUpCompleted.Remove(coinUp_);
}

// Overlay and panel come down on every way out, a call without an answer or a failure included.
plat::Task<> HomeManager::StartSequence() {
    HomeSteps::StopMusic(kTitleTrack);
    plat::Ref<HomeManager> self(this);
    ScopeGuard lower([self] {
        OverlayOff();
        if (self) self->SetPanel(false);
    });
    if (!IsSet("Prologue1")) {
        co_await Prologue();
        // Straight on from the story: the overlay and the music stops of a fresh opening are not repeated.
        co_await PrologueBattle(false);
        co_return;
    }
    if (!IsSet("Prologue02")) {
        co_await PrologueBattle(true);
        co_return;
    }

    co_await Init();
    co_await HomeSteps::Ask<IMainWorldManager>([](IMainWorldManager& m) { return m.Init(); });
    co_await HomeSteps::Ask<IHenseiManager>([](IHenseiManager& h) { return h.Init(); });
    co_await HomeSteps::Ask<IIAPController>([](IIAPController& c) { return c.Init(false); });
    HomeSteps::StopMusic(kTitleTrack);

    if (!IsSet("GachaTutorial1")) {
        HomeSteps::StartTutorial<ITutorialGacha>(kTutorialGacha, [](ITutorialGacha& t) { t.Phase1(); });
        OverlayOff();
        HomeSteps::StopMusic(kHomeTrack);
        SetPanel(false);
        lower.HandOn();
        co_return;
    }
    if (!IsSet("HenseiTutorial1")) {
        std::shared_ptr<TutorialGachaUnitIDGetRes> res;
        try {
            auto call = Service::TutorialGachaUnitIDGet();
            res = co_await call;
        } catch (const std::exception& e) {
            // The call frame has shown its dialog; the start ends here with the panel lowered.
            plat::log::Error("HomeManager: the tutorial unit could not be asked for" + HomeSteps::Why(e));
            co_return;
        }
        if (!res) co_return;
        UserManager::TutorialUnitID = res->UnitID;
        HomeSteps::StartTutorial<ITutorialHensei>(kTutorialHensei, [](ITutorialHensei& t) { t.Phase1(); });
        OverlayOff();
        HomeSteps::StopMusic(kHomeTrack);
        SetPanel(false);
        lower.HandOn();
        co_return;
    }
    co_await TutorialsAndRefresh();
    BadgeCheck();
    OverlayOff();
    HomeSteps::PlayMusic(kHomeTrack);
    SetPanel(false);
    lower.HandOn();
}

// The play-once story: "Prologue1" at 1 before the scenario, 200 after it. The answers are not looked at:
// the server keeps the flag.
plat::Task<> HomeManager::Prologue() {
    auto before = Service::OrFailed(Service::PlayerPropertyUp("Prologue1", 1));
    co_await before;
    SetPanel(true);
    UserManager::PropertyUp("Prologue1", 1);
    if (auto scenario = ScenarioManager::Instance()) {
        scenario->StartScenario("Prologue1");
        auto ended = scenario->CheckScenario();
        co_await ended;
    }
    SetPanel(false);
    auto after = Service::OrFailed(Service::PlayerPropertyUp("Prologue1", 200));
    co_await after;
    UserManager::PropertyUp("Prologue1", 200);
}

// Stage 1 in the battle scene; no client sets "Prologue02", so every opening comes here until the server
// does.
plat::Task<> HomeManager::PrologueBattle(bool fromOpening) {
    if (fromOpening) {
        OverlayOn();
        HomeSteps::StopMusic(1);
        HomeSteps::StopMusic(2);
    }
    auto call = Service::OrFailed(Service::MainQuestStart(kPrologueStage));
    const auto res = co_await call;
    if (!res || !Sortie::Begin(kPrologueStage, *res)) co_return;
    if (!plat::SceneManager::IsRegistered(kBattleScene)) {
        plat::log::Error(fmt::format("The scene \"{}\" is not registered", kBattleScene));
        co_return;
    }
    auto load = plat::SceneManager::LoadScene(kBattleScene);
    co_await load;
    auto director = FindBattleDirector();
    if (!director) co_return;
    try {
        auto initialize = director->Initialize();
        co_await initialize;
    } catch (const std::exception& e) {
        plat::log::Error("BattleManager failed" + HomeSteps::Why(e));
    }
}

// After the party tutorial: the inn pointer, the login bonus, the present tutorial and the daily refresh.
plat::Task<> HomeManager::TutorialsAndRefresh() {
    if (!IsSet("TutorialHensei1") && !IsSet("TutorialHouse1")) {
        HomeSteps::StartTutorial<ITutorialHensei>(kTutorialHensei, [](ITutorialHensei& t) { t.Phase14(); });
    }
    if (UserManager::IsFirstLogin) co_await LoginBonus();
    if (IsSet("TutorialHouse1") && !IsSet("TutorialPresent1")) {
        HomeSteps::StartTutorial<ITutorialPresent>(kTutorialPresent, [](ITutorialPresent& t) { t.Phase1(); });
    }
    auto refresh = HomeSteps::DailyQuestRefresh();
    co_await refresh;
}

// The host's login bonus runs by itself once placed; the flag goes once it is up, so later openings of
// this process do not show it again.
plat::Task<> HomeManager::LoginBonus() {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    try {
        auto load = loader->Load<plat::Template>(std::string(kLoginBonus));
        const auto prefab = co_await load;
        const auto parent = plat::GameObject::Find(kVelmoraPage);
        plat::Instantiate(*prefab, parent ? parent->GetTransform() : plat::Ref<plat::Transform>());
        UserManager::IsFirstLogin = false;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("HomeManager: the login bonus could not be placed{}", HomeSteps::Why(e)));
    }
}
