/*
 * Checks how the results of auth calls reach their caller. A table of cases scripts the identity
 * double, makes one call and compares outcome and error, while an observer notes the frame and
 * thread in which the result arrived. Whatever the result, it must come on the main thread and in
 * a later frame than the call, even when the failure could be known at once. A second test holds a
 * reply back and shows that the caller waits while frames go on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/auth/GoogleSignInClient.h"
#include "platform/time/Time.h"
#include "tests/platform/auth/AuthTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/IdentityDouble.h"

namespace plat::auth {
namespace {

using Fixture = testing::EngineFixture;
using Double = testing::IdentityDouble;

class AuthOutcome : public Fixture {};

// Turns a call with a typed result into one that just fills a Seen, so that calls giving UserInfo
// and calls giving a string fit in the same table. T is deduced from the std::function passed in,
// which a bare lambda would not allow; that is why the rows wrap theirs in UserCall or TokenCall.
template <class T>
std::function<Task<>(AuthService&, std::shared_ptr<Seen>)> Observed(std::function<Task<Result<T>>(AuthService&)> call) {
    return [call](AuthService& service, std::shared_ptr<Seen> seen) { return Observe(call(service), seen); };
}

TEST_F(AuthOutcome, ReachesTheCallerOnTheMainThreadInALaterFrame) {
    using UserCall = std::function<Task<Result<UserInfo>>(AuthService&)>;
    using TokenCall = std::function<Task<Result<std::string>>(AuthService&)>;
    // One row: `script` prepares the double, `call` makes the request, and the last two fields are
    // what the observer must have seen.
    struct Case {
        const char* what;
        // Also gets the service, because some rows have to sign out before the call.
        std::function<void(Double&, AuthService&)> script;
        std::function<Task<>(AuthService&, std::shared_ptr<Seen>)> call;
        Outcome outcome;
        AuthError error;
    } cases[] = {
        {"a provider sign-in the player cancels",
         [](Double& d, AuthService&) { d.SetProviderOutcome(kAppleProviderId, Scripted::Cancel()); },
         Observed(UserCall([](AuthService& s) { return s.SignInWithProvider(SelectAccount(kAppleProviderId)); })),
         Outcome::Cancelled, AuthError::Cancelled},
        {"a provider link that fails",
         [](Double& d, AuthService&) { d.SetProviderOutcome(kTwitterProviderId, Scripted::Fail()); },
         Observed(UserCall([](AuthService& s) { return s.LinkWithProvider(SelectAccount(kTwitterProviderId)); })),
         Outcome::Failed, AuthError::Internal},
        {"a link whose identity is already in use",
         [](Double& d, AuthService&) {
             // Scripts the next request of one operation, whereas SetProviderOutcome in the rows
             // above sets the answer of one provider.
             d.ScriptNext(IdentityOp::LinkWithProvider, Scripted::Fail(AuthError::CredentialAlreadyInUse));
         },
         Observed(UserCall([](AuthService& s) { return s.LinkWithProvider(SelectAccount(kGoogleProviderId)); })),
         Outcome::Failed, AuthError::CredentialAlreadyInUse},
        {"a token refresh answered with an empty token",
         [](Double& d, AuthService&) { d.ScriptNext(IdentityOp::Refresh, Scripted::EmptyToken()); },
         Observed(TokenCall([](AuthService& s) { return s.GetIdToken(true); })), Outcome::Succeeded, AuthError::None},
        {"a token refresh cancelled",
         [](Double& d, AuthService&) { d.ScriptNext(IdentityOp::Refresh, Scripted::Cancel()); },
         Observed(TokenCall([](AuthService& s) { return s.GetIdToken(true); })), Outcome::Cancelled,
         AuthError::Cancelled},
        {"an unlink of a provider never linked", [](Double&, AuthService&) {},
         Observed(UserCall([](AuthService& s) { return s.Unlink(std::string(kGoogleProviderId)); })), Outcome::Failed,
         AuthError::NoSuchProvider},
        {"a credential the endpoint never issued", [](Double&, AuthService&) {}, Observed(UserCall([](AuthService& s) {
             return s.LinkWithCredential(GoogleAuthProvider::GetCredential("x.y.z"));
         })),
         Outcome::Failed, AuthError::InvalidCredential},
        {"a Google sign-in the player cancels",
         [](Double& d, AuthService&) {
             // Needed in both Google rows: an unconfigured client answers NotConfigured and not
             // the scripted outcome.
             GoogleSignInClient::Configure({"web-client-id", true});
             d.SetProviderOutcome(kGoogleProviderId, Scripted::Cancel());
         },
         Observed(TokenCall([](AuthService&) { return GoogleSignInClient::SignIn(); })), Outcome::Cancelled,
         AuthError::Cancelled},
        {"a Google sign-in answered with an empty token",
         [](Double& d, AuthService&) {
             GoogleSignInClient::Configure({"web-client-id", true});
             d.ScriptNext(IdentityOp::ProviderToken, Scripted::EmptyToken());
         },
         Observed(TokenCall([](AuthService&) { return GoogleSignInClient::SignIn(); })), Outcome::Succeeded,
         AuthError::None},
        {"a token request with nobody signed in", [](Double&, AuthService& s) { s.SignOut(); },
         Observed(TokenCall([](AuthService& s) { return s.GetIdToken(false); })), Outcome::Failed,
         AuthError::NoSignedInUser},
        {"an anonymous sign-in that fails",
         [](Double& d, AuthService& s) {
             // An anonymous sign-in with an account present returns that account. Signing out
             // first makes the call send the SignUp request that the next line scripts to fail.
             s.SignOut();
             d.ScriptNext(IdentityOp::SignUp, Scripted::Fail());
         },
         Observed(UserCall([](AuthService& s) { return s.SignInAnonymously(); })), Outcome::Failed,
         AuthError::Internal},
    };
    auto& service = Identity().Service();
    auto main = std::this_thread::get_id();
    std::vector<std::string> secrets;
    for (auto& c : cases) {
        // Scripts that an earlier row left unused must not answer this row's requests.
        Identity().Emulator().ClearScripts();
        // A row that signs out leaves nobody for the next one, so a new account is made here. This
        // has to happen before `script` runs, or the sign-in could use up an answer meant for the
        // call under test.
        if (!service.CurrentUser()) secrets.push_back(Await(service.SignInAnonymously()).value.uid);
        c.script(Identity(), service);
        // Shared between the test and the forgotten observer task, which may still write to it
        // after a failed assertion has ended the test.
        auto seen = std::make_shared<Seen>();
        // Read before the call, so that the strict comparison below rules out completion in the
        // calling frame.
        auto called = Time::FrameCount();
        // Nothing holds the task from here on; the test learns of its end through `seen` alone.
        c.call(service, seen).Forget();
        EXPECT_FALSE(seen->done) << c.what << ": completed inside the call";
        ASSERT_TRUE(RunUntil([&] { return seen->done; })) << c.what;
        EXPECT_GT(seen->frame, called) << c.what;
        EXPECT_EQ(seen->thread, main) << c.what;
        EXPECT_EQ(seen->outcome, c.outcome) << c.what;
        EXPECT_EQ(seen->error, c.error) << c.what;
        // Just the two rows with an empty token succeed. An empty token is a success with no
        // error, so a caller has to look at the value itself.
        if (c.outcome == Outcome::Succeeded) {
            EXPECT_EQ(seen->value, "") << c.what;
        }
    }
    // Runs after the last row, so the log of every row is searched for the account ids made along
    // the way.
    for (auto& uid : secrets) Log().ExpectNoSecrets({uid});
}

TEST_F(AuthOutcome, HeldReplyKeepsTheCallerWaitingWhileFramesRun) {
    auto& service = Identity().Service();
    Identity().Hold();
    // Without this the frames would wait for the held reply, and the loop below could not run.
    FreeRunExternal();
    auto seen = std::make_shared<Seen>();
    Observe(service.SignInAnonymously(), seen).Forget();
    Frame(50);
    EXPECT_FALSE(seen->done);
    // The account appears with the reply, not with the request.
    EXPECT_FALSE(service.CurrentUser());

    // The reply has to be let go before frames wait for external work again, or the next frame
    // would wait for a reply that cannot come.
    Identity().Release();
    FreeRunExternal(false);
    ASSERT_TRUE(RunUntil([&] { return seen->done; }));
    EXPECT_EQ(seen->outcome, Outcome::Succeeded);
    // For a call that gives a UserInfo the observer keeps the uid, so it can be compared with the
    // account now signed in.
    EXPECT_EQ(service.CurrentUser()->uid, seen->value);
}

}  // namespace
}  // namespace plat::auth
