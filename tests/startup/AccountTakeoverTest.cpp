/*
 * Plays an account takeover from the title's account entry and checks what it leaves in the save
 * store, the running process, the requests and the log. The fixture first registers a device under
 * kIdentity, so a takeover test starts with an old account that is either replaced or kept.
 * Scripted identity outcomes and server replies choose the path, and the result popup cloned under
 * the sign-in popup tells which path was taken. The nonce tests at the end use no fixture and call
 * the static helpers directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/SimplePopup.h"
#include "platform/auth/AuthService.h"
#include "platform/auth/Credential.h"
#include "platform/auth/IdentityEmulator.h"
#include "platform/ui/EventSystem.h"
#include "startup/AccountContent.h"
#include "startup/googleSignIn.h"
#include "tests/startup/TitleFixture.h"
#include "tests/support/RawSaveFile.h"

namespace {

using plat::auth::IdentityOp;
using plat::auth::Scripted;
using plat::storage::SaveStore;

const std::string kTwitter(plat::auth::kTwitterProviderId);
// These values have to differ from the fixture's own account, or the checks could not tell a
// replaced account from a kept one.
constexpr std::int64_t kNewIdentity = 5150;
constexpr std::int64_t kNewUserSN = 730000000777;
const std::string kNewToken = "taken-over-auth-token-91c";

// A device registered through the title, whose player takes over another account from the title's
// account entry.
class Takeover : public TitleFixture {
  protected:
    // The content is registered before the title opens, and the tap on the start button registers
    // the old account. The takeover reply is scripted last; a test that needs another answer
    // overrides it.
    void SetUp() override {
        TitleFixture::SetUp();
        AccountContent::Register();
        ScriptServer(0, false);
        title = OpenTitle();
        Click(title->StartButton);
        Frame(300);
        // Precondition of the tests below: the old account is already on disk, so a later
        // kIdentity means "kept" and kNewIdentity means "replaced".
        ASSERT_EQ(SaveStore::Default().Load<std::int64_t>("Identity"), kIdentity);
        Identity().SetProviderSubject(kTwitter, "mika@example.com");
        ReAuthRes res;
        res.Identity = kNewIdentity;
        res.Token = kNewToken;
        res.UserSN = kNewUserSN;
        server.On<ReAuthReq>().Reply(0, res);
    }

    // The popup turns up some frames after the call, hence the wait, and the extra 300 ms of game
    // time let it settle before a click. A timeout is only an EXPECT here, so the caller checks
    // the returned reference itself.
    plat::Ref<googleSignIn> OpenAccountPopup() {
        title->SNSPopupView();
        EXPECT_TRUE(RunUntil([] { return bool(plat::FindObjectOfType<googleSignIn>()); }, 50));
        AdvanceGameMs(300);
        return plat::FindObjectOfType<googleSignIn>();
    }
    // An ASSERT in a helper ends only the helper; the test that called it goes on with the failure
    // recorded.
    void Press(const plat::Ref<googleSignIn>& popup, std::string_view button) {
        auto target = popup->GetGameObject()->GetTransform()->Find("Content/" + std::string(button));
        ASSERT_TRUE(target) << button;
        const auto click = Click(target->GetGameObject());
        ASSERT_TRUE(click) << click;
    }
    // Result popups are recognised by the "(Clone)" suffix of an instantiated prefab, so the
    // popup's own children are left out. The suffix has 7 characters: "SNSPopup_Cancel_Re(Clone)"
    // becomes "SNSPopup_Cancel_Re".
    static std::vector<std::string> Results(const plat::Ref<googleSignIn>& popup) {
        std::vector<std::string> names;
        auto t = popup->GetGameObject()->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            const std::string& name = t->GetChild(i)->GetGameObject()->Name();
            if (name.ends_with("(Clone)")) names.push_back(name.substr(0, name.size() - 7));
        }
        return names;
    }
    // The cover is found by its child index, so this depends on the order of the children in the
    // popup's prefab.
    static bool CoverOn(const plat::Ref<googleSignIn>& popup) {
        return popup->GetGameObject()
            ->GetTransform()
            ->GetChild(googleSignIn::kCoverChild)
            ->GetGameObject()
            ->ActiveSelf();
    }
    // A running total for the whole test; a caller that loops over cases takes the difference.
    int ReAuthCalls() { return static_cast<int>(server.RequestsOf<ReAuthReq>().size()); }

    plat::Ref<Title> title;
};

TEST_F(Takeover, ATwitterTakeoverWritesTheNewAccountsKeysAndTheNextTitleTapSignsItIn) {
    auto popup = OpenAccountPopup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(CoverOn(popup));
    // Holding the outcome back keeps the sign-in pending after the press, which gives the test a
    // moment in which the cover must be up and no result is there yet.
    Identity().Hold();
    Press(popup, "TwitterButton");
    EXPECT_TRUE(CoverOn(popup));
    Identity().Release();
    ASSERT_TRUE(RunUntil([&] { return !Results(popup).empty(); }, 500));
    EXPECT_EQ(Results(popup), (std::vector<std::string>{"SNSPopup_Complete_Re"}));

    const auto user = plat::auth::AuthService::DefaultInstance().CurrentUser();
    ASSERT_TRUE(user);
    const auto sent = server.RequestsOf<ReAuthReq>();
    ASSERT_EQ(sent.size(), 1u);
    // The request names the user the provider sign-in has just produced, not the one the device
    // was registered with.
    EXPECT_EQ(sent[0]->UserID, user->uid);
    EXPECT_FALSE(sent[0]->FBToken.empty());
    EXPECT_EQ(sent[0]->FBToken, popup->reToken);

    auto& store = SaveStore::Default();
    // The new account is put together from two sources: Identity, UserSN and the token come from
    // the server's reply, while UserID is the uid of the signed-in user.
    EXPECT_EQ(store.Load<std::int64_t>("Identity"), kNewIdentity);
    EXPECT_EQ(store.Load<std::string>("UserID"), user->uid);
    EXPECT_EQ(store.Load<std::int32_t>("UserType"), 0);
    EXPECT_EQ(store.Load<std::int64_t>("UserSN"), kNewUserSN);
    EXPECT_EQ(store.LoadProtected("AuthToken"), kNewToken);
    EXPECT_EQ(store.Load<std::int32_t>("RealCash"), 10);
    EXPECT_EQ(store.Load<std::int32_t>("BonusCash"), 50);
    // Reads the file past the store, because LoadProtected returns the plain token and could not
    // show that the stored value does not contain it.
    const RawSaveFile raw(AppDataDir() / "save.db");
    EXPECT_EQ(raw.Value("AuthToken").find(kNewToken), std::string::npos);
    // The running process holds the same account as the device.
    EXPECT_EQ(UserManager::Identity, kNewIdentity);
    EXPECT_EQ(UserManager::UserID, user->uid);
    EXPECT_EQ(UserManager::UserType, 0);
    EXPECT_EQ(UserManager::UserSN, kNewUserSN);
    EXPECT_EQ(UserManager::Token, kNewToken);

    // The completion's button starts over from the title; the tap signs in the account taken over.
    AdvanceGameMs(300);
    // The result is a child of the sign-in popup, so the path starts with the clone's full name,
    // suffix included.
    auto restart = popup->GetGameObject()->GetTransform()->Find("SNSPopup_Complete_Re(Clone)/Content/RestartButton");
    ASSERT_TRUE(restart);
    // Marks where the calls of the first start end. With 5 calls recorded by now, the list checked
    // below starts at index 5.
    const auto before = Calls().size();
    Click(restart->GetGameObject());
    // The old title is still found until the scene has been replaced, so the wait asks for a title
    // that is a different object.
    ASSERT_TRUE(RunUntil([&] { return TitleScene() && !(TitleScene() == title); }, 50));
    title = TitleScene();
    ASSERT_TRUE(RunUntil([&] { return title->GameStartButton->ActiveSelf(); }, 500));
    Click(title->StartButton);
    Frame(300);
    const auto calls = Calls();
    const std::vector<int> after(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end());
    // No new registration and exactly one sign-in show that the restarted title uses the saved
    // account.
    EXPECT_EQ(std::count(after.begin(), after.end(), static_cast<int>(ProtocolID::UserRegist1)), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), static_cast<int>(ProtocolID::Auth1)), 1);
    // The newest request is the one that counts, since earlier starts may have signed in too.
    EXPECT_EQ(server.RequestsOf<Auth1Req>().back()->AuthToken, kNewToken);
    EXPECT_EQ(server.RequestsOf<Auth1Req>().back()->UserID, user->uid);

    // Nothing secret in the log of the whole road.
    const std::vector<std::string> secrets = {kNewToken,
                                              kToken,
                                              sent[0]->FBToken,
                                              user->uid,
                                              kUserID,
                                              std::to_string(kNewIdentity),
                                              std::to_string(kNewUserSN)};
    // Both the old and the new account's values are searched for in each logged line.
    for (const auto& [level, line] : Lines())
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Each case gives the outcome to script, the result popup it must lead to and the number of
// takeover requests it may send. The first three end before the server is asked, so they expect 0;
// the last gets as far as the server and expects 1.
TEST_F(Takeover, AFailedTakeoverShowsItsResultAndWritesNoKey) {
    const struct {
        const char* name;
        std::function<void()> script;
        const char* popup;
        int reAuthCalls;
    } cases[] = {
        {"the sign-in cancelled", [this] { Identity().SetProviderOutcome(kTwitter, Scripted::Cancel()); },
         "SNSPopup_Cancel_Re", 0},
        {"the sign-in failed", [this] { Identity().SetProviderOutcome(kTwitter, Scripted::Fail()); },
         "SNSPopup_Exception_Re", 0},
        {"an empty token", [this] { Identity().ScriptNext(IdentityOp::Refresh, Scripted::EmptyToken()); },
         "SNSPopup_Exception_Re", 0},
        {"the server without an answer", [this] { server.On<ReAuthReq>().Reply(-5); }, "SNSPopup_Exception_Re", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the Cancel or Fail of the case before. The server reply is not restored, so the
        // case that scripts -5 has to stay last or restore the reply itself.
        Identity().SetProviderOutcome(kTwitter, Scripted::Succeed());
        c.script();
        const int calls = ReAuthCalls();
        auto popup = OpenAccountPopup();
        Press(popup, "TwitterButton");
        ASSERT_TRUE(RunUntil([&] { return !Results(popup).empty(); }, 500));
        EXPECT_EQ(Results(popup), (std::vector<std::string>{c.popup}));
        EXPECT_TRUE(CoverOn(popup));
        EXPECT_EQ(ReAuthCalls() - calls, c.reAuthCalls);
        // The old account must survive in both places, on disk and in memory.
        EXPECT_EQ(SaveStore::Default().Load<std::int64_t>("Identity"), kIdentity);
        EXPECT_EQ(UserManager::Identity, kIdentity);
        plat::Destroy(popup->GetGameObject());
        Frame(5);
        // Removes popups that do not hang under the sign-in popup, so that the next case finds
        // only its own.
        for (auto stray : plat::FindObjectsOfType<PopupBase>()) plat::Destroy(stray->GetGameObject());
        Frame(5);
    }
}

// The popup is destroyed while its sign-in is held, so the outcome arrives with nobody to receive
// it. The 100 frames give a late continuation time to send a request, write a key or open a popup,
// none of which may happen.
TEST_F(Takeover, AnOutcomeAfterThePopupHasGoneChangesNothing) {
    auto popup = OpenAccountPopup();
    Identity().Hold();
    Press(popup, "TwitterButton");
    plat::Destroy(popup->GetGameObject());
    Identity().Release();
    Frame(100);
    EXPECT_EQ(ReAuthCalls(), 0);
    EXPECT_EQ(SaveStore::Default().Load<std::int64_t>("Identity"), kIdentity);
    EXPECT_FALSE(plat::FindObjectOfType<SimplePopup>());
}

TEST(Nonce, LengthsBelowOneGiveNothingAndOtherLengthsDrawFromTheSixtyFourCharacters) {
    EXPECT_EQ(googleSignIn::GenerateRandomString(0), "");
    EXPECT_EQ(googleSignIn::GenerateRandomString(-5), "");
    ASSERT_EQ(googleSignIn::kNonceCharacters.size(), 64u);
    // The text is random, so one run proves little; 20 runs of 43 characters look at 860 draws.
    for (int run = 0; run < 20; ++run) {
        const auto nonce = googleSignIn::GenerateRandomString(43);
        ASSERT_EQ(nonce.size(), 43u);
        EXPECT_EQ(nonce.find('W'), std::string::npos);
        for (char ch : nonce) EXPECT_NE(googleSignIn::kNonceCharacters.find(ch), std::string::npos) << ch;
    }
}

TEST(Nonce, TheDigestIsTheLowerCaseSha256OfTheText) {
    // The well-known SHA-256 test value for "abc" fixes both the algorithm and the lower-case hex
    // form.
    EXPECT_EQ(googleSignIn::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const auto digest = googleSignIn::GenerateSHA256NonceFromRawNonce(googleSignIn::GenerateRandomString(32));
    // 32 digest bytes at two hex digits each make 64 characters, whatever the length of the input.
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
