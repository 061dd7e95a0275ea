#pragma once

#include <functional>
#include <string>

#include "platform/base/Quaternion.h"
#include "platform/base/Vector3.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace plat {

class Transform;

// A named builder of an object tree. The builder receives the new root, adds children in the
// index order the game relies on, adds components and wires their fields; Awake and OnEnable
// run after it, over the whole tree.
struct Template {
    std::string name;
    std::function<void(Ref<GameObject> root)> builder;
};

// A root "<name>(Clone)" in the parent's local space.
Ref<GameObject> Instantiate(const Template& t, Ref<Transform> parent = {}, bool worldPositionStays = false);
Ref<GameObject> Instantiate(const Template& t, Vector3 position, Quaternion rotation, Ref<Transform> parent = {});
// Re-runs the template the object was made from; an object with none throws InvalidOperationError.
Ref<GameObject> Instantiate(Ref<GameObject> original, Ref<Transform> parent = {}, bool worldPositionStays = false);

}  // namespace plat
