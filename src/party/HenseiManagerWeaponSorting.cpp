/*
 * Puts the child objects in name order by the culture's comparison rules; equal names keep their
 * order, and both arguments are ignored.
 */
#include <algorithm>
#include <vector>

#include "party/HenseiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/format/CultureCompare.h"

void HenseiManager::WeaponSorting(int, bool) {
    const auto parent = GetTransform();
    std::vector<plat::Ref<plat::Transform>> children;
    for (int i = 0; i < parent->ChildCount(); ++i) children.push_back(parent->GetChild(i));
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return plat::format::CultureCompare(a->GetGameObject()->Name(), b->GetGameObject()->Name()) < 0;
    });
    // Works on the copied list, since each move renumbers the parent's children.
    for (const auto& child : children) child->SetAsLastSibling();
}
