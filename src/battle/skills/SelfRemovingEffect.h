#pragma once

#include "platform/core/Component.h"

// Removes its object once the particle effect on it has played out, so an effect nobody cleans up does not
// stay in the scene.
class SelfRemovingEffect : public plat::Component {
  protected:
    void Update() override;

  private:
    bool seenPlaying_ = false;
};
