/*
 * Links and unlinks sign-in providers from the home screen, with an identity double answering the
 * requests. The fixture signs in an anonymous account before opening home; tests press buttons by
 * name and compare the names of the placed popups. Results of a link appear under the account
 * popup, while the unlink chain of two confirmations and a result runs on the home canvas. Hold
 * and Release keep an answer back, so the raised panel can be seen, or the popup closed, while a
 * request is pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/auth/AuthService.h"
#include "platform/auth/Credential.h"
#include "platform/auth/IdentityEmulator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "startup/AccountContent.h"
#include "startup/SNSPopup_Unlink.h"
#include "startup/googleSignIn.h"
#include "tests/support/IdentityDouble.h"
#include "tests/support/shell/HomeSceneFixture.h"

namespace {

using plat::auth::AuthService;
using plat::auth::IdentityOp;
using plat::auth::Scripted;

const std::string kTwitter(plat::auth::kTwitterProviderId);
const std::string kGoogle(plat::auth::kGoogleProviderId);

// The home scene with the real account templates and an anonymous account signed in, as the title leaves it.
class AccountAtHome : public HomeScene {
  protected:
    // The account templates and the signed-in account have to be there before the home opens,
    // because its account entry depends on both.
    void SetUp() override {
        HomeScene::SetUp();
        Identity();
        AccountContent::Register();
        ASSERT_TRUE(Await(AuthService::DefaultInstance().SignInAnonymously()).IsSucceeded());
        OpenHome();
        plat::EventSystem::CreateDefault();
    }

    // The names placed under an object, "(Clone)" left out.
    static std::vector<std::string> Under(const plat::Ref<plat::Transform>& parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            std::string name = parent->GetChild(i)->GetGameObject()->Name();
            // Only instantiated objects count, so the parts a popup is built from are left out.
            // The suffix is 7 characters long: "SNSPopup(Clone)" becomes "SNSPopup".
            if (name.ends_with("(Clone)")) names.push_back(name.substr(0, name.size() - 7));
        }
        return names;
    }
    std::vector<std::string> OnCanvas() const { return Under(home->_CanvasTransform); }

    // The account entry of the home screen, run to its end.
    plat::Ref<googleSignIn> OpenAccountPopup() {
        Run(home->SNSPopupView_Other());
        // Gives the popup time to load and open. The reference returned below is empty if the
        // entry opened something else, as it does for an account that already has a provider.
        AdvanceGameMs(300);
        return plat::FindObjectOfType<googleSignIn>();
    }
    // Looks for the button directly under the root, then under its "Content" child, so pages and
    // popups can both be passed. A failed ASSERT leaves only this helper; the test itself runs on.
    void Press(const plat::Ref<plat::GameObject>& popupRoot, std::string_view button) {
        auto target = popupRoot->GetTransform()->Find(button);
        if (!target) target = popupRoot->GetTransform()->Find("Content/" + std::string(button));
        ASSERT_TRUE(target) << button;
        const auto click = Click(target->GetGameObject());
        ASSERT_TRUE(click) << click;
    }
    void PressOnCanvas(std::string_view popup, std::string_view button) {
        auto placed = home->_CanvasTransform->Find(std::string(popup) + "(Clone)");
        ASSERT_TRUE(placed) << popup;
        Press(placed->GetGameObject(), button);
    }
    // Sets up a link without going through the popups, for tests that begin with a linked account.
    // The order of the calls matters, because the unlink takes the first provider.
    void LinkDirectly(const std::string& provider) {
        auto link = AuthService::DefaultInstance().LinkWithProvider({provider, {}});
        ASSERT_TRUE(Await(link).IsSucceeded());
    }
    // Read from the current user at each call, so it shows the account as it stands after a link
    // or unlink.
    std::vector<std::string> Providers() const { return AuthService::DefaultInstance().CurrentUser()->providerIds; }
};

TEST_F(AccountAtHome, AProviderLinkShowsItsOutcomeUnderTheAccountPopupAndLowersThePanelAfterItOpened) {
    const struct {
        const char* name;
        Scripted outcome;
        const char* popup;
    } cases[] = {
        {"cancelled", Scripted::Cancel(), "SNSPopup_Cancel"},
        {"failed", Scripted::Fail(), "SNSPopup_Exception"},
        {"linked", Scripted::Succeed(), "SNSPopup_Complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Identity().SetProviderOutcome(kTwitter, c.outcome);
        auto popup = OpenAccountPopup();
        ASSERT_TRUE(popup);
        ASSERT_EQ(OnCanvas(), (std::vector<std::string>{"SNSPopup"}));
        // With the answer held back, the panel can be checked between the press and the outcome;
        // otherwise the link might be over before the first look.
        Identity().Hold();
        Press(popup->GetGameObject(), "TwitterButton");
        EXPECT_TRUE(PanelRaised());
        Identity().Release();
        // Stops as soon as any popup is placed, which is before it has finished opening, so the
        // panel must still be up just after.
        ASSERT_TRUE(RunUntil([&] { return !Under(popup->GetGameObject()->GetTransform()).empty(); }, 500));
        EXPECT_EQ(Under(popup->GetGameObject()->GetTransform()), (std::vector<std::string>{c.popup}));
        EXPECT_TRUE(PanelRaised());  // until the result popup has opened
        AdvanceGameMs(300);
        EXPECT_FALSE(PanelRaised());

        const auto requests = Identity().Requests();
        ASSERT_FALSE(requests.empty());
        // The link has to be the latest request: a case that succeeded ends with an unlink, which
        // would otherwise be last.
        EXPECT_EQ(requests.back().op, IdentityOp::LinkWithProvider);
        EXPECT_EQ(requests.back().body["customParameters"]["prompt"], "select_account");
        // The next case opens its own account popup and expects it to be the only one on the
        // canvas.
        plat::Destroy(popup->GetGameObject());
        Frame();
        if (c.outcome.kind == Scripted::Kind::Succeed) {
            // The account must be without a provider again, since the account entry would open the
            // unlink confirmation for a linked one.
            ASSERT_TRUE(Await(AuthService::DefaultInstance().Unlink(kTwitter)).IsSucceeded());
        }
    }
}

TEST_F(AccountAtHome, AGoogleClientLinkThatFailsLowersThePanelAndShowsNothing) {
    Identity().SetProviderOutcome(kGoogle, Scripted::Cancel());
    auto popup = OpenAccountPopup();
    Identity().Hold();
    Press(popup->GetGameObject(), "GoogleSignInButton");
    EXPECT_TRUE(PanelRaised());
    Identity().Release();
    // A popup that must not appear needs time in which it could have; checking at once would prove
    // nothing. Unlike the cancelled Twitter link, this one reports nothing to the player.
    Frame(100);
    EXPECT_FALSE(PanelRaised());
    EXPECT_TRUE(Under(popup->GetGameObject()->GetTransform()).empty());
    EXPECT_EQ(Providers(), std::vector<std::string>{});
}

// No outcome is scripted here, and the double then lets the link succeed.
TEST_F(AccountAtHome, AGoogleClientLinkLinksTheAccountAndShowsTheCompletion) {
    auto popup = OpenAccountPopup();
    Press(popup->GetGameObject(), "GoogleSignInButton");
    ASSERT_TRUE(RunUntil([&] { return !Under(popup->GetGameObject()->GetTransform()).empty(); }, 500));
    EXPECT_EQ(Under(popup->GetGameObject()->GetTransform()), (std::vector<std::string>{"SNSPopup_Complete"}));
    AdvanceGameMs(300);
    EXPECT_FALSE(PanelRaised());
    EXPECT_EQ(Providers(), (std::vector<std::string>{kGoogle}));
}

TEST_F(AccountAtHome, ALinkWithNoAccountSignedInShowsTheException) {
    auto popup = OpenAccountPopup();
    // Signed out only after the popup is open, so the press meets a missing account. The count at
    // the end shows that the failure is found before any link request is sent.
    AuthService::DefaultInstance().SignOut();
    Frame();
    Press(popup->GetGameObject(), "TwitterButton");
    ASSERT_TRUE(RunUntil([&] { return !Under(popup->GetGameObject()->GetTransform()).empty(); }, 500));
    EXPECT_EQ(Under(popup->GetGameObject()->GetTransform()), (std::vector<std::string>{"SNSPopup_Exception"}));
    EXPECT_EQ(Identity().RequestCount(IdentityOp::LinkWithProvider), 0);
}

TEST_F(AccountAtHome, TwoOutcomesOfOneFrameShowOneResultPopupPerFrameCancelFirst) {
    auto popup = OpenAccountPopup();
    // Sets the outcome flags directly to get both in one frame, which a single link would not
    // give. Each frame clears one flag and starts its popup, so the exception waits for the second
    // frame.
    popup->isCancel = true;
    popup->isException = true;
    Frame();
    EXPECT_FALSE(popup->isCancel);
    EXPECT_TRUE(popup->isException);
    Frame();
    EXPECT_FALSE(popup->isException);
    // Lets both result popups load; their order under the parent is the order in which they were
    // placed.
    Frame(20);
    EXPECT_EQ(Under(popup->GetGameObject()->GetTransform()),
              (std::vector<std::string>{"SNSPopup_Cancel", "SNSPopup_Exception"}));
}

TEST_F(AccountAtHome, AnOutcomeForAClosedPopupChangesNothingAndLeavesNoPanelUp) {
    auto popup = OpenAccountPopup();
    Identity().Hold();
    Press(popup->GetGameObject(), "TwitterButton");
    // Closes the popup while its request is pending, so the released answer finds its receiver
    // gone. The panel raised by the press must come down all the same.
    plat::Destroy(popup->GetGameObject());
    Frame();
    Identity().Release();
    Frame(100);
    EXPECT_FALSE(PanelRaised());
    EXPECT_TRUE(OnCanvas().empty());
    // Searches the whole scene, since a late result popup could have been placed somewhere other
    // than the canvas.
    EXPECT_FALSE(plat::FindObjectOfType<SimplePopup>());
}

TEST_F(AccountAtHome, TheUnlinkChainRemovesOnlyTheFirstLinkedSignIn) {
    // Twitter is linked first, so it is the one to go and Google the one to stay.
    LinkDirectly(kTwitter);
    LinkDirectly(kGoogle);
    Run(home->SNSPopupView_Other());
    Frame(5);
    ASSERT_EQ(OnCanvas(), (std::vector<std::string>{"SNSPopup_Temp"}));
    PressOnCanvas("SNSPopup_Temp", "OKButton");
    Frame(5);
    ASSERT_EQ(OnCanvas(), (std::vector<std::string>{"SNSPopup_Unlink_2"}));
    PressOnCanvas("SNSPopup_Unlink_2", "OKButton");
    // The wait ends on any popup, so it relies on the second confirmation having left the canvas;
    // the name is checked right after.
    ASSERT_TRUE(RunUntil([&] { return !OnCanvas().empty(); }, 500));
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"SNSPopup_Unlink_3"}));
    EXPECT_EQ(Providers(), (std::vector<std::string>{kGoogle}));
    PressOnCanvas("SNSPopup_Unlink_3", "CloseButton");
    Frame(2);
    EXPECT_TRUE(OnCanvas().empty());

    // Neither the link nor the unlink wrote the account or its tokens to the log.
    const auto uid = AuthService::DefaultInstance().CurrentUser()->uid;
    auto token = AuthService::DefaultInstance().GetIdToken(false);
    const auto idToken = Await(token).value;
    // An empty token would be found in any line and fail each check below for the wrong reason.
    ASSERT_FALSE(idToken.empty());
    for (const auto& [level, line] : Lines()) {
        EXPECT_EQ(line.find(uid), std::string::npos) << line;
        EXPECT_EQ(line.find(idToken), std::string::npos) << line;
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    }
}

TEST_F(AccountAtHome, CloseOnTheSecondConfirmationKeepsTheLink) {
    LinkDirectly(kTwitter);
    Run(home->SNSPopupView_Other());
    Frame(5);
    PressOnCanvas("SNSPopup_Temp", "OKButton");
    Frame(5);
    PressOnCanvas("SNSPopup_Unlink_2", "CloseButton");
    // Leaves time for an unlink to start, so that the unchanged provider and the request count of
    // 0 mean something.
    Frame(50);
    EXPECT_TRUE(OnCanvas().empty());
    EXPECT_EQ(Providers(), (std::vector<std::string>{kTwitter}));
    EXPECT_EQ(Identity().RequestCount(IdentityOp::Unlink), 0);
}

TEST_F(AccountAtHome, AnAccountWithoutProvidersGoesStraightToTheCompletion) {
    // Called directly, which skips both confirmations. With no provider to remove it sends no
    // request and still reports completion.
    SNSPopup_Unlink::Unlink();
    ASSERT_TRUE(RunUntil([&] { return !OnCanvas().empty(); }, 500));
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"SNSPopup_Unlink_3"}));
    EXPECT_EQ(Identity().RequestCount(IdentityOp::Unlink), 0);
}

TEST_F(AccountAtHome, ProvidersOfOtherKindsAreLoggedAndShowNoPopup) {
    // A provider that the unlink does not handle: the link stays and the only trace is a log line.
    LinkDirectly("facebook.com");
    SNSPopup_Unlink::Unlink();
    Frame(100);
    EXPECT_TRUE(OnCanvas().empty());
    EXPECT_EQ(Providers(), (std::vector<std::string>{"facebook.com"}));
    bool logged = false;
    // One matching line is enough, and it must match in full.
    for (const auto& [level, line] : Lines()) logged |= line == "SNS Unlink ProviderID Not Found";
    EXPECT_TRUE(logged);
}

TEST_F(AccountAtHome, AFailedUnlinkShowsTheExceptionInsteadOfTheCompletion) {
    LinkDirectly(kTwitter);
    // Scripted after the link has been made, so the failure meets the unlink alone. The provider
    // is still listed afterwards.
    Identity().ScriptNext(IdentityOp::Unlink, Scripted::Fail());
    SNSPopup_Unlink::Unlink();
    ASSERT_TRUE(RunUntil([&] { return !OnCanvas().empty(); }, 500));
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"SNSPopup_Exception"}));
    EXPECT_EQ(Providers(), (std::vector<std::string>{kTwitter}));
}

}  // namespace

namespace {

TEST_F(AccountAtHome, TheOtherPageEntriesOpenTheNoticesAndTheAccountPopupUnderTheHomeCanvas) {
    Content().RegisterTemplate("Notice_FirstView_PopUp",
                               plat::Template{"Notice_FirstView_PopUp", [](plat::Ref<plat::GameObject>) {}});
    Run(ui->Other());
    // The page change's server-state check may greet a new day; that is not what this test looks at.
    if (auto greeting = home->_CanvasTransform->Find("DateChangePopup(Clone)"))
        plat::Destroy(greeting->GetGameObject());
    Frame(5);
    auto other = plat::GameObject::Find("Canvas/VelmoraPage/Pages/Other");
    ASSERT_TRUE(other);
    int entries = 0;
    // Find would return the first match and hide a duplicate, so the entries are counted; each
    // comparison adds 0 or 1.
    for (int i = 0; i < other->GetTransform()->ChildCount(); ++i)
        entries += other->GetTransform()->GetChild(i)->GetGameObject()->Name() == "SNSButton";
    EXPECT_EQ(entries, 1);
    Press(other, "SNSButton");
    Frame(10);
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"SNSPopup"}));
    // The account popup has to leave the canvas first, or the last check would list it beside the
    // notices.
    plat::Destroy(plat::FindObjectOfType<googleSignIn>()->GetGameObject());
    Frame();
    Press(other, "NoticeButton");
    Frame(10);
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"Notice_FirstView_PopUp"}));
}

}  // namespace
