#pragma once

#include "platform/core/AnimationEvent.h"
#include "platform/core/Component.h"

// The sound hooks that the animation events of unit and monster models call by name.
class CharacterAnimSound : public plat::Component {
  public:
    void Dummy() {}
    void UnitEventSoundPlay();
    void TrainerEventSoundPlay();
    void TrainerEventSoundPlay1();
    void TrainerEventSoundPlay2();
    void TrainerEventSoundPlay_Wait1();
    void TrainerEventSoundPlay_Wait2();

  protected:
    void OnAnimationEvent(const plat::AnimationEvent& e) override;
};
