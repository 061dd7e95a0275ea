#include "startup/MainRoad.h"

#include <fmt/format.h>

#include <cstdio>

#include "data/master/MasterTables.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Application.h"
#include "startup/PlayerSummary.h"

namespace {

bool reached = false;

// The home scene's place: the player summary and the loaded tables, then the end of the run.
class HomeStandIn : public plat::Component {
  protected:
    void Start() override {
        reached = true;
        int tables = 0;
        for (const auto& table : MasterTableInfos()) tables += table.IsLoaded() ? 1 : 0;
        std::fputs(fmt::format("Master     {} of {} tables loaded\n", tables, MasterTableInfos().size()).c_str(),
                   stdout);
        std::fputs(PlayerSummary().c_str(), stdout);
        std::fflush(stdout);
        plat::Application::Quit();
    }
};

}  // namespace

void MainRoad::Register() {
    if (!plat::SceneManager::IsRegistered("Home")) {
        plat::SceneManager::Register(
            "Home", [](plat::Scene) { plat::GameObject::Create("Home")->AddComponent<HomeStandIn>(); });
    }
}

bool MainRoad::Reached() {
    return reached;
}
