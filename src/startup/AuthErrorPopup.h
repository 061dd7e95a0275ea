#pragma once

#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"

// The popup that tells the player the sign-in is no longer valid (the server rejected the auth token).
// Its one button is bound to Restart.
class AuthErrorPopup : public PopupBase {
  public:
    static constexpr std::string_view kResourcePath = "Prefab/AuthPopup_Error";

    // The base initialisation with the parent, then the opening.
    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    // Signs the user out of the authentication service, deletes the device save file with every saved key
    // (identity, auth token, stones, settings) and quits. The next start registers a new account unless the
    // player signs back in with a linked one.
    void Restart();

    // "AuthPopup_Error": the popup frame with its message and the "RestartButton".
    static plat::Template Prefab();
    // Makes the template a resource under kResourcePath.
    static void Register();
};
