/*
 * Loads are awaited through the shared loader instance, while releases go straight to the asset
 * system.
 */
#include "data/master/MasterAsset.h"

#include "foundation/AssetLoader.h"

plat::Task<std::shared_ptr<plat::TextAsset>> LoadMasterAsset(std::string assetName) {
    co_return co_await AssetLoader::Instance()->Load<plat::TextAsset>(std::move(assetName));
}

void ReleaseMasterAsset(const std::shared_ptr<plat::TextAsset>& asset) {
    plat::assets::AssetSystem::Release(asset);
}
