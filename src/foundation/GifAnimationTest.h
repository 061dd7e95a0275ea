#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/gif/GifPlayer.h"
#include "platform/ui/Button.h"

// Plays and pauses an animated GIF from a test scene's two buttons.
class GifAnimationTest : public plat::Component {
  public:
    plat::Ref<plat::GifPlayer> GifPlayer;
    plat::Ref<plat::Button> PlayButton;
    plat::Ref<plat::Button> PauseButton;
    plat::Ref<plat::Transform> TargetEnemy;

    void OnGifLoaded();
    void OnGifLoadError();
    void Play();
    void Pause();

  protected:
    void Start() override;
};
