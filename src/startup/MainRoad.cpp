#include "startup/MainRoad.h"

#include <fmt/format.h>

#include <cstdio>

#include "data/master/MasterTables.h"
#include "data/player/UserManager.h"
#include "net/AccountService.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"
#include "shell/HomeReport.h"
#include "startup/PlayerSummary.h"
#include "startup/Title.h"

namespace {

bool reached = false;

// The consent popup's OK: the terms accepted on the server, then the title's flag.
class ConsentStandIn : public plat::Component {
  protected:
    void Start() override { Accept().Forget(); }

  private:
    plat::Task<> Accept() {
        auto call = Service::KiyakuUp(1);
        const auto res = co_await call;
        if (!res) {
            plat::log::Error("ConsentConfirmation: the consent was not stored");
            co_return;
        }
        UserManager::Kiyaku = 1;
        Title::IsKiyaku = true;
        plat::Destroy(GetGameObject());
    }
};

// The name popup's OK with the given name: the name, then the first-name mark, then the title's flag.
class NameStandIn : public plat::Component {
  public:
    std::string Name;

  protected:
    void Start() override { Send().Forget(); }

  private:
    plat::Task<> Send() {
        auto change = Service::PlayerNameChange(Name);
        const auto changed = co_await change;
        if (!changed) {
            plat::log::Error("PlayerNameChange: the name was not stored");
            co_return;
        }
        auto up = Service::PlayerNameUp();
        const auto marked = co_await up;
        if (!marked) {
            plat::log::Error("PlayerNameChange: the first name was not marked");
            co_return;
        }
        UserManager::IsName = true;
        Title::IsName = true;
        plat::Destroy(GetGameObject());
    }
};

// The end of the run: the loaded tables and the player summary.
void PrintSummaryAndQuit() {
    reached = true;
    int tables = 0;
    for (const auto& table : MasterTableInfos()) tables += table.IsLoaded() ? 1 : 0;
    std::fputs(fmt::format("Master     {} of {} tables loaded\n", tables, MasterTableInfos().size()).c_str(), stdout);
    std::fputs(PlayerSummary().c_str(), stdout);
    std::fflush(stdout);
    plat::Application::Quit();
}

// The home scene's place where no real one is registered.
class HomeStandIn : public plat::Component {
  protected:
    void Start() override { PrintSummaryAndQuit(); }
};

// Beside the real home scene: once its start has ended, what the player sees there, then the summary.
class HomeWatcher : public plat::Component {
  protected:
    void Start() override { Watch().Forget(); }

  private:
    plat::Task<> Watch() {
        while (!plat::FindObjectOfType<HomeManager>()) co_await plat::NextFrame();
        const auto report = co_await HomeReport::AfterStart();
        std::fputs(report.c_str(), stdout);
        PrintSummaryAndQuit();
    }
};

}  // namespace

void MainRoad::Register(std::string playerName) {
    reached = false;
    auto& content = plat::assets::Content::Instance();
    if (!plat::assets::Resources::Load<plat::Template>(Title::kConsentConfirmation)) {
        content.RegisterResource(std::string(Title::kConsentConfirmation),
                                 plat::Template{"ConsentConfirmation", [](plat::Ref<plat::GameObject> root) {
                                                    root->AddComponent<ConsentStandIn>();
                                                }});
    }
    content.RegisterTemplate(
        std::string(Title::kPlayerNameChange),
        plat::Template{"PlayerNameChange", [name = std::move(playerName)](plat::Ref<plat::GameObject> root) {
                           root->AddComponent<NameStandIn>()->Name = name;
                       }});
    if (!plat::SceneManager::IsRegistered("Home")) {
        plat::SceneManager::Register(
            "Home", [](plat::Scene) { plat::GameObject::Create("Home")->AddComponent<HomeStandIn>(); });
        return;
    }
    // The real home scene: the watcher waits among the kept objects until its start has ended.
    auto watcher = plat::GameObject::Create("HomeWatcher");
    plat::KeepAcrossSceneLoads(watcher);
    watcher->AddComponent<HomeWatcher>();
}

bool MainRoad::Reached() {
    return reached;
}
