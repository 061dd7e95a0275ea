/*
 * Reduces the asset system's outcomes to a live clone or a plain error, and keeps the loader's
 * object across scene loads.
 */
#include "foundation/AssetLoader.h"

using plat::assets::AssetSystem;

plat::Task<plat::Ref<plat::GameObject>> AssetLoader::LoadInstantiate(std::string asset, plat::Ref<plat::Transform> t) {
    bool failed = false;
    plat::Ref<plat::GameObject> clone;
    try {
        auto handle = AssetSystem::InstantiateAsync(asset, t, false);
        clone = co_await handle;
        // A handle can finish without throwing and still report failure or give no clone, so these
        // cases join the caught ones at the single throw below.
        failed = handle.GetStatus() != plat::assets::Status::Succeeded || !clone;
    } catch (...) {
        failed = true;
    }
    if (failed) throw plat::Error("");
    co_return clone;
}

void AssetLoader::ReleaseInstance(plat::Ref<plat::GameObject> go) {
    AssetSystem::ReleaseInstance(go);
}

void AssetLoader::Initialize() {
    AssetSystem::InitializeAsync();
}

void AssetLoader::Start() {
    plat::KeepAcrossSceneLoads(GetGameObject());
}
