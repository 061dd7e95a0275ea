/*
 * Answers queries on a scene handle by asking the World each time, keeping no scene pointer. A
 * handle the World can't find reads as invalid, with zero roots and an empty root list.
 */
#include "platform/core/Scene.h"

#include "platform/core/World.h"

namespace plat {

using detail::World;

bool Scene::IsValid() const {
    return World::Get().FindScene(handle_) != nullptr;
}

bool Scene::IsLoaded() const {
    return IsValid();
}

const std::string& Scene::Name() const {
    return World::Get().SceneName(handle_);
}

int Scene::RootCount() const {
    auto* s = World::Get().FindScene(handle_);
    return s ? static_cast<int>(s->roots.size()) : 0;
}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> out;
    if (auto* s = World::Get().FindScene(handle_))
        for (auto& r : s->roots) out.emplace_back(r);
    return out;
}

}  // namespace plat
