#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Camera.h"

// Fits an orthographic camera to the design's pixel size once, when the component is created: a
// wider screen gets a narrower centred viewport, a taller one a larger orthographic size.
class StableAspect : public plat::Component {
  public:
    plat::Ref<plat::Camera> cam;
    float width = 720;
    float height = 1440;
    float pixelPerUnit = 100;

  protected:
    void Awake() override;
};
