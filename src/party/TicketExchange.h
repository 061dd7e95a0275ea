/*
 * Declares the popups of the ticket exchange and the shared way of creating them by template name.
 * Open only creates a popup; the caller must then await its Init, which hands over the parent
 * popup and shows it. The chain runs from TicketExchange over TicketExchangeSelect and
 * TicketExchangeConfirm to TicketExchangeComplete, and the exchange type and count are passed
 * along as Init arguments.
 */
#pragma once

#include <string>
#include <string_view>

#include "foundation/AssetLoader.h"
#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"

// The four popups of the awakening-ticket exchange share their opening: the template under "VelmoraPage".
struct TicketExchangeFlow {
    static constexpr std::string_view kFirstView = "TicketExchange_FirstView";
    static constexpr std::string_view kSelectSR = "TicketExchange_SR";
    static constexpr std::string_view kSelectSSR = "TicketExchange_SSR";
    static constexpr std::string_view kConfirmSR = "TicketExchange_Confirm_SR";
    static constexpr std::string_view kConfirmSSR = "TicketExchange_Confirm_SSR";
    static constexpr std::string_view kComplete = "TicketExchange_Complete";
    static constexpr int kRate = 5;  // lower tickets per higher ticket

    // T must be the popup component that the named template carries; otherwise this throws. A
    // caller therefore gets a popup it can use without a check.
    template <class T>
    static plat::Task<plat::Ref<T>> Open(std::string_view name) {
        auto load = AssetLoader::Instance()->Load<plat::Template>(std::string(name));
        const auto prefab = co_await load;
        // Searched after the load, so the page that exists at that moment counts. Without one the
        // popup is created with no parent.
        const auto parent = plat::GameObject::Find(HomeManager::kVelmoraPage);
        auto instance = plat::Instantiate(*prefab, parent ? parent->GetTransform() : plat::Ref<plat::Transform>());
        auto popup = instance->template GetComponent<T>();
        if (!popup) throw plat::InvalidOperationError(std::string(name) + " carries no popup");
        co_return popup;
    }

    // Every template of the chain, for the content registry.
    static void Register();
};

// The first view: which exchange.
class TicketExchange : public PopupBase {
  public:
    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    plat::Task<> SRExchangeView();
    plat::Task<> SSRExchangeView();
    void Close();
};

// The count selection of one exchange type.
class TicketExchangeSelect : public PopupBase {
  public:
    plat::Ref<plat::Text> CurrentBaseTicketNo, NextBaseTicketNo, CurrentRareTicketNo, NextRareTicketNo, ChangeCountNo;
    plat::Ref<plat::Button> ExchangeButton;
    // Init sets the current values once, and each step works out the next values from them and
    // changeCount.
    int currentBaseTicket = 0, nextBaseTicket = 0, currentRareTicket = 0, nextRareTicket = 0, changeCount = 0;
    int type = 0;

    // Hides the one-argument Init of PopupBase for this class, as the exchange type must be given
    // too.
    plat::Task<> Init(plat::Ref<PopupBase> parent, int t);
    void CountUp();
    void CountDown();
    plat::Task<> Exchange();
    void Back();
};

// Shows what will be spent and received, and sends the request once the player agrees.
class TicketExchangeConfirm : public PopupBase {
  public:
    plat::Ref<plat::Text> BaseCountText, RareCountText;
    plat::Ref<plat::Button> Cancel, ExchangeBtn;
    int type = 0, exchangeCount = 0;

    plat::Task<> Init(plat::Ref<PopupBase> parent, int t, int b, int r, int c);
    plat::Task<> Confirm();
    void Close();
};

// The last popup of the chain; closing it closes its parents too.
class TicketExchangeComplete : public PopupBase {
  public:
    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    void Close();
};
