/*
 * Opens and closes an account popup whose button signs the current account in again. The button
 * starts a coroutine that requests an ID token, wraps it in a Google credential and signs in with
 * it.
 */
#include "startup/SNSPopup.h"

#include <fmt/format.h>

#include <string>

#include "platform/auth/AuthService.h"
#include "platform/auth/Credential.h"
#include "platform/log/Log.h"

void SNSPopup::Start() {
    OpenPopup().Forget();
}

void SNSPopup::GoogleSignin() {
    SignInAgain().Forget();
}

void SNSPopup::Close() {
    ClosePopup(true).Forget();
}

// Static and without access to popup members, so it does not depend on the popup staying open. Its
// caller drops the task, which leaves the log as the only place the outcome shows.
plat::Task<> SNSPopup::SignInAgain() {
    auto& auth = plat::auth::AuthService::DefaultInstance();
    std::string token;
    auto request = auth.GetIdToken(true);
    const auto received = co_await request;
    if (received.IsSucceeded())
        token = received.value;
    else
        plat::log::Error(fmt::format("GetIdToken: {}", received.message));
    auto signIn = auth.SignInWithCredential(plat::auth::GoogleAuthProvider::GetCredential(token));
    const auto result = co_await signIn;
    if (result.IsSucceeded())
        plat::log::Info("SignInWithCredential: signed in");
    else
        plat::log::Error(fmt::format("SignInWithCredential: {}", result.message));
}
