#pragma once

namespace plat::auth {

// Apple's sign-in client. Apple sign-in runs through the authentication service's provider sign-in; this client
// only has its per-frame pump, which a screen calls while it holds one. Headless there is no system sheet whose
// callbacks it would deliver, so a pump changes nothing.
class AppleSignInClient {
  public:
    void Update() {}
};

}  // namespace plat::auth
