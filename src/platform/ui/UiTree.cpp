/*
 * Answers questions about an object's place in the tree by walking from it up to the root. One
 * function does the walk, and the others pass it a visitor that gathers a result and decides when
 * to stop.
 */
#include "platform/ui/UiTree.h"

#include "platform/ui/CanvasGroup.h"

namespace plat::ui {

void ForSelfAndAncestors(const GameObject& start, const std::function<bool(GameObject&)>& visit) {
    for (auto* g = const_cast<GameObject*>(&start); g; g = detail::ParentObject(*g))
        if (visit(*g)) return;
}

bool IsSelfOrDescendant(const GameObject& a, const GameObject& b) {
    bool found = false;
    // The single = is meant: it records the match and returns it, which ends the walk.
    ForSelfAndAncestors(a, [&](GameObject& g) { return found = (&g == &b); });
    return found;
}

GroupRules GroupsAbove(const GameObject& start) {
    GroupRules rules;
    ForSelfAndAncestors(start, [&](GameObject& g) {
        for (auto& group : g.GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            rules.interactable = rules.interactable && group->Interactable();
            rules.blocksRaycasts = rules.blocksRaycasts && group->BlocksRaycasts();
            // Checked after the group's own flags are applied, so it still counts while the groups
            // above it do not.
            if (group->IgnoreParentGroups()) return true;
        }
        return false;
    });
    return rules;
}

std::string PathOf(const GameObject& g) {
    std::string path;
    ForSelfAndAncestors(g, [&](GameObject& o) {
        // Names are put in front as the walk climbs: "Leaf", "Child/Leaf", "Root/Child/Leaf".
        path = path.empty() ? o.Name() : o.Name() + "/" + path;
        return false;
    });
    return path;
}

}  // namespace plat::ui
