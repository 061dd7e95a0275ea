#pragma once

#include "platform/core/Component.h"

// The popup that tells the player the sign-in is no longer valid (the server rejected the auth token).
// Its one button is bound to Restart.
class AuthErrorPopup : public plat::Component {
  public:
    // Signs the user out of the authentication service, deletes the device save file with every saved key
    // (identity, auth token, stones, settings) and quits. The next start registers a new account unless the
    // player signs back in with a linked one.
    void Restart();
};
