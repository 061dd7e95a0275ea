/*
 * Holds the scroll position and keeps it in step with up to two scrollbars. The position setters
 * all end in Move, which clamps, updates the bars and then notifies; a bar's own change comes back
 * in through the same setters.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/RangeClamp.h"
#include "platform/ui/Scrollbar.h"

namespace plat {

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    Move({position_.x, v});
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    Move({v, position_.y});
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Move(p);
}

void ScrollRect::Move(Vector2 p) {
    Vector2 clamped{ui::ClampRange(p.x, 0, 1), ui::ClampRange(p.y, 0, 1)};
    // Compared after clamping, so pushing past an end already reached notifies nothing.
    if (clamped == position_) return;
    position_ = clamped;
    // The bars follow without echoing back into the view.
    if (horizontalBar_) horizontalBar_->SetValueWithoutNotify(position_.x);
    if (verticalBar_) verticalBar_->SetValueWithoutNotify(position_.y);
    valueChanged_.Invoke(position_);
}

void ScrollRect::SetVerticalScrollbar(Ref<Scrollbar> bar) {
    Link(verticalBar_, std::move(bar), verticalId_, true);
}

void ScrollRect::SetHorizontalScrollbar(Ref<Scrollbar> bar) {
    Link(horizontalBar_, std::move(bar), horizontalId_, false);
}

void ScrollRect::Link(Ref<Scrollbar>& slot, Ref<Scrollbar> bar, HandlerId& id, bool vertical) {
    // The old bar must be unhooked before the slot is overwritten, or it would go on moving this
    // view.
    if (slot) slot->ValueChanged().RemoveListener(id);
    slot = std::move(bar);
    id = 0;
    if (!slot) return;
    slot->SetValueWithoutNotify(vertical ? position_.y : position_.x);
    // The bar may outlive the view, so the listener holds a Ref and tests it on each call.
    Ref<ScrollRect> self(this);
    id = slot->ValueChanged().AddListener([self, vertical](float v) {
        if (!self) return;
        if (vertical)
            self->SetVerticalNormalizedPosition(v);
        else
            self->SetHorizontalNormalizedPosition(v);
    });
}

}  // namespace plat
