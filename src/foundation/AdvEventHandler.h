#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/novel/NovelEngine.h"

// Plays a click on the visual-novel engine's input, through the engine's own sound player.
class AdvEventHandler : public plat::Component {
  public:
    std::shared_ptr<plat::AudioClip> TapSE;
    plat::Ref<plat::NovelEngine> engine;

    // Bound to the engine's input event: an overlapping, non-looping effect.
    void OnTrigInput();
};
