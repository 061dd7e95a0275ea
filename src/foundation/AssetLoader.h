#pragma once

#include <memory>
#include <string>

#include "foundation/SingletonManager.h"
#include "platform/assets/AssetSystem.h"
#include "platform/async/Task.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

// The one way the client loads addressed content, clones addressed templates and hands both back.
// It lives for the whole process.
class AssetLoader : public SingletonManager<AssetLoader> {
  public:
    // The caller owns one reference to the asset and hands it back with Release. A failed load
    // logs its address and fails the caller with a plain error.
    template <plat::assets::Asset T>
    plat::Task<std::shared_ptr<T>> Load(std::string asset) {
        bool failed = false;
        std::shared_ptr<T> loaded;
        try {
            auto handle = plat::assets::AssetSystem::Load<T>(asset);
            loaded = co_await handle;
            failed = handle.GetStatus() != plat::assets::Status::Succeeded || !loaded;
        } catch (...) {
            failed = true;
        }
        if (failed) {
            plat::log::Error("AssetBundle Load Error. AssetName : " + asset);
            throw plat::Error("");
        }
        co_return loaded;
    }

    // A clone of the addressed template under t (at the active scene's root without one), in t's
    // local space, tracked for ReleaseInstance. A failure fails the caller without a log line.
    plat::Task<plat::Ref<plat::GameObject>> LoadInstantiate(std::string asset, plat::Ref<plat::Transform> t = {});

    // As LoadInstantiate, then the clone's component T (empty when it has none).
    template <class T>
    plat::Task<plat::Ref<T>> LoadInstantiate(std::string asset, plat::Ref<plat::Transform> t = {}) {
        plat::Ref<plat::GameObject> clone = co_await LoadInstantiate(std::move(asset), std::move(t));
        co_return clone->GetComponent<T>();
    }

    template <plat::assets::Asset T>
    void Release(const std::shared_ptr<T>& go) {
        plat::assets::AssetSystem::Release(go);
    }

    // Destroys a clone made by LoadInstantiate and hands its template back.
    void ReleaseInstance(plat::Ref<plat::GameObject> go);

    // Starts the delivery system's own set-up (the remote catalog) without waiting for it.
    void Initialize();

  protected:
    void Start() override;
};
