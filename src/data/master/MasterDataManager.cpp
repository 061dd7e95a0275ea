#include "data/master/MasterDataManager.h"

#include <vector>

#include "data/master/MasterTables.h"
#include "platform/async/WhenAll.h"
#include "platform/core/GameObject.h"

plat::Task<> MasterDataManager::Initialize() {
    std::vector<plat::Task<>> loads;
    loads.reserve(MasterTableInfos().size());
    // Each load runs to its asset request before the next one starts.
    for (const MasterTableInfo& table : MasterTableInfos()) loads.push_back(table.Initialize());
    co_await plat::WhenAll(std::move(loads));
}

void MasterDataManager::Start() {
    plat::KeepAcrossSceneLoads(GetGameObject());
}
