#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace plat {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    // May be null (an image with no sprite shows its plain colour).
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sizes the rectangle to the sprite's pixel size; nothing without a sprite.
    void SetNativeSize();

    // A blocker: while active, enabled and a raycast target, it takes the clicks meant for
    // everything drawn behind it.
    bool BlocksScreen() const { return blocksScreen_; }
    void SetBlocksScreen(bool on) { blocksScreen_ = on; }

  private:
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    bool blocksScreen_ = false;
};

}  // namespace plat
