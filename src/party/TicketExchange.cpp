/*
 * Runs the exchange of five lower tickets for one higher ticket through a chain of popups: choice
 * of exchange, count, confirmation and completion. Each step opens the next with OpenChild, which
 * creates the popup from its template and then calls its Init with the current popup as parent, so
 * the last one can close the whole chain. Counting is local to the selection popup; the player's
 * items change only after the service has answered in Confirm. The second half builds the
 * templates and binds their buttons, and Register puts them into the content registry.
 */
#include "party/TicketExchange.h"

#include <fmt/format.h>

#include <exception>
#include <functional>

#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "foundation/ScopeGuard.h"
#include "net/Connecting.h"
#include "net/OrFailed.h"
#include "net/PartyUnitService.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "platform/assets/Content.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

namespace {

using party::SetText;

// Sets the held stack of the record's item to its count; a stack the player held none of is appended.
void ApplyStack(const std::shared_ptr<ItemData>& stack) {
    // A null record leaves the held items as they are.
    if (!stack) return;
    if (UserManager::ItemGet(stack->ItemID))
        UserManager::ItemCountChange(stack);
    else
        UserManager::Items.push_back(stack);
}

// Creates the popup of the named template and awaits init on it, which fills and shows it. init is
// taken by value, so it and its captures live in the coroutine frame until the popup's Init has
// finished. If the template carries no T, Open throws and init is not run.
template <class T>
plat::Task<> OpenChild(std::string_view name, std::function<plat::Task<>(T&)> init) {
    auto open = TicketExchangeFlow::Open<T>(name);
    auto popup = co_await open;
    auto started = init(*popup);
    co_await started;
}

// The listener holds a handle instead of the raw pointer and tests it at each press, so a press
// after the popup has gone does not reach f. An absent button is passed over.
template <class T, class F>
void Bind(const plat::Ref<plat::Button>& button, T* popup, F f) {
    if (!button) return;
    plat::Ref<T> self(popup);
    button->Clicked().AddListener([self, f] {
        if (self) f(*self);
    });
}

// A button press has nobody to await it, so exceptions from the flow end here as a log line. The
// lambda captures nothing and gets the task as a parameter: a coroutine keeps its parameters in
// its frame, while captures would die with the temporary lambda at the end of the statement.
void Logged(plat::Task<> task) {
    [](plat::Task<> t) -> plat::Task<> {
        try {
            co_await t;
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("TicketExchange: {}", e.what()));
        }
    }(std::move(task))
                              .Forget();
}

}  // namespace

plat::Task<> TicketExchange::Init(plat::Ref<PopupBase> parent) {
    co_await InitAndOpen(parent);
}

plat::Task<> TicketExchange::SRExchangeView() {
    plat::Ref<PopupBase> self(this);
    // The number chosen here, 1 or 2, travels through the selection and the confirmation and is
    // finally sent to the service.
    std::function<plat::Task<>(TicketExchangeSelect&)> init = [self](TicketExchangeSelect& s) {
        return s.Init(self, 1);
    };
    co_await OpenChild<TicketExchangeSelect>(TicketExchangeFlow::kSelectSR, init);
}

plat::Task<> TicketExchange::SSRExchangeView() {
    plat::Ref<PopupBase> self(this);
    std::function<plat::Task<>(TicketExchangeSelect&)> init = [self](TicketExchangeSelect& s) {
        return s.Init(self, 2);
    };
    co_await OpenChild<TicketExchangeSelect>(TicketExchangeFlow::kSelectSSR, init);
}

void TicketExchange::Close() {
    ClosePopup(true).Forget();
}

// The labels are filled before OpenPopup, so the popup appears with its numbers. A type other than
// 1 or 2 leaves the ticket labels untouched, and Exchange then does nothing.
plat::Task<> TicketExchangeSelect::Init(plat::Ref<PopupBase> parent, int t) {
    co_await PopupBase::Init(parent);
    if (t == 1 || t == 2) {
        // Type 1 spends R tickets for SR, type 2 spends SR tickets for SSR, so the SR stack is the
        // higher one in the first case and the lower one in the second.
        const int lower = t == 1 ? ConstData::RTicketID : ConstData::SRTicketID;
        const int higher = t == 1 ? ConstData::SRTicketID : ConstData::SSRTicketID;
        currentRareTicket = nextRareTicket = UserManager::ItemCheck(higher);
        currentBaseTicket = UserManager::ItemCheck(lower);
        nextBaseTicket = 0;
        SetText(CurrentRareTicketNo, std::to_string(currentRareTicket));
        SetText(NextRareTicketNo, std::to_string(currentRareTicket));
        SetText(CurrentBaseTicketNo, std::to_string(currentBaseTicket));
        SetText(NextBaseTicketNo, std::to_string(currentBaseTicket));
    }
    SetText(ChangeCountNo, "0");
    type = t;
    co_await OpenPopup();
}

