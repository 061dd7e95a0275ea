/*
 * Keeps the state of a sprite placed in world space: what to show, its colour, its sorting and its
 * flips. The setters only store their values, without checks or notifications, so a change is seen
 * at the next read.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/base/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace plat {

// A sprite drawn in world space (backdrops, battle models' parts).
class SpriteRenderer : public Component {
  public:
    // The reference follows later SetSprite calls; copy the handle to hold on to the present
    // sprite.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    // Shares the sprite with its other holders, so renaming it elsewhere shows here too. Null
    // leaves the renderer without a sprite.
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }

  private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace plat
