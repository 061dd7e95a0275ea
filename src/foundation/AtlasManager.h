#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"

class AssetLoader;

// Every sprite atlas asked for once, by name, kept for the life of the process; single sprites are
// served from the cache without loading.
class AtlasManager {
  public:
    // The sprite spriteName of atlas atlasName, or null when the atlas has no such sprite. An atlas
    // that fails to load fails the caller (with the loader's log line) and is not cached.
    static plat::Task<std::shared_ptr<plat::Sprite>> Get(std::string atlasName, std::string spriteName);
    // Shows that sprite on image (when the image is still there), as soon as its atlas is at hand:
    // at once when it is cached.
    static plat::Task<> SetSprite(plat::Ref<plat::Image> image, std::string_view atlasName,
                                  std::string_view spriteName);
    // Hands the cached atlas back; a name that is not cached throws ArgumentError.
    static void Release(const std::string& name);
    static void ReleaseAll();

  private:
    // The loader lives as long as the process; atlases cached through a loader that is gone
    // belong to an engine that has stopped (tests run one per case) and are forgotten unreleased.
    static void ForgetStale();
    static const plat::SpriteAtlas* Cached(std::string_view atlasName);
    static plat::Task<std::shared_ptr<plat::Sprite>> Load(std::string atlasName, std::string spriteName);
    static plat::Task<> LoadAndSet(plat::Ref<plat::Image> image, std::string atlasName, std::string spriteName);

    using Atlases = std::map<std::string, std::shared_ptr<plat::SpriteAtlas>, std::less<>>;
    static inline Atlases dic;
    static inline Atlases::iterator last_ = dic.end();
    static inline plat::Ref<AssetLoader> loader_;
};