// Checks the next count before storing it, so a refused step changes nothing. With 12 lower and 3
// higher tickets the first press gives 7 and 4, the second 2 and 5; the third would need 15 lower
// tickets and returns early.
void TicketExchangeSelect::CountUp() {
    const int n = changeCount + 1;
    if (currentBaseTicket < TicketExchangeFlow::kRate * n) return;
    changeCount = n;
    nextBaseTicket = currentBaseTicket - TicketExchangeFlow::kRate * n;
    nextRareTicket = currentRareTicket + n;
    SetText(NextBaseTicketNo, std::to_string(nextBaseTicket));
    SetText(NextRareTicketNo, std::to_string(nextRareTicket));
    SetText(ChangeCountNo, std::to_string(changeCount));
    // Reached only with a count of at least 1, so there is something to exchange.
    if (ExchangeButton) ExchangeButton->SetInteractable(true);
}

void TicketExchangeSelect::CountDown() {
    if (changeCount > 0) {
        // Uses the count before it is lowered, hence the added kRate: going from 2 to 1 with 12
        // tickets gives 12 - 10 + 5 = 7. The higher tickets are worked out after the decrement and
        // need no such correction.
        nextBaseTicket = currentBaseTicket - TicketExchangeFlow::kRate * changeCount + TicketExchangeFlow::kRate;
        --changeCount;
        nextRareTicket = currentRareTicket + changeCount;
        SetText(NextBaseTicketNo, std::to_string(nextBaseTicket));
        SetText(NextRareTicketNo, std::to_string(nextRareTicket));
        SetText(ChangeCountNo, std::to_string(changeCount));
    }
    // Stands outside the block above, so a press at 0 also leaves the button disabled.
    if (changeCount == 0 && ExchangeButton) ExchangeButton->SetInteractable(false);
}

plat::Task<> TicketExchangeSelect::Exchange() {
    if (type != 1 && type != 2) co_return;
    plat::Ref<PopupBase> self(this);
    // Copies, because the confirmation is loaded asynchronously: a count changed in the meantime
    // does not alter what was asked for. A count of 2 is passed on as 10 lower and 2 higher
    // tickets.
    const int t = type, c = changeCount;
    std::function<plat::Task<>(TicketExchangeConfirm&)> init = [self, t, c](TicketExchangeConfirm& confirm) {
        return confirm.Init(self, t, c * TicketExchangeFlow::kRate, 0, c);
    };
    co_await OpenChild<TicketExchangeConfirm>(t == 1 ? TicketExchangeFlow::kConfirmSR : TicketExchangeFlow::kConfirmSSR,
                                              init);
}

void TicketExchangeSelect::Back() {
    ClosePopup(true).Forget();
}

// b is only shown; the service later gets the type and the count, not the number of lower tickets.
// The unnamed fourth parameter is ignored, and Exchange passes 0 for it.
plat::Task<> TicketExchangeConfirm::Init(plat::Ref<PopupBase> parent, int t, int b, int, int c) {
    co_await PopupBase::Init(parent);
    type = t;
    exchangeCount = c;
    SetText(BaseCountText, std::to_string(b));
    SetText(RareCountText, std::to_string(c));
    co_await OpenPopup();
}

void TicketExchangeConfirm::Close() {
    ClosePopup(true).Forget();
}

plat::Task<> TicketExchangeConfirm::Confirm() {
    if (auto ui = UIManager::Instance()) {
        // A true answer ends the exchange before the panel or the overlay is shown, so nothing has
        // to be undone.
        auto check = ui->VersionPopUp(false);
        if (co_await check) co_return;
    }
    auto home = HomeManager::Instance();
    if (home) home->SetPanel(true);
    if (auto connecting = Connecting::Instance()) connecting->On();
    // Panel and overlay come down on every way out: no answer, the call's exception, a failed load.
    ScopeGuard panel([] {
        // Both instances are looked up again when the guard runs, since they may have changed
        // during the awaits.
        if (auto connecting = Connecting::Instance()) connecting->Off();
        if (auto h = HomeManager::Instance()) h->SetPanel(false);
    });
    auto call = Service::OrFailed(Service::TicketExchange(type, exchangeCount));
    const auto res = co_await call;
    // The overlay comes down as soon as the answer is there, while the home panel stays up until
    // the guard runs, after the Init of the completion popup.
    if (auto connecting = Connecting::Instance()) connecting->Off();
    // Without an answer no stack is touched and no completion popup opens; this popup stays as it
    // was.
    if (!res) co_return;
    // Both stacks are updated before TicketCountRefresh, so the refresh comes when the new counts
    // are in place. The counts are taken from the answer, not calculated here.
    ApplyStack(res->BaseItemData);
    ApplyStack(res->ExchangeItemData);
    if (auto manager = HenseiManager::Instance()) manager->TicketCountRefresh();
    plat::Ref<PopupBase> self(this);
    std::function<plat::Task<>(TicketExchangeComplete&)> init = [self](TicketExchangeComplete& done) {
        return done.Init(self);
    };
    co_await OpenChild<TicketExchangeComplete>(TicketExchangeFlow::kComplete, init);
}

