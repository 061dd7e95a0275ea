/*
 * Declares a scroll view whose single position is shared by its setters, its scrollbars and its
 * change event. The axis switches, the velocity, the content and the viewport are stored for
 * callers to read; they do not affect how a position is set.
 */
#pragma once

#include "platform/base/Vector2.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class Transform;
class Scrollbar;

// A scrolling view. Positions are normalized, 0 at the bottom (left) and 1 at the top (right),
// and stay in [0, 1]; a linked scrollbar follows the view and moves it. No content is laid out.
class ScrollRect : public Component {
  public:
    Ref<Transform> Content() const { return content_; }
    void SetContent(Ref<Transform> content) { content_ = std::move(content); }
    Ref<Transform> Viewport() const { return viewport_; }
    void SetViewport(Ref<Transform> viewport) { viewport_ = std::move(viewport); }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }

    float VerticalNormalizedPosition() const { return position_.y; }
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const { return position_.x; }
    void SetHorizontalNormalizedPosition(float v);
    Vector2 NormalizedPosition() const { return position_; }
    void SetNormalizedPosition(Vector2 p);

    Ref<Scrollbar> VerticalScrollbar() const { return verticalBar_; }
    void SetVerticalScrollbar(Ref<Scrollbar> bar);
    Ref<Scrollbar> HorizontalScrollbar() const { return horizontalBar_; }
    void SetHorizontalScrollbar(Ref<Scrollbar> bar);

    Vector2 Velocity() const { return velocity_; }
    // Only records the value; the position does not move by it here.
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }

    UIEvent<Vector2>& ValueChanged() { return valueChanged_; }

  private:
    // Takes the slot and the id by reference so that one routine serves both axes. A null bar just
    // unlinks the old one.
    void Link(Ref<Scrollbar>& slot, Ref<Scrollbar> bar, HandlerId& id, bool vertical);
    void Move(Vector2 p);

    Ref<Transform> content_;
    Ref<Transform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    // Starts at the left and at the top, since 1 is the top.
    Vector2 position_{0, 1};
    Vector2 velocity_;
    Ref<Scrollbar> verticalBar_;
    Ref<Scrollbar> horizontalBar_;
    // Identifies this view's listener on the linked bar, needed to remove it when the bar is
    // replaced; 0 while no bar is linked.
    HandlerId verticalId_ = 0;
    HandlerId horizontalId_ = 0;
    UIEvent<Vector2> valueChanged_;
};

}  // namespace plat
