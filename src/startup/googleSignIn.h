#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/auth/AppleSignInClient.h"
#include "platform/auth/AuthService.h"
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"

// The account popup. At home ("SNSPopup") it links a Google, Twitter or Apple sign-in to the anonymous
// account; on the title ("SNSPopup_Load") it takes over the game account behind a linked sign-in and
// writes its keys to the device. Sign-in outcomes only set flags; the per-frame update turns one flag a
// frame into its result popup. The roads hold the popup through a weak handle: an outcome that arrives
// after the popup has gone sets nothing.
class googleSignIn : public PopupBase {
  public:
    static constexpr std::string_view kTemplate = "SNSPopup";
    static constexpr std::string_view kLoadTemplate = "SNSPopup_Load";
    static constexpr std::string_view kCancel = "SNSPopup_Cancel";
    static constexpr std::string_view kException = "SNSPopup_Exception";
    static constexpr std::string_view kComplete = "SNSPopup_Complete";
    static constexpr std::string_view kCancelRe = "SNSPopup_Cancel_Re";
    static constexpr std::string_view kExceptionRe = "SNSPopup_Exception_Re";
    static constexpr std::string_view kCompleteRe = "SNSPopup_Complete_Re";
    static constexpr int kCoverChild = 2;
    // Digits, upper-case letters without W, lower-case letters, then "-._".
    static constexpr std::string_view kNonceCharacters =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";

    // The sign-in service's web client, named to the Google sign-in client (a build setting).
    static inline std::string WebClientId = "vandrelis-web.apps.example.com";

    plat::Ref<plat::Button> CloseButton;
    plat::auth::AuthService* auth = nullptr;
    // Pumped each frame when present; nothing here creates one.
    std::optional<plat::auth::AppleSignInClient> appleClient;

    bool isCancel = false;
    bool isException = false;
    bool isComplete = false;
    bool isCancel_Re = false;
    bool isException_Re = false;
    bool isComplete_Re = false;
    std::string reToken;
    std::string reUserID;

    void googleSignInButton();
    void GoogleSigninButton_Test();
    void TwitterSigninButton();
    void AppleSigninButton();
    void googleReLoginButton();
    void GoogleReLogin_TestButton();
    void AppleReLogin_TestButton();
    void TwitterReLogin_TestButton();
    void OnClickSignInWithApple() {}
    void Close();

    void CancelPopup();
    void ExceptionPopup();
    void CompletePopup();
    void CancelPopup_Re();
    void ExceptionPopup_Re();
    void CompletePopup_Re();
    void AuthStateChanged();

    // length characters of the nonce alphabet (no "W") from the cryptographic source; "" for length <= 0.
    static std::string GenerateRandomString(int length);
    // SHA-256 of the UTF-8 text as 64 lower-case hexadecimal digits.
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    plat::Task<> Opening();
    plat::Task<> ProviderLink(std::string providerId);
    plat::Task<> GoogleClientLink();
    plat::Task<> ProviderReLogin(std::string providerId);
    plat::Task<> GoogleClientReLogin();
    plat::Task<> ResultPopup(std::string_view templateName, bool link);
    void SetCover(bool on);

    std::optional<plat::auth::UserInfo> lastAccount_;
    plat::HandlerId stateHandler_ = 0;
};
