/*
 * Tests the terms popup of the title: accepting, cancelling, and opening the two legal pages from
 * it. Each test enters through ToConsent, whose argument says whether the player already has a
 * name, and so whether accepting leads to "Home" or to the name popup. The tests press the popup's
 * buttons and judge by the requests that reached the server and by what is placed in the scene.
 * Where a request or a page must still be out, the server is held and frames run free, and both
 * are put back before the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ProtocolID.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputEvent.h"
#include "startup/LegalPages.h"
#include "tests/startup/FirstRunFixture.h"
#include "tests/support/InputDriver.h"

namespace {

constexpr int kStartUp = static_cast<int>(ProtocolID::StartUp);
constexpr int kKiyakuUp = static_cast<int>(ProtocolID::KiyakuUp);
constexpr int kPlayerNameChange = static_cast<int>(ProtocolID::PlayerNameChange);
constexpr int kServerTimeGet = static_cast<int>(ProtocolID::ServerTimeGet);

class TermsConsent : public FirstRunFixture {
  protected:
    // Counts over the whole test, calls made on the way to the popup included; each match adds 1.
    int CallCount(int id) {
        int n = 0;
        for (int call : Calls()) n += call == id;
        return n;
    }
    // Three taps on OK within one frame, as an impatient finger gives them.
    void TripleTap(const plat::Ref<plat::Button>& ok) {
        // The taps are queued instead of sent through Click, so that all three are waiting when
        // the single frame runs.
        for (int i = 0; i < 3; ++i)
            Input().Queue(plat::InputEvent::On(plat::InputEvent::Kind::Click, ok->GetGameObject()));
        Frame();
    }
};

TEST_F(TermsConsent, ATripleTapOnOkSendsOneConsentAndTheTitleAsksForTheNameOnce) {
    auto consent = ToConsent(false);
    ASSERT_TRUE(consent);
    const auto ok = consent->Ok;
    server.Hold();  // the consent call is still out while the taps come
    // Frames must not wait for the held server, or the popup could not be looked at while its call
    // is still out.
    FreeRunExternal();
    TripleTap(ok);
    // Both buttons have to be locked from the frame of the taps until the answer comes, so that
    // neither a second consent nor a cancel can cross the first.
    EXPECT_FALSE(ok->Interactable());
    EXPECT_FALSE(consent->Cancel->Interactable());
    EXPECT_FALSE(Click(ok));
    EXPECT_FALSE(Click(consent->Cancel));
    server.Release();
    FreeRunExternal(false);
    ASSERT_TRUE(RunUntil([] { return !plat::FindObjectOfType<TitleKiyakuPopUp>(); }, 100));
    // The title needs some frames to act on the consent, and a name popup opened twice would have
    // time to show.
    Frame(20);

    ASSERT_EQ(server.RequestsOf<KiyakuUpReq>().size(), 1u);
    EXPECT_EQ(server.RequestsOf<KiyakuUpReq>()[0]->Flag, 1);
    EXPECT_FALSE(Title::IsKiyaku);  // consumed by the next pass
    EXPECT_EQ(Placed("Canvas"), (std::vector<std::string>{"PlayerNameChange"}));
}

TEST_F(TermsConsent, AfterTheConsentAPlayerWithANameGoesStraightToLoading) {
    auto consent = ToConsent(true);
    ASSERT_TRUE(Click(consent->Ok));
    ASSERT_TRUE(RunUntil([] { return InHome(); }, 400));
    EXPECT_EQ(CallCount(kKiyakuUp), 1);
    EXPECT_EQ(CallCount(kPlayerNameChange), 0);
    // The server time is the first call after the terms, so a count of one shows that the rest of
    // the road ran once.
    EXPECT_EQ(CallCount(kServerTimeGet), 1);
}

TEST_F(TermsConsent, AConsentTheServerDidNotAnswerStillCountsOnTheTitle) {
    auto consent = ToConsent(false);
    // Scripted once the popup is open and before the OK that sends the call, so only the consent
    // itself goes wrong.
    server.On<KiyakuUpReq>().Reply(99);
    ASSERT_TRUE(Click(consent->Ok));
    ASSERT_TRUE(RunUntil([] { return !plat::FindObjectOfType<TitleKiyakuPopUp>(); }, 100));
    Frame(20);
    // The failure is only logged: the popup has closed, and the title asks for the name just as it
    // does after a success.
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "KiyakuUp"));
    EXPECT_EQ(Placed("Canvas"), (std::vector<std::string>{"PlayerNameChange"}));
}

TEST_F(TermsConsent, CancelGoesBackToTheLogoAndTheVersionCheckRunsAgain) {
    auto consent = ToConsent(false);
    ASSERT_TRUE(Click(consent->Cancel));
    ASSERT_TRUE(RunUntil([] { return plat::SceneManager::GetActiveScene().Name() == "Logo"; }, 10));
    EXPECT_FALSE(plat::FindObjectOfType<TitleKiyakuPopUp>());
    // The flag is static, so if cancelling raised it, the next title would take the terms as
    // accepted.
    EXPECT_FALSE(Title::IsKiyaku);
    // One version check belongs to the first title and the second to the new pass through "Logo".
    ASSERT_TRUE(RunUntil([&] { return CallCount(kStartUp) == 2; }, 1000));
    EXPECT_EQ(CallCount(kKiyakuUp), 0);
    // The new title may not be loaded yet, so it is tested for null before its start control is
    // read.
    EXPECT_TRUE(RunUntil([&] { return TitleScene() && TitleScene()->GameStartButton->ActiveSelf(); }, 500));
}

TEST_F(TermsConsent, TheTermsAndThePrivacyPolicyOpenUnderThePopupAndClosingOneLeavesEveryButtonWorking) {
    auto consent = ToConsent(false);
    // One legal page: the button that opens it, the name of its popup under the consent, and the
    // path its view has to load.
    struct Page {
        plat::Ref<plat::Button> button;
        std::string popup;
        std::string path;
    };
    for (const auto& page : {Page{consent->Terms, "Terms_of_service_PopUp", "/terms.html"},
                             Page{consent->Privacy, "PrivacyPolicy_PopUp", "/privacy.html"}}) {
        ASSERT_TRUE(Click(page.button)) << page.popup;
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Under(consent, page.popup)); }, 50)) << page.popup;
        auto opened = Under(consent, page.popup)->GetComponent<WebPagePopup>();
        // The view can still be missing when the popup appears, and its status comes later with
        // the page, so the wait tests for both in this order.
        ASSERT_TRUE(RunUntil([&] { return opened->webView && opened->webView->LastStatus() == 200; }, 50));
        EXPECT_EQ(opened->webView->Url(), Pages().Url(page.path));
        // The page covers the consent: its buttons are out of reach until it closes.
        EXPECT_FALSE(Click(consent->Ok));
        ASSERT_TRUE(Click(opened->GetGameObject()->GetTransform()->Find("CloseButton")->GetGameObject()));
        Frame();
        EXPECT_FALSE(Under(consent, page.popup));
    }
    for (const auto& button : {consent->Ok, consent->Cancel, consent->Terms, consent->Privacy})
        EXPECT_TRUE(button->IsInteractable()) << button->Name();
    // Opening a page a second time and then accepting shows that closing one leaves nothing behind
    // that blocks either the pages or the consent.
    ASSERT_TRUE(Click(consent->Privacy));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Under(consent, "PrivacyPolicy_PopUp")); }, 50));
    Click(Under(consent, "PrivacyPolicy_PopUp")->GetTransform()->Find("CloseButton")->GetGameObject());
    Frame();
    ASSERT_TRUE(Click(consent->Ok));
    ASSERT_TRUE(RunUntil([] { return !plat::FindObjectOfType<TitleKiyakuPopUp>(); }, 100));
    EXPECT_EQ(server.RequestsOf<KiyakuUpReq>().size(), 1u);
}

TEST_F(TermsConsent, AnOpenPageGoesWithTheConsentPopup) {
    auto consent = ToConsent(false);
    Pages().Hold();  // the page is still loading when the consent goes
    FreeRunExternal();
    ASSERT_TRUE(Click(consent->Terms));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Under(consent, "Terms_of_service_PopUp")); }, 50));
    // The loading display must be seen on before the popup is destroyed; otherwise finding it off
    // at the end would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return loading->GetGameObject()->ActiveSelf(); }, 20));
    // Only the consent is destroyed here. The page under it, the web view object and the loading
    // display have to go with it.
    plat::Destroy(consent->GetGameObject());
    Frame();
    // The held answer is let in after its popup has gone, so the checks also show that a late page
    // brings nothing back.
    Pages().Release();
    FreeRunExternal(false);
    Frame(5);
    EXPECT_FALSE(plat::FindObjectOfType<TermsPopup>());
    EXPECT_FALSE(plat::GameObject::Find("WebViewObject"));
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
}

TEST_F(TermsConsent, APageThatCannotBeLoadedLeavesThePopupAsItWas) {
    auto consent = ToConsent(false);
    // The failure is set for the terms popup alone, so the privacy button is still expected to
    // work afterwards.
    plat::assets::Content::Instance().InjectFailure(std::string(TitleKiyakuPopUp::kTermsPopUp));
    ASSERT_TRUE(Click(consent->Terms));
    Frame(5);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "AssetBundle Load Error. AssetName : Terms_of_service_PopUp"));
    EXPECT_FALSE(Under(consent, "Terms_of_service_PopUp"));
    EXPECT_TRUE(Click(consent->Privacy));
    EXPECT_TRUE(consent->Ok->IsInteractable());
}

}  // namespace
