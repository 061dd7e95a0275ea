#pragma once

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"

// The older account popup with one Google sign-in button. No template carries it: the account entry
// opens googleSignIn's templates.
class SNSPopup : public PopupBase {
  public:
    // Signs the current account in again with its own refreshed ID token; the outcome is only logged.
    void GoogleSignin();
    void Close();

  protected:
    void Start() override;

  private:
    static plat::Task<> SignInAgain();
};
