#pragma once

#include <memory>
#include <string>

#include "platform/base/Rect.h"
#include "platform/base/Vector2.h"
#include "platform/ui/Texture2D.h"

namespace plat {

// A rectangle of a texture, shown by images and sprite renderers. Shared by handle: an atlas
// hands out the same sprite to every caller.
class Sprite {
  public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

    // The rectangle of the texture in pixels, pivot normalized ({0.5, 0.5} is the centre).
    // A null texture gives a sprite with no texture and the rectangle as given.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    // A named sprite covering the whole of its own texture of that size (what atlases hold).
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    Rect GetRect() const { return rect_; }
    // Width and height in pixels.
    Vector2 PixelSize() const { return rect_.Size(); }
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The size in world units (pixels / pixels per unit), for sprite renderers.
    Vector2 WorldSize() const { return rect_.Size() / pixelsPerUnit_; }

  private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace plat
