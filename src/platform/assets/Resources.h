#pragma once

#include <memory>
#include <string_view>

#include "platform/assets/AssetKind.h"
#include "platform/async/Task.h"

namespace plat::assets {

// Resources packaged with the client, by path ("Scene/Title/VersionAlertPopUp", "Prefab/…",
// "TempSkill/…", "Sound/BGM/…"): a namespace of their own, loaded synchronously. Every load of a
// path hands out the same object.
struct Resources {
    // Null when the path is absent, of another kind, or refused (logged as a warning).
    template <Asset T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadUntyped(path, AssetTraits<T>::kind));
    }

    // Drops the objects made from resource files that nothing holds any more; completes next frame.
    static Task<> UnloadUnusedAssets();

  private:
    static std::shared_ptr<void> LoadUntyped(std::string_view path, AssetKind kind);
};

}  // namespace plat::assets
