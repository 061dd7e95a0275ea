/*
 * Builds sprites as a rectangle of a shared texture with a pivot and a pixel density. One factory
 * wraps part of a texture it is given and leaves the sprite unnamed; the other makes a texture of
 * the same name and covers it whole.
 */
#include "platform/ui/Sprite.h"

#include <cmath>

namespace plat {

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      // A zero or broken density would make every world size infinite.
      pixelsPerUnit_(std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    return std::make_shared<Sprite>("", std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height) {
    auto texture = Texture2D::Create(name, width, height);
    // Measured from the texture and not from the arguments, because the texture turns negative
    // sizes into 0.
    Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // At 100 pixels per unit, a sprite 128 pixels wide is 1.28 world units wide.
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, Vector2{0.5f, 0.5f}, 100);
}

}  // namespace plat
