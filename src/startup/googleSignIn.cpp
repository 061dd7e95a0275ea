/*
 * Runs account linking and account takeover as coroutines that report through six flags. A button
 * starts a road, the road awaits the sign-in service and sets at most one flag, and Update clears
 * that flag and opens the matching popup through ResultPopup. Link roads raise the home panel
 * first; ResultPopup lowers it once its popup is initialised, and a road that sets no flag lowers
 * it itself. Re-login roads go from the sign-in to an id token and then to ReAuth, and store the
 * returned keys with WriteTakeover before they report completion.
 */
#include "startup/googleSignIn.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/SimplePopup.h"
#include "net/AccountService.h"
#include "net/OrFailed.h"
#include "platform/auth/Credential.h"
#include "platform/auth/GoogleSignInClient.h"
#include "platform/auth/Nonce.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"

namespace {

using plat::auth::AuthService;
using plat::auth::ProviderRequest;

ProviderRequest SelectAccount(std::string providerId) {
    // With Google, select_account brings up the account chooser even when a session already
    // exists, so the player can pick another account. The other providers are sent the same
    // parameter.
    return ProviderRequest{std::move(providerId), {{"prompt", "select_account"}}};
}

void SetHomePanel(bool raised) {
    if (auto home = HomeManager::Instance()) home->SetPanel(raised);
}

void ConfigureGoogleOnce() {
    // The first configuration stays in force: later calls return here, so changing WebClientId
    // after it has no effect through this function.
    if (plat::auth::GoogleSignInClient::Configuration()) return;
    plat::auth::GoogleSignInClient::Configure({googleSignIn::WebClientId, true});
}

// The device keys of the account taken over, and the same values in memory: a title tap in this process
// then signs in that account instead of the one it replaced.
void WriteTakeover(const ReAuthRes& res, const std::string& userID) {
    // Each value saved here is assigned again below, so a key added to one side has to be added to
    // the other.
    UserManager::TakeoverSave(res.Identity, userID, 0, res.UserSN, res.Token);
    UserManager::Identity = res.Identity;
    UserManager::UserID = userID;
    UserManager::UserType = 0;
    UserManager::UserSN = res.UserSN;
    UserManager::Token = res.Token;
}

}  // namespace

void googleSignIn::Start() {
    isComplete = false;
    isComplete_Re = false;
    Opening().Forget();
}

plat::Task<> googleSignIn::Opening() {
    plat::Ref<googleSignIn> self(this);
    auto open = OpenPopup();
    co_await open;
    // If the popup was destroyed while opening, OnDestroy has already run and could not remove a
    // handler added now.
    if (!self) co_return;
    auth = &AuthService::DefaultInstance();
    stateHandler_ = auth->StateChanged().Add([self] {
        if (self) self->AuthStateChanged();
    });
    // Called once by hand so that lastAccount_ holds the current user without waiting for a state
    // change.
    AuthStateChanged();
}

void googleSignIn::AuthStateChanged() {
    if (auth) lastAccount_ = auth->CurrentUser();
}

void googleSignIn::OnDestroy() {
    if (auth && stateHandler_) auth->StateChanged().Remove(stateHandler_);
    stateHandler_ = 0;
    PopupBase::OnDestroy();
}

void googleSignIn::Update() {
    if (appleClient) appleClient->Update();
    struct Slot {
        bool googleSignIn::*flag;
        void (googleSignIn::*show)();
    };
    // The table order is the priority when several flags are up. With isCancel and isComplete_Re
    // both set, one frame runs CancelPopup and returns, and the next runs CompletePopup_Re.
    static constexpr std::array<Slot, 6> kOrder{{
        {&googleSignIn::isCancel, &googleSignIn::CancelPopup},
        {&googleSignIn::isException, &googleSignIn::ExceptionPopup},
        {&googleSignIn::isComplete, &googleSignIn::CompletePopup},
        {&googleSignIn::isCancel_Re, &googleSignIn::CancelPopup_Re},
        {&googleSignIn::isException_Re, &googleSignIn::ExceptionPopup_Re},
        {&googleSignIn::isComplete_Re, &googleSignIn::CompletePopup_Re},
    }};
    for (const auto& slot : kOrder) {
        if (!(this->*slot.flag)) continue;
        // Cleared before the call, so one outcome opens one popup and not another on each frame.
        this->*slot.flag = false;
        (this->*slot.show)();
        return;
    }
}

void googleSignIn::SetCover(bool on) {
    auto transform = GetGameObject()->GetTransform();
    // The cover is the third child, index 2, so a template with two children is refused before
    // GetChild is reached.
    if (transform->ChildCount() <= kCoverChild) {
        plat::log::Error("googleSignIn: the template has no cover");
        return;
    }
    transform->GetChild(kCoverChild)->GetGameObject()->SetActive(on);
}

// Link roads.

