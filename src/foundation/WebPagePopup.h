#pragma once

#include <functional>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/web/WebView.h"

// A popup that shows one remote page in a web view over its target area, with the loading overlay
// in its web-view form while the page loads. The legal pages and the shop's pages are each one
// template of it, differing only in their address. Its opener places it and calls Init without
// waiting; its close control ends it.
class WebPagePopup : public plat::Component {
  public:
    // The page address, set by the template.
    std::string Url;
    // The screen area the web view covers.
    plat::Ref<plat::Transform> target;
    // The placeholder shown until the page has loaded.
    plat::Ref<plat::Image> LoadingBack;
    plat::Ref<plat::WebView> webView;

    // Creates the web view's holder under the popup, fits the view to the target, loads Url and
    // shows the view at once.
    plat::Task<> Init();
    void WebView_OnPageStarted(plat::Ref<plat::WebView> view, const std::string& url);
    // Removes the web view's holder, then the popup.
    void Close();

    plat::Ref<plat::GameObject> Holder() const { return holder_; }

    // A template of the popup type T: under the root an "Overlay" that keeps taps off what lies
    // behind, the "Target" area, the "LoadingBack" placeholder and the "CloseButton". The address
    // is read when the template is placed, so a changed setting reaches the next page.
    template <class T>
    static plat::Template Prefab(std::string name, std::function<std::string()> url) {
        return {std::move(name),
                [url = std::move(url)](plat::Ref<plat::GameObject> root) { Build(root->AddComponent<T>(), url()); }};
    }

  protected:
    // A page closed or taken away with its parent before it finished leaves no overlay behind.
    void OnDestroy() override;

  private:
    static void Build(plat::Ref<WebPagePopup> popup, std::string url);
    void OnPageFinished(int status);
    void OnPageError(int code);
    void HideOverlay();

    plat::Ref<plat::GameObject> holder_;
    bool overlayShown_ = false;
};
