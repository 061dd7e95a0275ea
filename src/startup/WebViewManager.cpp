/*
 * Shows a web page inside a frame placed under the home canvas. Oshirase loads the frame template,
 * hooks up the two buttons and the page events, then loads the address and shows the view. The
 * page events raise and lower the shared loading overlay, and overlayShown_ records whether this
 * manager has raised it. Both buttons finish in EndFrame, which hides the view, lowers the overlay
 * and destroys the frame.
 */
#include "startup/WebViewManager.h"

#include <fmt/format.h>

#include <memory>

#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "platform/base/Color.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"

plat::Ref<WebViewManager> WebViewManager::Ensure() {
    if (auto found = plat::FindObjectOfType<WebViewManager>()) return found;
    return plat::GameObject::Create("WebViewManager")->AddComponent<WebViewManager>();
}

plat::Task<> WebViewManager::Oshirase(std::string url) {
    plat::Ref<WebViewManager> self(this);
    auto home = HomeManager::Instance();
    auto loader = AssetLoader::Instance();
    if (!home || !loader) co_return;
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::string(kTemplate));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader has logged the address
    }
    // The home scene can go away during the template load, so its manager is fetched again and
    // self is checked before anything is placed.
    home = HomeManager::Instance();
    if (!self || !home) co_return;
    auto frame = plat::Instantiate(*prefab, home->_CanvasTransform);
    Frame = frame->GetTransform();
    // The page area has the highest index used, 4, so a frame with four children is refused and
    // one with five also covers both buttons.
    if (Frame->ChildCount() <= kPageChild) {
        plat::log::Error(fmt::format("WebViewManager: \"{}\" lacks its page area", kTemplate));
        plat::Destroy(frame);
        co_return;
    }
    auto holder = plat::GameObject::Create("WebViewObject", Frame);
    auto view = holder->AddComponent<plat::WebView>();
    webView = view;
    BackButton = Frame->GetChild(kBackChild)->GetGameObject()->GetComponent<plat::Button>();
    CloseButton = Frame->GetChild(kCloseChild)->GetGameObject()->GetComponent<plat::Button>();
    if (BackButton)
        BackButton->Clicked().AddListener([self, frame, view] {
            // Uses the frame and view captured at this opening, because a later Oshirase
            // overwrites the members and the button must still end its own frame.
            if (self) self->EndFrame(frame, view, true);
        });
    if (CloseButton)
        CloseButton->Clicked().AddListener([self, frame, view] {
            if (self) self->EndFrame(frame, view, false);
        });
    auto page = Frame->GetChild(kPageChild);
    view->SetFrame(page->ScreenRect());
    view->SetBackgroundColor(plat::Color::Clear());
    view->PageStarted().Add(self, &WebViewManager::WebView_OnPageStarted);
    auto placeholder = page->GetGameObject()->GetComponent<plat::Image>();
    view->PageFinished().Add([self, placeholder](plat::Ref<plat::WebView>, int, const std::string&) {
        if (self) self->HideOverlay();
        // The view's background is clear, so the placeholder could show through the finished page
        // if it stayed on.
        if (placeholder) placeholder->SetEnabled(false);
    });
    // A page that fails keeps its placeholder, but the overlay must not stay over it.
    view->PageErrorReceived().Add([self](plat::Ref<plat::WebView>, int code, const std::string&) {
        plat::log::Warning(fmt::format("WebViewManager: the notice page did not load ({})", code));
        if (self) self->HideOverlay();
    });
    view->Load(std::move(url));
    view->Show(false, plat::WebViewEdge::None, 0.4f);
}

void WebViewManager::WebView_OnPageStarted(plat::Ref<plat::WebView>, const std::string&) {
    if (auto loading = Loading::Instance()) loading->On(true);
    overlayShown_ = true;
}

void WebViewManager::EndFrame(plat::Ref<plat::GameObject> frame, plat::Ref<plat::WebView> view, bool back) {
    if (view) view->Hide(false, plat::WebViewEdge::None, 0.4f);
    // Leaving during a load can destroy the view before its finish event, so the overlay comes
    // down here.
    HideOverlay();
    if (back)
        if (auto home = HomeManager::Instance()) home->ViewOshirase().Forget();
    if (frame) plat::Destroy(frame);
}

void WebViewManager::HideOverlay() {
    // Finish, error, EndFrame and OnDestroy can all follow one load. The flag lets the first of
    // them call Off and leaves alone an overlay that this manager did not raise.
    if (!overlayShown_) return;
    overlayShown_ = false;
    if (auto loading = Loading::Instance()) loading->Off();
}

void WebViewManager::OnDestroy() {
    HideOverlay();
    SingletonManager<WebViewManager>::OnDestroy();
}

plat::Template WebViewManager::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto t = root->GetTransform();
                // Creation order sets the child indexes: overlay 0, header 1, back 2, close 3,
                // page area 4. They must match kBackChild, kCloseChild and kPageChild, so a child
                // inserted earlier shifts them.
                plat::GameObject::Create("Overlay", t)->AddComponent<plat::Image>()->SetBlocksScreen(true);
                plat::GameObject::Create("Header", t)->AddComponent<plat::Text>()->SetText("お知らせ");
                plat::GameObject::Create("BackButton", t)->AddComponent<plat::Button>();
                plat::GameObject::Create("CloseButton", t)->AddComponent<plat::Button>();
                auto page = plat::GameObject::Create("PageArea", t);
                page->GetTransform()->SetSizeDelta({1000, 1400});
                page->AddComponent<plat::Image>();
            }};
}