void googleSignIn::GoogleSigninButton_Test() {
    ProviderLink(std::string(plat::auth::kGoogleProviderId)).Forget();
}
void googleSignIn::TwitterSigninButton() {
    ProviderLink(std::string(plat::auth::kTwitterProviderId)).Forget();
}
void googleSignIn::AppleSigninButton() {
    ProviderLink(std::string(plat::auth::kAppleProviderId)).Forget();
}
void googleSignIn::googleSignInButton() {
    GoogleClientLink().Forget();
}

plat::Task<> googleSignIn::ProviderLink(std::string providerId) {
    plat::Ref<googleSignIn> self(this);
    // ResultPopup is what lowers this panel again, so while the popup lives each way out sets a
    // flag, including the one for a missing account.
    SetHomePanel(true);
    auto& service = AuthService::DefaultInstance();
    if (!service.CurrentUser()) {
        plat::log::Error("LinkWithProvider: no account is signed in");
        isException = true;
        co_return;
    }
    auto link = service.LinkWithProvider(SelectAccount(std::move(providerId)));
    const auto result = co_await link;
    if (result.IsCancelled())
        plat::log::Info("LinkWithProvider: cancelled");
    else if (result.IsFailed())
        plat::log::Error(fmt::format("LinkWithProvider: {}", result.message));
    else
        plat::log::Info("LinkWithProvider: linked");
    if (!self) {
        // No result popup will come to lower the panel.
        SetHomePanel(false);
        co_return;
    }
    if (result.IsCancelled())
        isCancel = true;
    else if (result.IsFailed())
        isException = true;
    else
        isComplete = true;
}

plat::Task<> googleSignIn::GoogleClientLink() {
    plat::Ref<googleSignIn> self(this);
    SetHomePanel(true);
    auto& service = AuthService::DefaultInstance();
    if (!service.CurrentUser()) {
        plat::log::Error("LinkWithCredential: no account is signed in");
        SetHomePanel(false);
        co_return;
    }
    ConfigureGoogleOnce();
    auto signIn = plat::auth::GoogleSignInClient::SignIn();
    const auto google = co_await signIn;
    // Unlike ProviderLink, this road opens no popup for a cancelled or failed sign-in; it logs the
    // message and lowers the panel itself.
    if (!google.IsSucceeded()) {
        plat::log::Error(fmt::format("GoogleSignIn: {}", google.message));
        SetHomePanel(false);
        co_return;
    }
    auto link = service.LinkWithCredential(plat::auth::GoogleAuthProvider::GetCredential(google.value));
    const auto result = co_await link;
    if (!result.IsSucceeded()) {
        plat::log::Error(fmt::format("LinkWithCredential: {}", result.message));
        SetHomePanel(false);
        co_return;
    }
    plat::log::Info("LinkWithCredential: linked");
    // With the popup alive, the panel stays up until the completion popup has been initialised.
    // Without it no flag would be read, so the panel is lowered here.
    if (self)
        isComplete = true;
    else
        SetHomePanel(false);
}

// Re-login roads.

void googleSignIn::GoogleReLogin_TestButton() {
    ProviderReLogin(std::string(plat::auth::kGoogleProviderId)).Forget();
}
void googleSignIn::AppleReLogin_TestButton() {
    ProviderReLogin(std::string(plat::auth::kAppleProviderId)).Forget();
}
void googleSignIn::TwitterReLogin_TestButton() {
    ProviderReLogin(std::string(plat::auth::kTwitterProviderId)).Forget();
}
void googleSignIn::googleReLoginButton() {
    GoogleClientReLogin().Forget();
}

plat::Task<> googleSignIn::ProviderReLogin(std::string providerId) {
    plat::Ref<googleSignIn> self(this);
    SetCover(true);
    auto& service = AuthService::DefaultInstance();
    auto signIn = service.SignInWithProvider(SelectAccount(std::move(providerId)));
    const auto signedIn = co_await signIn;
    if (!signedIn.IsSucceeded()) {
        if (signedIn.IsFailed()) plat::log::Error(fmt::format("SignInWithProvider: {}", signedIn.message));
        // A cancel picks isCancel_Re, and anything else that did not succeed picks isException_Re.
        // The popup is checked first because the flags are its members.
        if (self) (signedIn.IsCancelled() ? isCancel_Re : isException_Re) = true;
        co_return;
    }
    // Kept in a local because the popup and its members may be gone when WriteTakeover needs the
    // id.
    const std::string userID = signedIn.value.uid;
    auto tokenRequest = service.GetIdToken(true);
    const auto token = co_await tokenRequest;
    if (!token.IsSucceeded()) {
        if (token.IsFailed()) plat::log::Error(fmt::format("GetIdToken: {}", token.message));
        if (self) (token.IsCancelled() ? isCancel_Re : isException_Re) = true;
        co_return;
    }
    // Without the popup the road stops before ReAuth, so the stored keys stay as they were.
    if (!self) co_return;
    reToken = token.value;
    if (reToken.empty()) {
        plat::log::Error("GetIdToken: the token is empty");
        isException_Re = true;
        co_return;
    }
    auto reAuth = Service::OrFailed(Service::ReAuth(userID, reToken));
    const auto res = co_await reAuth;
    if (!res) {
        if (self) isException_Re = true;
        co_return;
    }
    // The keys are written even if the popup went away during ReAuth, because the takeover has
    // been answered by then. Only the completion flag needs the popup.
    WriteTakeover(*res, userID);
    if (self) isComplete_Re = true;
}

