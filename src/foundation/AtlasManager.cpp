#include "foundation/AtlasManager.h"

#include "foundation/AssetLoader.h"
#include "platform/base/Error.h"

using plat::SpriteAtlas;

plat::Task<std::shared_ptr<plat::Sprite>> AtlasManager::Get(std::string atlasName, std::string spriteName) {
    ForgetStale();
    if (auto it = dic.find(atlasName); it != dic.end()) co_return it->second->GetSprite(spriteName);
    plat::Ref<AssetLoader> loader = AssetLoader::Instance();
    std::shared_ptr<SpriteAtlas> atlas = co_await loader->Load<SpriteAtlas>(atlasName);
    ForgetStale();
    // Two overlapping requests both load; the cache keeps the first, and the later atlas serves
    // only its own request.
    if (!dic.contains(atlasName)) {
        dic.emplace(atlasName, atlas);
        loader_ = loader;
    }
    co_return atlas->GetSprite(spriteName);
}

void AtlasManager::Release(const std::string& name) {
    ForgetStale();
    auto it = dic.find(name);
    if (it == dic.end()) throw plat::ArgumentError("The atlas " + name + " is not cached");
    plat::assets::AssetSystem::Release(it->second);
    dic.erase(it);
}

void AtlasManager::ReleaseAll() {
    ForgetStale();
    for (auto& [name, atlas] : dic) plat::assets::AssetSystem::Release(atlas);
    dic.clear();
}

void AtlasManager::ForgetStale() {
    if (!loader_) dic.clear();
}
