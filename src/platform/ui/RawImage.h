#pragma once

#include <memory>

#include "platform/base/Rect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Texture.h"

namespace plat {

// Shows a whole texture: a Texture2D (a downloaded picture) or a RenderTexture (a video).
class RawImage : public Graphic {
  public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace plat
