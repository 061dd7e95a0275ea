/*
 * Makes object trees from templates. The Instantiate overloads all go through Build, which creates
 * the root, stores the template on it, runs the builder and places the root, all before EndBuild,
 * so Awake and OnEnable find the tree wired and in position. The stored template is what lets an
 * object be instantiated again later.
 */
#include "platform/core/Template.h"

#include <optional>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace plat {

using detail::World;

namespace {

struct Placement {
    Vector3 position;
    Quaternion rotation;
};

Ref<GameObject> Build(std::shared_ptr<const Template> tpl, std::string name, Ref<Transform> parent,
                      bool worldPositionStays, std::optional<Placement> placement) {
    auto& w = World::Get();
    w.BeginBuild();
    Ref<GameObject> root;
    try {
        root = GameObject::Create(std::move(name), parent);
        World::SetTemplate(*root, tpl);
        if (tpl->builder) tpl->builder(root);
    } catch (...) {
        // Closes the build with no roots before destroying the partial tree, then passes the error
        // on.
        w.EndBuild({});
        Destroy(root);
        throw;
    }
    auto t = root->GetTransform();
    if (placement) {
        t->SetPosition(placement->position);
        t->SetRotation(placement->rotation);
    } else if (worldPositionStays && parent) {
        // The values the builder set are meant in world space.
        t->SetWorldValues(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    }
    w.EndBuild({root.Lock()});
    return root;
}

}  // namespace

Ref<GameObject> Instantiate(const Template& t, Ref<Transform> parent, bool worldPositionStays) {
    // The template is copied, so later changes to the caller's one don't reach this object.
    return Build(std::make_shared<const Template>(t), t.name + "(Clone)", parent, worldPositionStays, std::nullopt);
}

Ref<GameObject> Instantiate(const Template& t, Vector3 position, Quaternion rotation, Ref<Transform> parent) {
    return Build(std::make_shared<const Template>(t), t.name + "(Clone)", parent, false, Placement{position, rotation});
}

Ref<GameObject> Instantiate(Ref<GameObject> original, Ref<Transform> parent, bool worldPositionStays) {
    if (!original) throw ArgumentError("The object to instantiate is null or destroyed");
    auto tpl = original->GetTemplate();
    if (!tpl) throw InvalidOperationError("'" + original->Name() + "' was not made from a template");
    // Runs the builder afresh, so changes made to the original since are not carried over.
    // Suffixes pile up: "Gem(Clone)" gives "Gem(Clone)(Clone)".
    return Build(tpl, original->Name() + "(Clone)", parent, worldPositionStays, std::nullopt);
}

}  // namespace plat
