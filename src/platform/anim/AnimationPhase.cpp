/*
 * Fixes the step's order: Animation players advance first, Animators after them.
 */
#include "platform/anim/AnimationPhase.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace plat::anim {

void RunPhase() {
    Animation::RunPhase();
    Animator::RunPhase();
}

}  // namespace plat::anim
