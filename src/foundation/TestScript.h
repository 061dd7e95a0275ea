#pragma once

#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

// Plays an animation with a timed follow-up from a test scene's buttons.
class TestScript : public plat::Component {
  public:
    plat::Ref<plat::Animation> anim;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Button> Reset;
    // 1 while the follow-up plays.
    int a = 0;
    // The length of "WaitAttack", in seconds.
    float b = 0;

    // "WaitAttack", then after its length "WaitAttack1"; nothing while a is set.
    plat::Task<> Play();
    void Stop();

  protected:
    void Start() override;
};
