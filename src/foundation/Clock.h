#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextMesh.h"

namespace Util {

// The header clock: the device's local time, hours and minutes, refreshed every frame.
class Clock : public plat::Component {
  public:
    plat::Ref<plat::TextMesh> ClockText;

  protected:
    void Start() override;
};

}  // namespace Util