plat::Task<> googleSignIn::GoogleClientReLogin() {
    plat::Ref<googleSignIn> self(this);
    ConfigureGoogleOnce();
    auto signIn = plat::auth::GoogleSignInClient::SignIn();
    const auto google = co_await signIn;
    if (!google.IsSucceeded()) {
        plat::log::Error(fmt::format("GoogleSignIn: {}", google.message));
        if (self) (google.IsCancelled() ? isCancel_Re : isException_Re) = true;
        co_return;
    }
    auto& service = AuthService::DefaultInstance();
    // The Google client's result is not yet a sign-in to the account service. It is turned into a
    // credential first, and signing in with that supplies the uid.
    auto credential = service.SignInWithCredential(plat::auth::GoogleAuthProvider::GetCredential(google.value));
    const auto signedIn = co_await credential;
    if (!signedIn.IsSucceeded()) {
        plat::log::Error(fmt::format("SignInWithCredential: {}", signedIn.message));
        if (self) (signedIn.IsCancelled() ? isCancel_Re : isException_Re) = true;
        co_return;
    }
    if (!self) co_return;
    reUserID = signedIn.value.uid;
    auto tokenRequest = service.GetIdToken(true);
    const auto token = co_await tokenRequest;
    if (!token.IsSucceeded()) {
        plat::log::Error(fmt::format("GetIdToken: {}", token.message));
        if (self) (token.IsCancelled() ? isCancel_Re : isException_Re) = true;
        co_return;
    }
    if (!self) co_return;
    reToken = token.value;
    if (reToken.empty()) {
        isException_Re = true;
        co_return;
    }
    // Copied out of the member before the await, since WriteTakeover below runs even if the popup
    // has been destroyed.
    const std::string userID = reUserID;
    auto reAuth = Service::OrFailed(Service::ReAuth(userID, reToken));
    const auto res = co_await reAuth;
    if (!res) {
        if (self) isException_Re = true;
        co_return;
    }
    WriteTakeover(*res, userID);
    if (self) isComplete_Re = true;
}

// Result popups.

void googleSignIn::CancelPopup() {
    ResultPopup(kCancel, true).Forget();
}
void googleSignIn::ExceptionPopup() {
    ResultPopup(kException, true).Forget();
}
void googleSignIn::CompletePopup() {
    ResultPopup(kComplete, true).Forget();
}
void googleSignIn::CancelPopup_Re() {
    ResultPopup(kCancelRe, false).Forget();
}
void googleSignIn::ExceptionPopup_Re() {
    ResultPopup(kExceptionRe, false).Forget();
}
void googleSignIn::CompletePopup_Re() {
    ResultPopup(kCompleteRe, false).Forget();
}

plat::Task<> googleSignIn::ResultPopup(std::string_view templateName, bool link) {
    plat::Ref<googleSignIn> self(this);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::string(templateName));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader has logged the address
    }
    // The load can finish after this popup has gone, and its transform is the parent of the result
    // popup.
    if (!self) co_return;
    auto popup = plat::Instantiate(*prefab, GetGameObject()->GetTransform())->GetComponent<SimplePopup>();
    if (!popup) {
        plat::log::Error(fmt::format("googleSignIn: \"{}\" holds no SimplePopup", templateName));
        co_return;
    }
    auto init = popup->Init(plat::Ref<PopupBase>(self.Get()));
    co_await init;
    // A link result lowers the home panel even if this popup went away during the await, because
    // the panel belongs to the home scene. A re-login result turns on this popup's own cover, so
    // it needs the popup alive.
    if (link)
        SetHomePanel(false);
    else if (self)
        SetCover(true);
}

void googleSignIn::Close() {
    ClosePopup(true).Forget();
}

// Nonce operations.

std::string googleSignIn::GenerateRandomString(int length) {
    // The alphabet has 64 characters (10 digits, 25 upper-case, 26 lower-case and 3 signs), so
    // each one carries at most six bits: a length of 32 gives up to 192.
    return plat::auth::GenerateNonce(length, kNonceCharacters);
}

std::string googleSignIn::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    return plat::auth::Sha256Hex(rawNonce);
}
