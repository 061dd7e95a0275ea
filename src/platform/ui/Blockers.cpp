/*
 * Decides whether an image drawn over a click target would take the click. FindBlocker walks the
 * active objects once, gives each a draw key and keeps the front-most blocking image, which it
 * compares with the target's key only after the walk.
 */
#include "platform/ui/Blockers.h"

#include <cstdint>
#include <utility>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTree.h"

namespace plat::ui {
namespace {

// Sorting order decides first and the walk index breaks ties, so (1, 0) is in front of (0, 9).
struct DrawKey {
    int sorting = 0;
    int64_t index = 0;
    bool operator<(const DrawKey& o) const { return std::pair(sorting, index) < std::pair(o.sorting, o.index); }
};

bool IsBlocker(const Image& image) {
    if (!image.Enabled() || !image.RaycastTarget() || !image.BlocksScreen()) return false;
    auto g = image.GetGameObject();
    return g && GroupsAbove(*g).blocksRaycasts;
}

}  // namespace

int SortingOrderOf(const GameObject& g) {
    Ref<Canvas> sorting;
    ForSelfAndAncestors(g, [&](GameObject& o) {
        // A nested canvas that doesn't override sorting is passed over and the climb goes on.
        for (auto& c : o.GetComponents<Canvas>())
            if (c->Enabled() && (c->OverrideSorting() || c->IsRootCanvas())) {
                sorting = c;
                return true;
            }
        return false;
    });
    return sorting ? sorting->SortingOrder() : 0;
}

Ref<Image> FindBlocker(const GameObject& target, const GameObject& receiver) {
    // A target the walk never meets keeps index -1, behind everything of the same sorting order.
    DrawKey targetKey{SortingOrderOf(target), -1};
    Ref<Image> front;
    DrawKey frontKey;
    int64_t index = 0;
    detail::VisitActiveObjects([&](GameObject& g) {
        int64_t here = index++;
        if (&g == &target) targetKey.index = here;
        for (auto& image : g.GetComponents<Image>()) {
            if (!IsBlocker(*image)) continue;
            if (IsSelfOrDescendant(target, g) || IsSelfOrDescendant(g, receiver)) continue;
            DrawKey key{SortingOrderOf(g), here};
            // The strict comparison keeps the first of several blocking images on one object.
            if (!front || frontKey < key) {
                front = image;
                frontKey = key;
            }
        }
        return false;
    });
    return front && targetKey < frontKey ? front : Ref<Image>();
}

}  // namespace plat::ui
