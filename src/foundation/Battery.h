#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace Util {

// The header's battery indicator. It shows whatever its image was set up with; the three sprites
// are there for the scene and no operation reads them.
class Battery : public plat::Component {
  public:
    plat::Ref<plat::Image> BatteruImage;
    std::shared_ptr<plat::Sprite> Full;
    std::shared_ptr<plat::Sprite> Mid;
    std::shared_ptr<plat::Sprite> Low;
};

}  // namespace Util
