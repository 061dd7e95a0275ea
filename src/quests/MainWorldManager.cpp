/*
 * Sets up the area buttons of the world map from the player's world records and registers the
 * manager for the shell. Init starts the buttons in record order and then waits for them all.
 */
#include "quests/MainWorldManager.h"

#include <fmt/format.h>

#include "data/player/MainWorldData.h"
#include "data/player/UserManager.h"
#include "platform/log/Log.h"
#include "quests/MainQuestList.h"
#include "shell/Neighbour.h"

void MainWorldManager::Awake() {
    SingletonManager::Awake();
    Neighbour<IMainWorldManager>::Register(plat::Ref<MainWorldManager>(this));
}

void MainWorldManager::OnDestroy() {
    Neighbour<IMainWorldManager>::Unregister(this);
}

plat::Task<> MainWorldManager::Init() {
    std::vector<plat::Task<>> inits;
    const auto& worlds = UserManager::MainWorld;
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const auto& record = worlds[i];
        // Skipped records still use up their position: if record 1 has no area, record 2 still
        // goes to button 2.
        if (!record || record->AreaID <= 0) continue;
        if (i >= World1.size() || !World1[i]) {
            plat::log::Error(fmt::format("MainWorldManager: no area button for world record {} (world {} area {})", i,
                                         record->WorldID, record->AreaID));
            continue;
        }
        inits.push_back(World1[i]->Init(record->WorldID, record->AreaID));
    }
    for (auto& init : inits) co_await init;
}
