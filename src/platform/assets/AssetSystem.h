#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/assets/AssetKind.h"
#include "platform/assets/Handle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace plat::assets {

// Asset delivery: loads by address, instances of addressed templates, and the remote catalog with
// its label downloads. Loads are always asynchronous (at least one frame), reference-counted per
// address and kind (at zero the asset unloads, and the next load makes a new object), and fail
// with AssetLoadError{address, reason}: "not found", "wrong kind", "injected failure", "invalid
// address: …" (also logged as a warning) or "download failed: …". Main thread only.
struct AssetSystem {
    template <Asset T>
    static Handle<T> Load(std::string_view address) {
        auto state = std::make_shared<detail::HandleState<T>>();
        StartLoad(state, address, AssetTraits<T>::kind);
        return Handle<T>(state);
    }

    // Loads the template and instantiates it under parent (the active scene's root without one),
    // in the parent's local space unless worldSpace. The instance is tracked: ReleaseInstance, or
    // its destruction, hands the template back.
    static Handle<GameObject> InstantiateAsync(std::string_view address, Ref<Transform> parent = {},
                                               bool worldSpace = false);

    // Each handle holds one reference until released; a second release is ignored with a warning.
    // A handle released before it completes still completes, holding nothing. Releasing the
    // handle of an instance releases the instance.
    template <class T>
    static void Release(const Handle<T>& handle) {
        if constexpr (std::is_same_v<T, GameObject>) {
            bool first = handle.State() && !handle.State()->released;
            ReleaseCore(handle.State());
            if (first && handle.Result()) ReleaseInstance(handle.Result());
        } else {
            ReleaseCore(handle.State());
        }
    }
    // Releases the oldest handle that holds this asset.
    template <Asset T>
    static void Release(const std::shared_ptr<T>& asset) {
        ReleaseObject(asset.get());
    }
    // Destroys an instance made by InstantiateAsync and hands its template back; false (and
    // nothing done) for any other object.
    static bool ReleaseInstance(Ref<GameObject> instance);

    // The delivery system's own set-up: fetches the remote catalog that loads resolve against, as the
    // first load would (once per process; later loads use it). Succeeds at once without a remote URL,
    // and also when the catalog cannot be had: loads then fall back as they would without it.
    static Handle<void> InitializeAsync();

    // The ids of the remote catalogs whose hash differs from the cached one (a missing cache
    // differs). Nothing to check without a remote URL.
    static Handle<std::vector<std::string>> CheckForCatalogUpdates();
    // Bytes to download for the bundles that carry one of the keys as a label or an address and
    // are not cached with the right SHA-256.
    static Handle<int64_t> GetDownloadSize(std::vector<std::string> keys);
    // Downloads those bundles; PercentComplete follows the bytes on the main thread. It ends
    // Succeeded at 1, or Failed with no part file left behind.
    static Handle<void> DownloadDependencies(std::string key, bool autoRelease = false);
    // <appdata>/asset-cache/catalogs/
    static std::filesystem::path CatalogCacheFolder();

  private:
    static void StartLoad(std::shared_ptr<detail::HandleCore> core, std::string_view address, AssetKind kind);
    static void ReleaseCore(std::shared_ptr<detail::HandleCore> core);
    static void ReleaseObject(const void* asset);
};

}  // namespace plat::assets
