/*
 * Drives one area button of the world map. Init looks up the area's master row and the player's
 * record and sets the lit or dark look from the record. A tap goes through TappedHandle, which
 * lets only open areas on to Open; that waits for the scenario gate and then has the world
 * manager's quest list load the area.
 */
#include "quests/WorldData.h"

#include <fmt/format.h>

#include <exception>

#include "data/player/MainQuestData.h"
#include "data/player/UserManager.h"
#include "platform/log/Log.h"
#include "quests/MainQuestList.h"
#include "quests/MainWorldManager.h"
#include "quests/QuestGate.h"

int WorldData::BossStage(int worldID, int areaID) {
    // Indexed by area minus 2, so area 2 gives stage 15 and area 7 gives stage 104; the range
    // check below keeps the index within 0 to 5.
    static constexpr int kStages[] = {15, 23, 37, 58, 79, 104};
    if (worldID != 1 || areaID < 2 || areaID > 7) return 0;
    return kStages[areaID - 2];
}

plat::Task<> WorldData::Init(int worldID, int areaID) {
    WorldID = worldID;
    AreaID = areaID;
    worldData = {};
    if (auto table = ClientMainWorldData::Instance()) worldData = table->Find(worldID, areaID);
    mainWorldData = UserManager::MainWorldFind(worldID, areaID);
    const bool open = mainWorldData->IsOpen;
    if (OnObj) OnObj->SetActive(open);
    if (OffObj) OffObj->SetActive(!open);
    if (open) {
        // The boss sprite changes only in an open area whose boss stage already has a quest
        // record.
        if (const int stage = BossStage(worldID, areaID); stage > 0 && UserManager::MainQuestFind(stage)) {
            if (BossSilhouette) BossSilhouette->SetSprite(BossActive);
        }
    }
    if (Tap) Tap->Tapped().Add(plat::Ref<WorldData>(this), &WorldData::TappedHandle);
    co_return;
}

void WorldData::TappedHandle(plat::Ref<plat::TapGesture>, const plat::GestureArgs&) {
    if (!mainWorldData || !mainWorldData->IsOpen) return;
    Open().Forget();
}

plat::Task<> WorldData::Open() {
    if (!worldData) {
        plat::log::Error(fmt::format("WorldData: no world row for world {} area {}", WorldID, AreaID));
        co_return;
    }
    const std::string scenario = worldData->StartScenarioProperty;
    // Copied because the button may be gone by the time the gate lets the player through.
    const int worldID = WorldID, areaID = AreaID;
    auto gate = QuestGate::Pass(scenario, true);
    co_await gate;
    auto manager = MainWorldManager::Instance();
    if (!manager || !manager->MainQuestList) co_return;
    // The tap handler does not wait for this task, so a failure is logged here.
    try {
        auto list = manager->MainQuestList->Init(worldID, areaID);
        co_await list;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("WorldData: the quest list of area {} did not open: {}", areaID, e.what()));
        co_return;
    }
    plat::log::Info("Open");
}
