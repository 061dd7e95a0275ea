/*
 * Checks two gacha templates that work without the gacha page: a controller that lays out copies
 * of an item when it starts, and a popup that shows a web page over a target area. Both are loaded
 * through AssetLoader, after SetUp has registered the gacha content. The popup takes its address
 * from the shared LinkSettings, which the fixture saves before a test and puts back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/AssetLoader.h"
#include "foundation/LinkSettings.h"
#include "gacha/FundSettlementPopup.h"
#include "gacha/GachaContent.h"
#include "gacha/GachaScrollController.h"
#include "platform/base/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/content/ContentServer.h"

namespace {

class GachaLeftovers : public ManagerFixture {
  protected:
    plat::testing::ContentServer& Web() { return Extension<plat::testing::ContentServer>(); }

    void SetUp() override {
        ManagerFixture::SetUp();
        plat::EventSystem::CreateDefault();
        GachaContent::Register();
        // The page exists but fails, and its status 500 later tells the test that the answer has
        // arrived.
        Web().ServeStatus("/fund.html", 500, "oops");
        saved_ = LinkSettings::Current();
    }
    void TearDown() override {
        LinkSettings::Set(saved_);
        ManagerFixture::TearDown();
    }
    bool OverlayShown() const { return loading->GetGameObject()->ActiveSelf(); }

    LinkSettings saved_;
};

// Three copies of the rect, side by side: at 0, one and two widths (1080) from the controller's left.
TEST_F(GachaLeftovers, TheScrollControllerPlacesThreeCopiesOfItsTemplateSideBySideWhenItStarts) {
    auto loader = AssetLoader::Instance();
    auto controller =
        Await(loader->LoadInstantiate<GachaScrollController>(std::string(GachaScrollController::kTemplate)));
    ASSERT_TRUE(controller);
    // Loading alone does not place the copies; the controller's start needs a frame.
    Frame();
    const auto strip = controller->GetTransform();
    ASSERT_EQ(strip->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto copy = strip->GetChild(i);
        EXPECT_EQ(copy->GetGameObject()->Name(), "GachaScrollItem(Clone)");
        EXPECT_FLOAT_EQ(copy->AnchoredPosition().x, 1080.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(copy->AnchoredPosition().y, 0.0f);
    }
    Frame(3);
    EXPECT_EQ(strip->ChildCount(), 3) << "only at start";
}

// The setting's page at once over the target, on the view's own background and without the overlay, also
// when the page answers with an error; closing takes the view with the popup.
TEST_F(GachaLeftovers, TheFundSettlementPageShowsAtOnceWithoutOverlayAndClosesWithItsView) {
    auto settings = LinkSettings::Current();
    settings.FundSettlementUrl = Web().Url("/fund.html");
    // Must come before the popup is loaded, since its Url is already filled before Init runs.
    LinkSettings::Set(settings);
    auto loader = AssetLoader::Instance();
    auto popup = Await(loader->LoadInstantiate<FundSettlementPopup>(std::string(FundSettlementPopup::kTemplate)));
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Url, settings.FundSettlementUrl);
    // Not awaited: the checks below must hold straight after the call, before the server has
    // answered.
    popup->Init().Forget();
    ASSERT_TRUE(popup->webView);
    EXPECT_TRUE(popup->webView->Visible());
    EXPECT_EQ(popup->webView->Url(), settings.FundSettlementUrl);
    EXPECT_EQ(popup->webView->Frame().width, popup->target->ScreenRect().width);
    const plat::Color white{1, 1, 1, 1};
    EXPECT_EQ(popup->webView->BackgroundColor(), white);
    // Only once the error has come in does the overlay check cover the failed load as well.
    ASSERT_TRUE(RunUntil([&] { return popup->webView->LastStatus() == 500; }, 50));
    EXPECT_FALSE(OverlayShown());
    const auto close = popup->GetTransform()->Find("CloseButton")->GetGameObject()->GetComponent<plat::Button>();
    ASSERT_TRUE(close->Click());
    // The destruction takes effect with the next frame; after it the ref to the popup tests false.
    Frame();
    EXPECT_FALSE(popup);
    EXPECT_FALSE(plat::GameObject::Find("WebViewObject"));
}

}  // namespace
