/*
 * Follows the sign-in from the tap on the title to "Home" or to the popup that stops it. A fresh
 * device registers first, while one with a saved identity or serial number goes straight to Auth1.
 * Then come the terms, the name, and a tail of three calls for server time, start and balance. The
 * tests compare the calls that reached the server in order, the popups under "Canvas" and the open
 * scene. The fixture places bare markers for the first-run popups, so the tests give the player's
 * answers themselves, through Title::IsKiyaku and Title::IsName or by calling KiyakuOK.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/master/MasterTables.h"
#include "foundation/SoundManager.h"
#include "net/Service.h"
#include "platform/audio/AudioLog.h"
#include "platform/auth/AuthService.h"
#include "platform/auth/Credential.h"
#include "startup/AuthErrorPopup.h"
#include "startup/VersionErrorPopup.h"
#include "tests/startup/TitleFixture.h"
#include "tests/support/RawSaveFile.h"

namespace {

using plat::auth::IdentityOp;
using plat::storage::SaveStore;

constexpr int kStartUp = static_cast<int>(ProtocolID::StartUp);
constexpr int kUserRegist1 = static_cast<int>(ProtocolID::UserRegist1);
constexpr int kAuth1 = static_cast<int>(ProtocolID::Auth1);
constexpr int kServerTimeGet = static_cast<int>(ProtocolID::ServerTimeGet);
constexpr int kStart = static_cast<int>(ProtocolID::Start);
constexpr int kBalanceGet = static_cast<int>(ProtocolID::BalanceGet);

class TitleSignIn : public TitleFixture {
  protected:
    // Taps the start control of a title waiting for it; the content is the shipped folder (nothing to
    // download), so the next pass starts the sign-in.
    plat::Ref<Title> TapToStart() {
        auto title = OpenTitle();
        Click(title->StartButton);
        return title;
    }
    // Runs until the road has nothing left to do: a popup placed, "Home" open, or the sign-in stopped.
    void Settle() { Frame(300); }

    void LinkGoogleAccount() {
        // The double is given its Google subject first, because the sign-in on the next line is
        // answered from it.
        Identity().SetProviderSubject(plat::auth::kGoogleProviderId, "mika@example.com");
        auto signIn = plat::auth::AuthService::DefaultInstance().SignInWithProvider(
            plat::auth::ProviderRequest{std::string(plat::auth::kGoogleProviderId), {}});
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(Await(signIn).IsSucceeded());
    }
};

TEST_F(TitleSignIn, TheStartingPassPlaysItsSoundLocksTheStartControlAndAFreshDeviceRegistersThenTakesTheTerms) {
    ScriptServer(0, false);
    auto title = OpenTitle();
    // Cleared once the title is open, so a sound from opening it cannot pass for the sound of the
    // tap.
    plat::AudioLog::Clear();
    Click(title->StartButton);
    ASSERT_TRUE(RunUntil([&] { return !title->StartButton->Interactable(); }, 20));
    // The stopped animation must not leave the control at some size in between, so its scale is
    // checked as well.
    EXPECT_EQ(title->TtoS->GetTransform()->LocalScale(), (plat::Vector3{200, 200, 1}));
    EXPECT_FALSE(title->TtoSAnimation.IsActive());
    // The records are searched for one clip and not compared as a list, so other sounds played in
    // these frames do no harm.
    bool played = false;
    for (const auto& r : plat::AudioLog::Records())
        played |= r.Kind == plat::AudioAction::Play && r.Clip == SoundManager::Instance()->SE[23]->Name();
    EXPECT_TRUE(played);
    Settle();

    // The terms are not accepted yet, so the road has to stop after Auth1 with none of the tail
    // calls sent.
    EXPECT_EQ(Calls(), (std::vector<int>{kStartUp, kUserRegist1, kAuth1}));
    EXPECT_EQ(Placed("Canvas"), (std::vector<std::string>{"ConsentConfirmation"}));
    const auto user = plat::auth::AuthService::DefaultInstance().CurrentUser();
    ASSERT_TRUE(user);
    // The registration carries the uid of the anonymous user from the auth service, not the UserID
    // that the server gives back in its answer.
    EXPECT_EQ(server.RequestsOf<UserRegist1Req>().at(0)->UserID, user->uid);
    EXPECT_EQ(server.RequestsOf<Auth1Req>().at(0)->AuthToken, kToken);
    EXPECT_EQ(SaveStore::Default().Load<std::int64_t>("Identity"), kIdentity);
    EXPECT_EQ(SaveStore::Default().LoadProtected("AuthToken"), kToken);
    const RawSaveFile raw(AppDataDir() / "save.db");
    // The value is taken from the file past the store's own reading, and the token must not stand
    // there in plain text. LoadProtected above shows that it can still be read back.
    EXPECT_EQ(raw.Value("AuthToken").find(kToken), std::string::npos);
    EXPECT_TRUE(UserManager::IsAuth);
    EXPECT_FALSE(InHome());

    // The consent popup's flag: the next pass asks for the name, since the player has none.
    Title::IsKiyaku = true;
    Frame(20);
    EXPECT_EQ(Placed("Canvas"), (std::vector<std::string>{"ConsentConfirmation", "PlayerNameChange"}));
    // Stands for the answer of the name popup and lets the title go on to the tail.
    Title::IsName = true;
    ASSERT_TRUE(RunUntil([] { return InHome(); }, 300));
    EXPECT_EQ(Calls(), (std::vector<int>{kStartUp, kUserRegist1, kAuth1, kServerTimeGet, kStart, kBalanceGet}));
    EXPECT_EQ(UserManager::Player->Name, "りん");
    // The registration gave 10 and the balance call 20, so this shows that the later answer
    // replaced the earlier one.
    EXPECT_EQ(UserManager::RealCash, 20);
    // "Home" may open only with the master tables loaded, and the class name tells which one was
    // not.
    for (const auto& table : MasterTableInfos()) EXPECT_TRUE(table.IsLoaded()) << table.ClassName;
    Log().ExpectNoSecrets({kToken, kUserID, user->uid, "730000000042", "9001"});
}

// One row of the table below: how the device is prepared, how the server answers, and what must be
// true once the road has come to rest. Fields left out at the end of a row keep their defaults, so
// such a row expects "Home" not to open and checks no log line.
struct Road {
    std::string what;
    // Signs in with a Google account before the start; the row then also requires that no
    // anonymous sign-up is made.
    bool linked = false;
    std::int64_t identity = 0;  // a device account: saved before the title starts
    // An account is saved when either number is above 0. So 9001 with -1 and 0 with the serial
    // number both count as saved, and 0 with -1 is a fresh device.
    std::int64_t userSN = -1;
    // Runs after ScriptServer(0, false), so a row states only the answers that differ from those
    // of a new player.
    std::function<void(TitleFixture&, GameTestServer&)> script;
    // The calls of this row alone, in the order they reached the server.
    std::vector<int> calls;
    std::vector<std::string> placed;  // under "Canvas"
    bool home = false;
    std::string logged;     // a line the road logs, empty for none to check
    std::string notLogged;  // a line it must not log
};

TEST_F(TitleSignIn, EachAnswerOfTheSignInRoadLeadsToItsStep) {
    const std::vector<int> tail = {kServerTimeGet, kStart, kBalanceGet};
    auto with = [](std::vector<int> head, const std::vector<int>& rest) {
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    };
    // Rows leave out the trailing fields they do not check.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    const std::vector<Road> cases = {
        {"a player with terms and a name goes home in the same pass",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(0, SignedIn(1, true)); },
         with({kStartUp, kAuth1}, tail),
         {},
         true},
        {"an identity without a serial number does not register",
         false,
         kIdentity,
         -1,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(0, SignedIn(1, true)); },
         with({kStartUp, kAuth1}, tail),
         {},
         true},
        {"a serial number without an identity does not register",
         false,
         0,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(0, SignedIn(1, true)); },
         with({kStartUp, kAuth1}, tail),
         {},
         true},
        {"a linked account signs in without an anonymous sign-in",
         true,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(0, SignedIn(1, true)); },
         with({kStartUp, kAuth1}, tail),
         {},
         true},
        {"a player without a name gets the name popup",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(0, SignedIn(1, false)); },
         {kStartUp, kAuth1},
         {"PlayerNameChange"}},
        {"a rejected session",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(-1043); },
         {kStartUp, kAuth1},
         {"AuthPopup_Error"},
         false,
         "無効なセッションです。"},
        {"another negative code",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(-5); },
         {kStartUp, kAuth1},
         {"VersionErrorPopUp"},
         false,
         "Auth:その他エラー"},
        {"a positive code",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(99); },
         {kStartUp, kAuth1},
         {"VersionErrorPopUp"},
         false,
         "",
         "Auth:その他エラー"},
        {"a success without its record",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) { s.template On<Auth1Req>().Reply(0); },
         {kStartUp, kAuth1},
         {"VersionErrorPopUp"}},
        {"no registration answer",
         false,
         0,
         -1,
         [](auto&, auto& s) { s.template On<UserRegist1Req>().Reply(99); },
         {kStartUp, kUserRegist1},
         {"VersionErrorPopUp"}},
        {"an empty ID token on a fresh device",
         false,
         0,
         -1,
         [](auto& f, auto&) {
             // On a fresh device the road ends here: with no token to register with, UserRegist1
             // is never sent and the version error popup opens.
             f.Identity().ScriptNext(IdentityOp::Refresh, plat::auth::Scripted{plat::auth::Scripted::Kind::EmptyToken});
         },
         {kStartUp},
         {"VersionErrorPopUp"}},
        {"an empty ID token with a device account still signs in",
         false,
         kIdentity,
         kUserSN,
         [](auto& f, auto& s) {
             // The same empty token as in the row before, but the saved account carries the
             // sign-in on to Auth1.
             f.Identity().ScriptNext(IdentityOp::Refresh, plat::auth::Scripted{plat::auth::Scripted::Kind::EmptyToken});
             s.template On<Auth1Req>().Reply(0, SignedIn(1, true));
         },
         with({kStartUp, kAuth1}, tail),
         {},
         true},
        {"no server time",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) {
             // Auth1 has to report terms and a name, or the road would stop at the consent popup
             // before it asks for the server time.
             s.template On<Auth1Req>().Reply(0, SignedIn(1, true));
             s.template On<ServerTimeGetReq>().Reply(99);
         },
         {kStartUp, kAuth1, kServerTimeGet},
         {"VersionErrorPopUp"}},
        {"no balance",
         false,
         kIdentity,
         kUserSN,
         [](auto&, auto& s) {
             // The balance is the last call of the tail, so all three calls are expected and
             // "Home" still must not open.
             s.template On<Auth1Req>().Reply(0, SignedIn(1, true));
             s.template On<BalanceGetReq>().Reply(99);
         },
         with({kStartUp, kAuth1}, tail),
         {"VersionErrorPopUp"}},
    };
#pragma GCC diagnostic pop
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::SceneManager::LoadScene("Home");
        Frame(2);
        // The store is closed so that the delete works on a newly opened one, and closed again so
        // that the row starts on a store without a file. Without this the account of the row
        // before would still be there.
        SaveStore::CloseDefault();
        SaveStore::Default().DeleteFile();
        SaveStore::CloseDefault();
        UserManager::Reset();
        // The user of the row before must not carry over, least of all a linked one. Linking comes
        // after this line because the sign-out would undo it.
        plat::auth::AuthService::DefaultInstance().SignOut();
        if (c.linked) LinkGoogleAccount();
        if (c.identity > 0 || c.userSN > 0) {
            // Account() also fills in the user id and the token, so a saved row lacks at most one
            // of the two numbers it sets here.
            auto account = Account();
            account.Identity = c.identity;
            account.UserSN = c.userSN;
            UserManager::SaveUser(account);
        }
        // Both counts are taken after the preparation, so earlier rows and the linking of an
        // account are left out of the comparison.
        const auto before = Calls().size();
        const int signUps = Identity().RequestCount(IdentityOp::SignUp);
        Log().Clear();
        // Sets every answer anew, so a failing reply from one row does not last into the next. The
        // row's own script must follow it to have effect.
        ScriptServer(0, false);
        c.script(*this, server);

        TapToStart();
        // A fixed run of frames instead of a wait for the expected result, so that a call or popup
        // too many also has time to appear.
        Settle();
        const auto calls = Calls();
        EXPECT_EQ(std::vector<int>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()), c.calls);
        EXPECT_EQ(Placed("Canvas"), c.placed);
        EXPECT_EQ(InHome(), c.home);
        if (c.linked) {
            // An unchanged count means that the linked user was used as it was and no anonymous
            // one was made.
            EXPECT_EQ(Identity().RequestCount(IdentityOp::SignUp), signUps);
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(Log().Contains(c.logged));
        }
        if (!c.notLogged.empty()) {
            // The positive code ends in the same popup as the negative one, and this missing line
            // is what tells the two apart.
            EXPECT_FALSE(Log().Contains(c.notLogged));
        }
        Log().ExpectNoSecrets({kToken, kUserID, "730000000042"});
    }
}

TEST_F(TitleSignIn, AfterTheConsentAPlayerWithANameGoesToTheTailOnTheNextFrameWithoutTheNamePopup) {
    ScriptServer(0, true);
    TapToStart();
    Settle();
    ASSERT_EQ(Placed("Canvas"), (std::vector<std::string>{"ConsentConfirmation"}));
    Title::IsKiyaku = true;
    // One frame has to be enough: the last request is then already the first call of the tail,
    // with no name popup in between.
    Frame();
    ASSERT_TRUE(Service::lastReq);
    EXPECT_EQ(Service::lastReq->Req->GetProtocolID(), ProtocolID::ServerTimeGet);
    ASSERT_TRUE(RunUntil([] { return InHome(); }, 300));
    // The title takes the flag down when it acts on it. Left up, this static flag would accept the
    // terms for the next title too.
    EXPECT_FALSE(Title::IsKiyaku);
    EXPECT_FALSE(Title::IsName);
}

TEST_F(TitleSignIn, KiyakuOkRunsTheTailFromTheConsent) {
    ScriptServer(0, true);
    auto title = TapToStart();
    Settle();
    ASSERT_EQ(Placed("Canvas"), (std::vector<std::string>{"ConsentConfirmation"}));
    // The other way past the terms: the title's own method is called, and Title::IsKiyaku is not
    // set by the test.
    title->KiyakuOK();
    ASSERT_TRUE(RunUntil([] { return InHome(); }, 300));
    // The tail follows the calls made before the consent, and neither the registration nor Auth1
    // is sent a second time.
    EXPECT_EQ(Calls(), (std::vector<int>{kStartUp, kUserRegist1, kAuth1, kServerTimeGet, kStart, kBalanceGet}));
}

}  // namespace
