/*
 * Works out which canvas a nested canvas follows for its sorting.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/UiTree.h"

namespace plat {
namespace {

// The search starts at the parent object, so a canvas can't find itself.
Ref<Canvas> ParentCanvas(const Canvas& c) {
    auto g = c.GetGameObject();
    if (!g) return {};
    auto* parent = detail::ParentObject(*g);
    return parent ? ui::NearestEnabled<Canvas>(*parent) : Ref<Canvas>();
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    return !ParentCanvas(*this);
}

// Climbs until a canvas overrides or has no parent: under a root of order 3, a plain nested canvas
// set to 7 gives 3.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting_) return sortingOrder_;
    auto parent = ParentCanvas(*this);
    return parent ? parent->EffectiveSortingOrder() : sortingOrder_;
}

}  // namespace plat
