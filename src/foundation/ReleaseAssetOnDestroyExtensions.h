#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/Handle.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Hands load handles back when its object is destroyed; added by ReleaseAssetOnDestroy.
class ReleaseAssetOnDestroyTrigger : public plat::Component {
  public:
    void Add(std::function<void()> release) { releases_.push_back(std::move(release)); }

  protected:
    void OnDestroy() override;

  private:
    std::vector<std::function<void()>> releases_;
};

class ReleaseAssetOnDestroyExtensions {
  public:
    // Ties the handle to the component: when the component's object is destroyed, the handle is
    // released. Returns the same handle.
    template <class T>
    static plat::assets::Handle<T> ReleaseAssetOnDestroy(plat::assets::Handle<T> handle,
                                                         plat::Ref<plat::Component> component) {
        auto object = component->GetGameObject();
        auto trigger = object->GetComponent<ReleaseAssetOnDestroyTrigger>();
        if (!trigger) trigger = object->AddComponent<ReleaseAssetOnDestroyTrigger>();
        trigger->Add([handle] { plat::assets::AssetSystem::Release(handle); });
        return handle;
    }
};
