#pragma once

#include <memory>

#include "platform/core/AnimationEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"

// Swaps a large picture and its name plate at the moment an animation event asks for it (the gacha
// result); the screen fills the two sprites before it plays the animation.
class AnimationSpriteChanger : public plat::Component {
  public:
    plat::Ref<plat::SpriteRenderer> sprite;
    plat::Ref<plat::SpriteRenderer> nameSprite;
    std::shared_ptr<plat::Sprite> animationSprites;
    std::shared_ptr<plat::Sprite> animationNameSprite;
    int animation_index = 0;

    void AnimationSpriteNext();

  protected:
    void OnAnimationEvent(const plat::AnimationEvent& e) override;
};
