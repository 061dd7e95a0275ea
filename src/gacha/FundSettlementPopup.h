#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/web/WebView.h"

// The fund-settlement notice: its page in a web view over the target area, shown at once, with the
// view's own background and neither the loading overlay nor a placeholder. Nothing opens it yet.
class FundSettlementPopup : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "Fund_settlement_PopUp";

    // The page address, set by the template.
    std::string Url;
    plat::Ref<plat::Transform> target;
    plat::Ref<plat::WebView> webView;

    // Starts opening Url and returns at once.
    plat::Task<> Init();
    // Removes the web view, then the popup.
    void Close();

    plat::Ref<plat::GameObject> Holder() const { return holder_; }

    // Under the root an "Overlay" that keeps taps off what lies behind, the "Target" area and the
    // "CloseButton"; the address is read when the template is placed.
    static plat::Template Prefab(std::function<std::string()> url);

  private:
    plat::Ref<plat::GameObject> holder_;
};