plat::Task<> TicketExchangeComplete::Init(plat::Ref<PopupBase> parent) {
    co_await InitAndOpen(parent);
}

// The parents are told to close first, then this popup closes itself. The Init calls have linked
// them, each popup having been given the one before it as parent.
void TicketExchangeComplete::Close() {
    AllClosePopupParentsFast(false);
    ClosePopup(true).Forget();
}

namespace {

using party::Child;
using party::Widget;

// Overlay and content, as every popup of the chain has them.
template <class T>
std::pair<plat::Ref<T>, plat::Ref<plat::GameObject>> Frame(const plat::Ref<plat::GameObject>& root) {
    // Runs while the instance is being built, so Overlay and ContentRoot are set before Init is
    // called on the popup.
    auto popup = root->AddComponent<T>();
    popup->Overlay = Child(root, "Overlay");
    popup->ContentRoot = Child(root, "Content");
    return {popup, popup->ContentRoot};
}

// Returns the button so that a template can also keep it in a field, as Select does with
// ExchangeButton.
template <class T, class F>
plat::Ref<plat::Button> Button(const plat::Ref<plat::GameObject>& content, std::string name, const plat::Ref<T>& popup,
                               F f) {
    auto button = Widget<plat::Button>(content, std::move(name));
    Bind(button, popup.Get(), f);
    return button;
}

plat::Template FirstView() {
    return {std::string(TicketExchangeFlow::kFirstView), [](plat::Ref<plat::GameObject> root) {
                auto [popup, content] = Frame<TicketExchange>(root);
                // The exchange buttons go through Logged because their tasks can throw, for
                // example when a template carries no popup.
                Button(content, "SRExchangeButton", popup, [](TicketExchange& p) { Logged(p.SRExchangeView()); });
                Button(content, "SSRExchangeButton", popup, [](TicketExchange& p) { Logged(p.SSRExchangeView()); });
                Button(content, "CloseButton", popup, [](TicketExchange& p) { p.Close(); });
            }};
}

// One layout serves both selection names; the exchange type is not part of the template but comes
// with Init.
plat::Template Select(std::string_view name) {
    return {
        std::string(name), [](plat::Ref<plat::GameObject> root) {
            auto [popup, content] = Frame<TicketExchangeSelect>(root);
            // Each row pairs a pointer to member with a widget name, so a label is created and
            // stored in its field in one step.
            for (auto [field, label] : {std::pair{&TicketExchangeSelect::CurrentBaseTicketNo, "CurrentBaseTicketNo"},
                                        {&TicketExchangeSelect::NextBaseTicketNo, "NextBaseTicketNo"},
                                        {&TicketExchangeSelect::CurrentRareTicketNo, "CurrentRareTicketNo"},
                                        {&TicketExchangeSelect::NextRareTicketNo, "NextRareTicketNo"},
                                        {&TicketExchangeSelect::ChangeCountNo, "ChangeCountNo"}})
                (*popup).*field = Widget<plat::Text>(content, label);
            Button(content, "CountUpButton", popup, [](TicketExchangeSelect& p) { p.CountUp(); });
            Button(content, "CountDownButton", popup, [](TicketExchangeSelect& p) { p.CountDown(); });
            popup->ExchangeButton =
                Button(content, "ExchangeButton", popup, [](TicketExchangeSelect& p) { Logged(p.Exchange()); });
            // The count starts at 0; CountUp enables the button and CountDown disables it again at
            // 0.
            popup->ExchangeButton->SetInteractable(false);
            Button(content, "BackButton", popup, [](TicketExchangeSelect& p) { p.Back(); });
        }};
}

plat::Template Confirm(std::string_view name) {
    return {std::string(name), [](plat::Ref<plat::GameObject> root) {
                auto [popup, content] = Frame<TicketExchangeConfirm>(root);
                popup->BaseCountText = Widget<plat::Text>(content, "BaseCountText");
                popup->RareCountText = Widget<plat::Text>(content, "RareCountText");
                popup->Cancel = Button(content, "Cancel", popup, [](TicketExchangeConfirm& p) { p.Close(); });
                popup->ExchangeBtn =
                    Button(content, "Exchange", popup, [](TicketExchangeConfirm& p) { Logged(p.Confirm()); });
            }};
}

plat::Template Complete() {
    return {std::string(TicketExchangeFlow::kComplete), [](plat::Ref<plat::GameObject> root) {
                auto [popup, content] = Frame<TicketExchangeComplete>(root);
                Button(content, "CloseButton", popup, [](TicketExchangeComplete& p) { p.Close(); });
            }};
}

}  // namespace

// Six templates for four popup classes: selection and confirmation are registered once for each
// exchange type. This has to run before the first popup is opened, since Open loads them by name.
void TicketExchangeFlow::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(FirstView());
    content.RegisterTemplate(Select(kSelectSR));
    content.RegisterTemplate(Select(kSelectSSR));
    content.RegisterTemplate(Confirm(kConfirmSR));
    content.RegisterTemplate(Confirm(kConfirmSSR));
    content.RegisterTemplate(Complete());
}
