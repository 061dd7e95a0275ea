#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"

// Gives a skill canvas the scene's main camera when it starts.
class SkillCanvasAutoSetting : public plat::Component {
  public:
    plat::Ref<plat::Canvas> canvas;

  protected:
    void Start() override;
};
