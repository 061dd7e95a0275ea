/*
 * Opens the gacha and legal web popups against a local content server and follows the loading
 * overlay while they load. A test places a popup from its template, starts Init without awaiting
 * it, then runs frames until the overlay or the popup's own LoadingBack changes. The link settings
 * are shared by all tests here, so the fixture saves them in SetUp and puts them back in TearDown.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/AssetLoader.h"
#include "foundation/LinkSettings.h"
#include "gacha/GachaContent.h"
#include "gacha/ShopPages.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/content/ContentServer.h"

namespace {

class ShopPages : public ManagerFixture {
  protected:
    plat::testing::ContentServer& Web() { return Extension<plat::testing::ContentServer>(); }

    // The base comes first because Web() takes the content server from it. One path answers
    // normally and one with 404, so both endings of a load can be tried.
    void SetUp() override {
        ManagerFixture::SetUp();
        plat::EventSystem::CreateDefault();
        GachaContent::Register();
        Web().Serve("/pickup.html", "<h1>ピックアップ</h1>", "text/html; charset=utf-8");
        Web().ServeStatus("/gone.html", 404, "not here");
        saved_ = LinkSettings::Current();
    }
    void TearDown() override {
        LinkSettings::Set(saved_);
        ManagerFixture::TearDown();
    }

    // Loads the popup named by the page type's own kTemplate and waits for the instance. Nothing
    // is requested yet: each test calls Init itself.
    template <class Page>
    plat::Ref<Page> Place() {
        auto loader = AssetLoader::Instance();
        return Await(loader->template LoadInstantiate<Page>(std::string(Page::kTemplate)));
    }
    bool OverlayShown() const { return loading->GetGameObject()->ActiveSelf(); }

    LinkSettings saved_;
};

TEST_F(ShopPages, TheGachaPagesShowTheOverlayFromStartToFinishWhateverTheStatus) {
    for (const std::string path : {"/pickup.html", "/gone.html"}) {
        SCOPED_TRACE(path);
        auto popup = Place<GachaPickupPopup>();
        popup->Init(Web().Url(path)).Forget();
        // The overlay has to be seen up first. Without this wait, the next one could pass at once,
        // before the load had begun.
        ASSERT_TRUE(RunUntil([&] { return OverlayShown(); }, 5));
        EXPECT_TRUE(popup->LoadingBack->Enabled());
        ASSERT_TRUE(RunUntil([&] { return !OverlayShown(); }, 50));
        EXPECT_FALSE(popup->LoadingBack->Enabled());
        EXPECT_EQ(popup->webView->LastStatus(), path == "/pickup.html" ? 200 : 404);
        popup->Close();
        // The closed popup's web view is gone after one frame, so the second path starts without
        // the first one's object.
        Frame();
        EXPECT_FALSE(plat::GameObject::Find("WebViewObject"));
    }
}

TEST_F(ShopPages, TheLegalPagesOpenTheAddressOfTheirSetting) {
    auto settings = LinkSettings::Current();
    settings.SpecificCommerceUrl = Web().Url("/pickup.html");
    settings.ActOnSettlementUrl = Web().Url("/gone.html");
    // The settings go in before the popups are placed, since Url already holds the address before
    // Init runs.
    LinkSettings::Set(settings);
    auto commerce = Place<SpecificCommercePopup>();
    auto settlement = Place<ActOnSettlementPopup>();
    EXPECT_EQ(commerce->Url, settings.SpecificCommerceUrl);
    EXPECT_EQ(settlement->Url, settings.ActOnSettlementUrl);
    commerce->Init().Forget();
    ASSERT_TRUE(RunUntil([&] { return !commerce->LoadingBack->Enabled(); }, 50));
    EXPECT_EQ(commerce->webView->LastStatus(), 200);
}

TEST_F(ShopPages, AProbabilityPageClosedWhileLoadingTakesTheOverlayWithIt) {
    // The held answer keeps the page loading while the popup is closed. Release() and
    // FreeRunExternal(false) undo both calls further down.
    Web().Hold();
    FreeRunExternal();
    auto popup = Place<GachaProbabilityPopup>();
    popup->Init(Web().Url("/pickup.html")).Forget();
    ASSERT_TRUE(RunUntil([&] { return OverlayShown(); }, 5));
    popup->Close();
    Frame();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(popup);
    Web().Release();
    FreeRunExternal(false);
    // The answer now arrives for a popup that no longer exists. Three frames give it the chance to
    // raise the overlay again, which must not happen.
    Frame(3);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(ShopPages, AnAddressThatIsNoWebPageIsRefusedWithoutOverlay) {
    for (const std::string url : {"javascript:alert(1)", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(url);
        auto popup = Place<GachaPickupPopup>();
        popup->Init(url).Forget();
        Frame(3);
        EXPECT_FALSE(OverlayShown());
        // A refused address never gets as far as creating a web view. The popup itself stays open,
        // so the test closes it before the next address.
        EXPECT_FALSE(popup->webView);
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "GachaPickup_PopUp(Clone): not a web address"));
        popup->Close();
        Frame();
    }
}

}  // namespace
