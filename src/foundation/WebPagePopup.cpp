/*
 * Shows a web page over the popup and keeps the loading overlay up while it loads. Build lays out
 * the template's children and stores the address; Init later creates the web view, whose events
 * drive the rest. A page start raises the overlay, and a finish, an error or the popup's
 * destruction lowers it through HideOverlay.
 */
#include "foundation/WebPagePopup.h"

#include <fmt/format.h>

#include <cctype>
#include <string>

#include "foundation/Loading.h"
#include "platform/base/Color.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace {
bool IsWebAddress(const std::string& url) {
    auto lower = [&](std::size_t n) {
        std::string head = url.substr(0, n);
        for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return head;
    };
    return lower(7) == "http://" || lower(8) == "https://";
}
}  // namespace

plat::Task<> WebPagePopup::Init() {
    // A holder means the page is already open, so a second call adds no second view.
    if (holder_) co_return;
    // Only web pages: a script or a local file never reaches the view.
    if (!IsWebAddress(Url)) {
        plat::log::Error(fmt::format("{}: not a web address, the page is not opened", GetGameObject()->Name()));
        co_return;
    }
    holder_ = plat::GameObject::Create("WebViewObject", GetTransform());
    webView = holder_->AddComponent<plat::WebView>();
    if (target) webView->SetFrame(target->ScreenRect());
    webView->SetBackgroundColor(plat::Color::Clear());
    const plat::Ref<WebPagePopup> self(this);
    // Connected before Load, so a start reported at once still raises the overlay.
    webView->PageStarted().Add(self, &WebPagePopup::WebView_OnPageStarted);
    webView->Load(Url);
    webView->Show();
    webView->PageFinished().Add([self](plat::Ref<plat::WebView>, int status, const std::string&) {
        if (self) self->OnPageFinished(status);
    });
    webView->PageErrorReceived().Add([self](plat::Ref<plat::WebView>, int code, const std::string&) {
        if (self) self->OnPageError(code);
    });
}

void WebPagePopup::WebView_OnPageStarted(plat::Ref<plat::WebView>, const std::string&) {
    if (auto loading = Loading::Instance()) loading->On(true);
    overlayShown_ = true;
}

void WebPagePopup::Close() {
    plat::Destroy(holder_);
    plat::Destroy(GetGameObject());
}

void WebPagePopup::OnDestroy() {
    HideOverlay();
}

void WebPagePopup::OnPageFinished(int status) {
    (void)status;
    HideOverlay();
    if (LoadingBack) LoadingBack->SetEnabled(false);
}

// The page stays on its placeholder; the overlay must not stay over it.
void WebPagePopup::OnPageError(int code) {
    plat::log::Warning(fmt::format("{}: the page did not load ({})", GetGameObject()->Name(), code));
    HideOverlay();
}

void WebPagePopup::HideOverlay() {
    // Off is called only for an overlay this popup raised: a finish followed by OnDestroy lowers
    // it once, and one raised elsewhere stays.
    if (!overlayShown_) return;
    overlayShown_ = false;
    if (auto loading = Loading::Instance()) loading->Off();
}

void WebPagePopup::Build(plat::Ref<WebPagePopup> popup, std::string url) {
    const auto root = popup->GetTransform();
    plat::GameObject::Create("Overlay", root)->AddComponent<plat::Image>()->SetBlocksScreen(true);
    popup->Url = std::move(url);
    popup->target = plat::GameObject::Create("Target", root)->GetTransform();
    popup->target->SetSizeDelta({1000, 1500});
    popup->LoadingBack = plat::GameObject::Create("LoadingBack", root)->AddComponent<plat::Image>();
    auto close = plat::GameObject::Create("CloseButton", root)->AddComponent<plat::Button>();
    close->Clicked().AddListener([popup] {
        if (popup) popup->Close();
    });
}
