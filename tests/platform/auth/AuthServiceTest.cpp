/*
 * Tests the auth service from sign-in to sign-out against an emulated identity server. Account
 * state is looked at from several sides: the result of the call, the service's current user and
 * the accounts and requests the emulator holds. Restarts and extra devices separate what is stored
 * locally from what the server knows. Most tests end by searching the log for the ids and tokens
 * they used, which must not appear there. The last test runs without the fixture's server and lets
 * AuthRuntime start its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/auth/AuthRuntime.h"
#include "platform/auth/GoogleSignInClient.h"
#include "platform/auth/RestAuthService.h"
#include "tests/platform/auth/AuthTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/IdentityDouble.h"

namespace plat::auth {
namespace {

using Ids = std::vector<std::string>;

class Auth : public testing::EngineFixture {
  protected:
    // Tests ask for it again after Restart() instead of keeping a reference from before.
    AuthService& Default() { return Identity().Service(); }

    // Gives the body of the newest request for `op`. Without one the test is marked as failed and
    // gets a null JSON value, so the caller's lookup by key still works and the test runs on to
    // its end.
    nlohmann::json LastRequest(IdentityOp op) {
        auto requests = Identity().Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->op == op) return it->body;
        ADD_FAILURE() << "no request of " << RouteOf(op).name;
        return {};
    }

    // Stands for another device: it talks to the same emulator, so it sees the same accounts, but
    // its database and key lie in a folder of its own, so it starts with nobody signed in. Two
    // devices of one test need different names, or they would share that folder.
    std::unique_ptr<RestAuthService> Device(std::string_view name) {
        auto folder = AppDataDir() / name;
        return std::make_unique<RestAuthService>(
            RestAuthService::Settings{Identity().Emulator().Endpoint(), folder / "auth.db", folder / "auth.key"});
    }

    UserInfo SignIn(AuthService& service) {
        auto result = Await(service.SignInAnonymously());
        // An ASSERT cannot be used here, because it returns without a value. After a failure the
        // test goes on with whatever the result holds.
        EXPECT_TRUE(result.IsSucceeded()) << ErrorCode(result.error);
        return result.value;
    }

    std::string Token(AuthService& service) {
        // Passing true asks for a new token even when a cached one would do.
        auto token = Await(service.GetIdToken(true));
        EXPECT_TRUE(token.IsSucceeded());
        return token.value;
    }
};

TEST_F(Auth, AnonymousAccountKeepsItsIdAcrossRestarts) {
    auto first = SignIn(Default());
    EXPECT_TRUE(first.isAnonymous);
    EXPECT_TRUE(first.providerIds.empty());

    Identity().Restart();
    auto& restarted = Default();
    // The account is back before any new request was made, so it was read from the device.
    ASSERT_TRUE(restarted.CurrentUser());
    EXPECT_EQ(restarted.CurrentUser()->uid, first.uid);
    // Signing in anonymously while an account is present returns that account; the count of 1
    // below confirms that the server made no second one.
    EXPECT_EQ(SignIn(restarted).uid, first.uid);
    auto token = Token(restarted);
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(Identity().AccountCount(), 1);
    Log().ExpectNoSecrets({first.uid, token});
}

TEST_F(Auth, LinkingAndUnlinkingChangeTheProviderList) {
    auto& service = Default();
    auto uid = SignIn(service).uid;
    int changes = 0;
    service.StateChanged().Add([&] { ++changes; });

    // The steps build on each other, so their order matters: each provider list is the state left
    // by all the steps up to that one.
    struct Step {
        const char* what;
        // Kept as a function so that the request starts when its turn comes in the loop, not while
        // the table is being built.
        std::function<Task<Result<UserInfo>>()> run;
        Ids providers;
    } steps[] = {
        {"link Google", [&] { return service.LinkWithProvider(SelectAccount(kGoogleProviderId)); }, {"google.com"}},
        {"link Twitter",
         [&] { return service.LinkWithProvider(SelectAccount(kTwitterProviderId)); },
         {"google.com", "twitter.com"}},
        {"unlink Twitter", [&] { return service.Unlink(std::string(kTwitterProviderId)); }, {"google.com"}},
        {"unlink Google", [&] { return service.Unlink(std::string(kGoogleProviderId)); }, {}},
    };
    for (auto& step : steps) {
        auto result = Await(step.run());
        ASSERT_TRUE(result.IsSucceeded()) << step.what << ": " << ErrorCode(result.error);
        // An account counts as anonymous exactly while its provider list is empty, so unlinking
        // the last provider makes it anonymous again.
        UserInfo expected{uid, step.providers.empty(), step.providers};
        EXPECT_EQ(result.value, expected) << step.what;
        EXPECT_EQ(service.CurrentUser(), expected) << step.what;
        // Compares with the server's copy too, since a link that changed just the local user would
        // pass the two checks above.
        EXPECT_EQ(Identity().FindAccount(uid), expected) << step.what;
    }
    EXPECT_EQ(changes, 0) << "the account stayed the same";
    EXPECT_EQ(LastRequest(IdentityOp::LinkWithProvider)["customParameters"],
              (nlohmann::json{{"prompt", "select_account"}}));
    Log().ExpectNoSecrets({uid});
}

TEST_F(Auth, LinkedAccountIsFoundAgainFromAnotherDevice) {
    // Fixes who the player is for Google, so that sign-ins from all three devices mean the same
    // identity.
    Identity().SetProviderSubject(kGoogleProviderId, "mika@example.com");
    auto& first = Default();
    auto uid = SignIn(first).uid;
    ASSERT_TRUE(Await(first.LinkWithProvider(SelectAccount(kGoogleProviderId))).IsSucceeded());

    auto second = Device("second");
    auto other = SignIn(*second).uid;
    EXPECT_NE(other, uid);
    // The identity already belongs to the first account. Linking must refuse it and leave the
    // second account as it was, without merging the two.
    auto inUse = Await(second->LinkWithProvider(SelectAccount(kGoogleProviderId)));
    EXPECT_TRUE(inUse.IsFailed());
    EXPECT_EQ(inUse.error, AuthError::CredentialAlreadyInUse);
    EXPECT_TRUE(second->CurrentUser()->providerIds.empty());

    int changes = 0;
    second->StateChanged().Add([&] { ++changes; });
    // Signing in, unlike linking, moves the device over to the account that owns the identity. The
    // uid changes, so StateChanged fires, once.
    auto relogin = Await(second->SignInWithProvider(SelectAccount(kGoogleProviderId)));
    ASSERT_TRUE(relogin.IsSucceeded());
    EXPECT_EQ(relogin.value, (UserInfo{uid, false, {"google.com"}}));
    EXPECT_EQ(second->CurrentUser()->uid, uid);
    EXPECT_EQ(changes, 1);
    auto token = Token(*second);

    // The same identity through Google's own client and a credential.
    GoogleSignInClient::Configure({"web-client-id", true});
    auto google = Await(GoogleSignInClient::SignIn());
    ASSERT_TRUE(google.IsSucceeded());
    ASSERT_FALSE(google.value.empty());
    // This device never signs in anonymously, so it adds no account: the count of 2 below is the
    // first account plus the second device's own.
    auto third = Device("third");
    auto byCredential = Await(third->SignInWithCredential(GoogleAuthProvider::GetCredential(google.value)));
    ASSERT_TRUE(byCredential.IsSucceeded());
    EXPECT_EQ(byCredential.value.uid, uid);
    EXPECT_EQ(Identity().AccountCount(), 2);
    Log().ExpectNoSecrets({uid, other, token, google.value});
}

TEST_F(Auth, GoogleClientTokenLinksTheCurrentAccount) {
    auto& service = Default();
    auto uid = SignIn(service).uid;
    // Has to run before the first Configure, as it checks the answer of a client that was never
    // set up.
    auto unconfigured = Await(GoogleSignInClient::SignIn());
    EXPECT_EQ(unconfigured.error, AuthError::NotConfigured);

    GoogleSignInClient::Configure({"web-client-id", false});
    auto withoutToken = Await(GoogleSignInClient::SignIn());
    EXPECT_TRUE(withoutToken.IsSucceeded());
    EXPECT_EQ(withoutToken.value, "") << "no ID token unless the configuration asks for one";

    GoogleSignInClient::Configure({"web-client-id", true});
    auto google = Await(GoogleSignInClient::SignIn());
    ASSERT_TRUE(google.IsSucceeded());
    auto linked = Await(service.LinkWithCredential(GoogleAuthProvider::GetCredential(google.value)));
    ASSERT_TRUE(linked.IsSucceeded());
    EXPECT_EQ(linked.value, (UserInfo{uid, false, {"google.com"}}));
    // The configured client id has to arrive at the server unchanged.
    EXPECT_EQ(LastRequest(IdentityOp::ProviderToken)["clientId"], "web-client-id");
    Log().ExpectNoSecrets({uid, google.value});
}

TEST_F(Auth, SignOutForgetsTheAccountAndTellsTheNextFrame) {
    auto& service = Default();
    auto uid = SignIn(service).uid;
    int changes = 0;
    service.StateChanged().Add([&] { ++changes; });

    service.SignOut();
    EXPECT_FALSE(service.CurrentUser());
    // The current user is gone at once, but listeners are told in the next frame and not from
    // inside SignOut().
    EXPECT_EQ(changes, 0);
    Frame();
    EXPECT_EQ(changes, 1);

    Identity().Restart();
    EXPECT_FALSE(Default().CurrentUser()) << "the sign-out is kept on the device";
    // The new sign-in gets a new account. The old one still exists on the server, which is why the
    // count below is 2.
    EXPECT_NE(SignIn(Default()).uid, uid);
    EXPECT_EQ(Identity().AccountCount(), 2);
}

TEST_F(Auth, CachedTokenServesUntilCloseToItsExpiry) {
    auto& service = Default();
    SignIn(service);
    auto first = Await(service.GetIdToken(false));
    auto second = Await(service.GetIdToken(false));
    EXPECT_EQ(first.value, second.value);
    EXPECT_EQ(Identity().RequestCount(IdentityOp::Refresh), 0) << "the sign-in's token is cached";

    // With one second to a frame, the 59 minutes below take 3540 frames; at the fixture's 10 ms
    // they would take 354'000.
    SetFrameStep(1'000'000);
    AdvanceMs(3'540'000);
    auto renewed = Await(service.GetIdToken(false));
    ASSERT_TRUE(renewed.IsSucceeded());
    // The call still passes false, so it is the token's age that brings about the single refresh
    // counted below.
    EXPECT_NE(renewed.value, first.value);
    EXPECT_EQ(Identity().RequestCount(IdentityOp::Refresh), 1);
    Log().ExpectNoSecrets({first.value, renewed.value});
}

TEST_F(Auth, InProcessEmulatorServesWhenNoEndpointIsSet) {
    // The runtime is reached through static functions and outlives the test body. The destructor
    // shuts it down even if an exception ends the test early.
    struct ShutdownAtEnd {
        ~ShutdownAtEnd() { AuthRuntime::Shutdown(); }
    } shutdown;
    // An empty configuration names no endpoint, so the runtime starts an emulator inside the
    // process.
    AuthRuntime::Configure({});
    auto endpoint = AuthRuntime::Endpoint();
    EXPECT_TRUE(endpoint.starts_with("http://127.0.0.1:")) << endpoint;
    auto uid = SignIn(AuthService::DefaultInstance()).uid;
    EXPECT_TRUE(std::filesystem::exists(AppDataDir() / "identity-emulator" / "accounts.json"));

    // The next DefaultInstance() brings the runtime up again. Getting the same uid shows that the
    // account was read back from the files in the app data folder.
    AuthRuntime::Shutdown();
    EXPECT_EQ(SignIn(AuthService::DefaultInstance()).uid, uid) << "the account outlives the process";
    Log().ExpectNoSecrets({uid});
}

}  // namespace
}  // namespace plat::auth
