#pragma once

#include <functional>
#include <string>

#include "platform/core/GameObject.h"

namespace plat::ui {

// Calls visit for the object and each ancestor, nearest first; visit returns true to stop.
void ForSelfAndAncestors(const GameObject& start, const std::function<bool(GameObject&)>& visit);

// The nearest component of type T on the object or above it that is enabled (active or not).
template <class T>
Ref<T> NearestEnabled(const GameObject& start) {
    Ref<T> found;
    ForSelfAndAncestors(start, [&](GameObject& g) {
        for (auto& c : g.GetComponents<T>())
            if (c->Enabled()) {
                found = c;
                return true;
            }
        return false;
    });
    return found;
}

// True when a is b or lies below it.
bool IsSelfOrDescendant(const GameObject& a, const GameObject& b);

// What the enabled canvas groups on the object and above it allow, up to and including the
// first that ignores its parents.
struct GroupRules {
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupRules GroupsAbove(const GameObject& start);

// "Root/Child/Leaf".
std::string PathOf(const GameObject& g);

}  // namespace plat::ui
