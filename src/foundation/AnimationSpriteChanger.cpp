/*
 * Compares each animation event's name with the one it knows and then puts both prepared sprites
 * on their renderers; other names are ignored.
 */
#include "foundation/AnimationSpriteChanger.h"

#include "platform/log/Log.h"

void AnimationSpriteChanger::AnimationSpriteNext() {
    plat::log::Info("Call");
    sprite->SetSprite(animationSprites);
    nameSprite->SetSprite(animationNameSprite);
}

void AnimationSpriteChanger::OnAnimationEvent(const plat::AnimationEvent& e) {
    if (e.FunctionName == "AnimationSpriteNext") AnimationSpriteNext();
}
