#pragma once

#include <string_view>

#include "foundation/SingletonManager.h"
#include "platform/anim/Animation.h"
#include "platform/base/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/ui/SpriteRenderer.h"

// The overlay that covers the screen while the client waits, shown and hidden from anywhere. Its
// second form adds the message that the player must sign in again.
class Loading : public SingletonManager<Loading> {
  public:
    plat::Ref<plat::Animation> animation;
    plat::Ref<plat::SpriteRenderer> back;
    plat::Ref<plat::GameObject> AuthError;

    // Half size over a web view (the backdrop keeps its state), else full size with the backdrop.
    void On(bool isWebView);
    // Full size with the backdrop and the sign-in-again message, which stay up over every later
    // On and Off until the game starts over from the title.
    void OnAuth();
    void Off();

    bool IsAuth() const { return isAuth_; }

    // "Loading": the overlay (its animation on the root), then its children "Back" (the backdrop)
    // and "AuthError" (inactive; the token-rejected popup goes under it).
    static plat::Template Prefab();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Show(float scale, bool withBackdrop);
    void OnSceneLoaded(plat::Scene scene, plat::LoadSceneMode mode);

    bool isAuth_ = false;
    plat::HandlerId sceneLoaded_ = 0;
};
