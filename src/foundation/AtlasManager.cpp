#include "foundation/AtlasManager.h"

#include "foundation/AssetLoader.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"

using plat::SpriteAtlas;

// The battle's ticks set icons many times a second: a cached atlas answers without a coroutine.
const SpriteAtlas* AtlasManager::Cached(std::string_view atlasName) {
    ForgetStale();
    // Icons of one atlas come in runs: the last one found answers first.
    if (last_ != dic.end() && last_->first == atlasName) return last_->second.get();
    auto it = dic.find(atlasName);
    if (it == dic.end()) return nullptr;
    last_ = it;
    return it->second.get();
}

plat::Task<std::shared_ptr<plat::Sprite>> AtlasManager::Get(std::string atlasName, std::string spriteName) {
    if (const auto* atlas = Cached(atlasName)) return plat::FromResult(atlas->GetSprite(spriteName));
    return Load(std::move(atlasName), std::move(spriteName));
}

plat::Task<> AtlasManager::SetSprite(plat::Ref<plat::Image> image, std::string_view atlasName,
                                     std::string_view spriteName) {
    if (const auto* atlas = Cached(atlasName)) {
        auto sprite = atlas->GetSprite(spriteName);
        if (image) image->SetSprite(std::move(sprite));
        return {};
    }
    return LoadAndSet(std::move(image), std::string(atlasName), std::string(spriteName));
}

plat::Task<> AtlasManager::LoadAndSet(plat::Ref<plat::Image> image, std::string atlasName, std::string spriteName) {
    auto sprite = co_await Load(std::move(atlasName), std::move(spriteName));
    if (image) image->SetSprite(sprite);
}

plat::Task<std::shared_ptr<plat::Sprite>> AtlasManager::Load(std::string atlasName, std::string spriteName) {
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
    last_ = dic.end();
    dic.erase(it);
}

void AtlasManager::ReleaseAll() {
    ForgetStale();
    for (auto& [name, atlas] : dic) plat::assets::AssetSystem::Release(atlas);
    last_ = dic.end();
    dic.clear();
}

void AtlasManager::ForgetStale() {
    if (loader_) return;
    last_ = dic.end();
    dic.clear();
}
