#include "startup/MainRoad.h"

#include <fmt/format.h>

#include <cstdio>

#include "data/master/MasterTables.h"
#include "platform/async/Delay.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Application.h"
#include "shell/HomeManager.h"
#include "shell/HomeReport.h"
#include "startup/PlayerSummary.h"
#include "startup/RoadTrace.h"

namespace {

bool reached = false;
bool untilScriptQuits = false;
bool summaryPrinted = false;

// The end of the home road. A script that goes on at home ends the run with its own quit entry, and the
// summary comes at the end of the run.
void ReachedHome() {
    reached = true;
    if (!untilScriptQuits) {
        MainRoad::PrintSummary();
        plat::Application::Quit();
    }
}

// The home scene's place where no real one is registered: nothing to walk there, so the run ends.
class HomeStandIn : public plat::Component {
  protected:
    void Start() override {
        untilScriptQuits = false;
        ReachedHome();
    }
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
        ReachedHome();
    }
};

}  // namespace

void MainRoad::Register(bool untilQuitEntry) {
    reached = false;
    summaryPrinted = false;
    untilScriptQuits = untilQuitEntry;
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

void MainRoad::PrintSummary() {
    if (!reached || summaryPrinted) return;
    summaryPrinted = true;
    int tables = 0;
    for (const auto& table : MasterTableInfos()) tables += table.IsLoaded() ? 1 : 0;
    std::fputs(fmt::format("Master     {} of {} tables loaded\n", tables, MasterTableInfos().size()).c_str(), stdout);
    RoadTrace::Summary(PlayerSummary());
}

bool MainRoad::Reached() {
    return reached;
}
