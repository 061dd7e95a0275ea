/*
 * Remembers across updates that the particles were seen playing, so an effect that has not started
 * yet is kept.
 */
#include "battle/skills/SelfRemovingEffect.h"

#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"

void SelfRemovingEffect::Update() {
    auto fx = GetGameObject()->GetComponent<plat::ParticleSystem>();
    if (!fx) return;
    if (fx->IsPlaying()) {
        seenPlaying_ = true;
        return;
    }
    if (seenPlaying_) plat::Destroy(GetGameObject());
}
