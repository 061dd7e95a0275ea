#pragma once

#include <memory>
#include <string>

#include "foundation/AssetLoader.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "shell/HomeManager.h"

// The gacha's popups and presentation open from their templates under the home page root.
namespace gacha {

inline plat::Ref<plat::Transform> PageRoot() {
    auto page = plat::GameObject::Find(HomeManager::kVelmoraPage);
    return page ? page->GetTransform() : plat::Ref<plat::Transform>();
}

// Loads the template, places a copy under parent and hands back its component T (absent when the copy has
// none), with the loaded template for the caller to release.
template <class T>
plat::Task<plat::Ref<T>> Place(std::string address, plat::Ref<plat::Transform> parent,
                               std::shared_ptr<plat::Template>& prefab) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return plat::Ref<T>();
    auto load = loader->Load<plat::Template>(std::move(address));
    prefab = co_await load;
    auto object = plat::Instantiate(*prefab, parent);
    co_return object->template GetComponent<T>();
}

inline void Release(const std::shared_ptr<plat::Template>& prefab) {
    if (!prefab) return;
    if (auto loader = AssetLoader::Instance()) loader->Release(prefab);
}

inline void SetPanel(bool raised) {
    if (auto home = HomeManager::Instance()) home->SetPanel(raised);
}

}  // namespace gacha
