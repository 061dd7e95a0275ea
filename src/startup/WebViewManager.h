#pragma once

#include <string>
#include <string_view>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/web/WebView.h"

// The notice detail view of the home scene: one frame and one web view per opening, under the home
// canvas. Back shows a freshly loaded list; Close returns to the home screen. The web view lives under
// its frame, so both end together.
class WebViewManager : public SingletonManager<WebViewManager> {
  public:
    static constexpr std::string_view kTemplate = "Notice_DetailView_PopUp";
    static constexpr int kBackChild = 2;
    static constexpr int kCloseChild = 3;
    static constexpr int kPageChild = 4;

    plat::Ref<plat::WebView> webView;
    plat::Ref<plat::Transform> Frame;
    plat::Ref<plat::Button> CloseButton;
    plat::Ref<plat::Button> BackButton;

    // The home scene's manager, made there on first use.
    static plat::Ref<WebViewManager> Ensure();

    // Starts and returns at once.
    plat::Task<> Oshirase(std::string url);
    void WebView_OnPageStarted(plat::Ref<plat::WebView> view, const std::string& url);

    // The frame: overlay, title, back button, close button, then the page area.
    static plat::Template Prefab();

  protected:
    void OnDestroy() override;

  private:
    void EndFrame(plat::Ref<plat::GameObject> frame, plat::Ref<plat::WebView> view, bool back);
    void HideOverlay();

    bool overlayShown_ = false;
};
