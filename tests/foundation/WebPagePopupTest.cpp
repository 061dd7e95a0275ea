/*
 * Opens the web page popup against a local test server and follows the loading overlay from the
 * start of a load until the page is loaded, fails or is closed. Pages are served in SetUp before a
 * popup asks for them. The popup's Init is left running, and the tests poll the overlay while the
 * load goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/WebPagePopup.h"
#include "platform/base/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/content/ContentServer.h"

namespace {

class WebPage : public ManagerFixture {
  protected:
    plat::testing::ContentServer& Web() { return Extension<plat::testing::ContentServer>(); }

    void SetUp() override {
        ManagerFixture::SetUp();
        plat::EventSystem::CreateDefault();
        Web().Serve("/terms.html", "<h1>利用規約</h1>", "text/html; charset=utf-8");
        Web().ServeStatus("/gone.html", 404, "not here");
    }

    // The page placed as its openers place it, Init started without waiting.
    plat::Ref<WebPagePopup> Open(const std::string& url) {
        auto popup = plat::Instantiate(WebPagePopup::Prefab<WebPagePopup>("Page_PopUp", [url] {
                         return url;
                     }))->GetComponent<WebPagePopup>();
        // Not awaited, so that the caller can look at the popup while its page is still loading.
        popup->Init().Forget();
        return popup;
    }
    bool OverlayShown() const { return loading->GetGameObject()->ActiveSelf(); }
    void CloseWithItsButton(const plat::Ref<WebPagePopup>& popup) {
        ASSERT_TRUE(Click(popup->GetTransform()->Find("CloseButton")->GetGameObject()));
    }
};

TEST_F(WebPage, TheOverlayShowsOverTheViewFromPageStartUntilThePageHasLoaded) {
    for (const std::string path : {"/terms.html", "/gone.html"}) {
        SCOPED_TRACE(path);
        auto popup = Open(Web().Url(path));
        ASSERT_TRUE(popup->webView);
        EXPECT_EQ(popup->webView->Frame(), popup->target->ScreenRect());
        EXPECT_EQ(popup->webView->BackgroundColor(), plat::Color::Clear());
        EXPECT_TRUE(popup->webView->Visible());
        EXPECT_EQ(popup->webView->GetTransform()->Parent(), popup->GetTransform());

        ASSERT_TRUE(RunUntil([&] { return OverlayShown(); }, 5));
        EXPECT_EQ(loading->GetTransform()->LocalScale().x, 0.5f);  // its web-view form
        EXPECT_TRUE(popup->LoadingBack->Enabled());
        ASSERT_TRUE(RunUntil([&] { return !OverlayShown(); }, 50));
        EXPECT_FALSE(popup->LoadingBack->Enabled());
        // A 404 answer is still a page that loads, so the overlay and the placeholder go away just
        // as they do for a 200.
        EXPECT_EQ(popup->webView->LastStatus(), path == "/terms.html" ? 200 : 404);

        CloseWithItsButton(popup);
        Frame();
        EXPECT_FALSE(popup);
        EXPECT_FALSE(plat::GameObject::Find("WebViewObject"));
    }
}

TEST_F(WebPage, APageClosedOrTakenAwayWhileLoadingLeavesNoOverlayAndNoHolder) {
    // The held server keeps the page from finishing, so the overlay can go down only because the
    // popup goes away.
    Web().Hold();
    FreeRunExternal();
    for (const bool withButton : {true, false}) {
        SCOPED_TRACE(withButton ? "closed" : "destroyed with its parent");
        auto parent = plat::GameObject::Create("Parent");
        auto popup = Open(Web().Url("/terms.html"));
        // Puts the popup below the parent, so that destroying the parent takes the popup along
        // without its close button.
        popup->GetTransform()->SetParent(parent->GetTransform());
        ASSERT_TRUE(RunUntil([&] { return OverlayShown(); }, 5));
        if (withButton) {
            CloseWithItsButton(popup);
        } else {
            plat::Destroy(parent);
        }
        Frame();
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(popup);
        EXPECT_FALSE(plat::GameObject::Find("WebViewObject"));
        plat::Destroy(parent);
    }
    // Lets the held answers out after both popups are gone; a late one must not raise the overlay
    // again.
    Web().Release();
    FreeRunExternal(false);
    Frame(3);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(WebPage, APageThatFailsHidesTheOverlayAndKeepsItsPlaceholder) {
    Web().Stop();  // nothing answers at the address any more
    auto popup = Open(Web().Url("/terms.html"));
    ASSERT_TRUE(RunUntil([&] { return OverlayShown(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return !OverlayShown(); }, 200));
    // Unlike the 404 case above, no page arrived here, so the placeholder stays on and the popup
    // stays open.
    EXPECT_TRUE(popup->LoadingBack->Enabled());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Warning, "Page_PopUp(Clone): the page did not load"));
    EXPECT_TRUE(popup);
}

}  // namespace
