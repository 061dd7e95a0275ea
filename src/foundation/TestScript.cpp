/*
 * Connects two buttons to an animation sequence: one click plays "WaitAttack" and then its
 * follow-up, the other stops the animation.
 */
#include "foundation/TestScript.h"

#include <cmath>

#include "platform/anim/AnimationState.h"
#include "platform/async/Delay.h"

void TestScript::Start() {
    plat::Ref<TestScript> self(this);
    button->Clicked().AddListener([self] {
        if (self) self->Play().Forget();
    });
    Reset->Clicked().AddListener([self] {
        if (self) self->Stop();
    });
}

plat::Task<> TestScript::Play() {
    if (a != 0) co_return;
    plat::AnimationState* state = (*anim)["WaitAttack"];
    // Length is in seconds and Delay takes milliseconds, so 0.45 becomes 450; a missing state
    // gives a wait of 0.
    b = state ? state->Length() : 0;
    anim->Play("WaitAttack");
    co_await plat::Delay(static_cast<int>(std::lround(b * 1000)));
    a = 1;
    anim->Play("WaitAttack1");
    a = 0;
}

void TestScript::Stop() {
    anim->Stop();
}
