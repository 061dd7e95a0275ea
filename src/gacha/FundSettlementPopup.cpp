/*
 * Builds the notice popup and opens its web page. The template from Prefab creates the overlay,
 * target and close button and stores the address; Init then puts a web view on a holder object
 * under the popup, framed to the target. No page events are listened to, so the outcome of the
 * load changes nothing here.
 */
#include "gacha/FundSettlementPopup.h"

#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

plat::Task<> FundSettlementPopup::Init() {
    // The holder doubles as the mark of an open page, so a repeated call does nothing.
    if (holder_) co_return;
    holder_ = plat::GameObject::Create("WebViewObject", GetTransform());
    webView = holder_->AddComponent<plat::WebView>();
    if (target) webView->SetFrame(target->ScreenRect());
    // The view refuses an address that is not a web page, with a warning.
    webView->Load(Url);
    webView->Show();
}

void FundSettlementPopup::Close() {
    plat::Destroy(holder_);
    plat::Destroy(GetGameObject());
}

plat::Template FundSettlementPopup::Prefab(std::function<std::string()> url) {
    return {std::string(kTemplate), [url = std::move(url)](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<FundSettlementPopup>();
                const auto transform = root->GetTransform();
                plat::GameObject::Create("Overlay", transform)->AddComponent<plat::Image>()->SetBlocksScreen(true);
                popup->Url = url();
                popup->target = plat::GameObject::Create("Target", transform)->GetTransform();
                popup->target->SetSizeDelta({1000, 1500});
                auto close = plat::GameObject::Create("CloseButton", transform)->AddComponent<plat::Button>();
                close->Clicked().AddListener([popup] {
                    if (popup) popup->Close();
                });
            }};
}
