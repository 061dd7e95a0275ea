/*
 * Asks for a birth year and month, has the player confirm them, and sends them to the server
 * before reloading the store and the stone shop. OnOk parses and checks the input, then places
 * either a confirmation or an alert; the confirmation's buttons lead to Confirm or Back. The year
 * and month fields carry the checked values from OnOk to Confirm. Two small popups, the alert and
 * a prompt leading to the stone purchase, complete the set.
 */
#include "gacha/StoneAgeCheckPopup.h"

#include <charconv>
#include <exception>
#include <string>

#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "gacha/IAPController.h"
#include "gacha/StoneManager.h"
#include "net/AccountService.h"
#include "net/OrFailed.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "shell/UIManager.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void SetPanel(bool raised) {
    if (auto home = HomeManager::Instance()) home->SetPanel(raised);
}

// The caller must keep the returned guard in a variable, since the panel is lowered when it goes
// out of scope.
ScopeGuard RaisePanel() {
    SetPanel(true);
    return ScopeGuard([] { SetPanel(false); });
}

// Throws if there is no loader. The template is released right after the instance is made from it.
plat::Task<plat::Ref<plat::GameObject>> Place(std::string_view address, plat::Ref<plat::Transform> parent) {
    auto loader = AssetLoader::Instance();
    if (!loader) throw std::runtime_error("AssetLoader is nothing");
    auto load = loader->Load<plat::Template>(std::string(address));
    const auto prefab = co_await load;
    auto instance = plat::Instantiate(*prefab, parent);
    loader->Release(prefab);
    co_return instance;
}

// The confirmation's parts, by their places in its template.
plat::Ref<plat::Transform> Body(const plat::Ref<plat::GameObject>& confirmation) {
    const auto root = confirmation->GetTransform();
    return root->ChildCount() > 1 ? root->GetChild(1) : plat::Ref<plat::Transform>();
}

// Gives an empty Ref when the body or the child is absent, so callers can test the result and
// leave that part out.
template <class T>
plat::Ref<T> Part(const plat::Ref<plat::Transform>& body, int index) {
    if (!body || body->ChildCount() <= index) return {};
    return body->GetChild(index)->GetGameObject()->GetComponent<T>();
}

}  // namespace

// Accepts surrounding whitespace and one sign, and refuses anything else that is not a digit: " 07
// " gives 7, while "12a" and "" give nothing.
std::optional<std::int32_t> StoneAgeCheckPopup::ParseInt(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // This check also stops a second sign: from_chars itself accepts a minus, so "+-5" would
    // otherwise pass as -5.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // The 64-bit value holds the magnitude 2147483648, needed for the lowest 32-bit number; the
    // range is checked after the sign is applied.
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Call it once per popup, as it adds listeners without removing earlier ones.
void StoneAgeCheckPopup::Init() {
    const plat::Ref<StoneAgeCheckPopup> self(this);
    if (Ok)
        Ok->Clicked().AddListener([self] {
            if (self) self->OnOk().Forget();
        });
    if (Cancel)
        Cancel->Clicked().AddListener([self] {
            if (self) self->OnCancel().Forget();
        });
}

plat::Task<> StoneAgeCheckPopup::OnOk() {
    const plat::Ref<StoneAgeCheckPopup> self(this);
    const auto ok = Ok;
    // Disabled at once so that a second tap cannot place a second popup while the first is
    // loading.
    if (ok) ok->SetInteractable(false);
    const auto y = YearText ? ParseInt(YearText->GetText()) : std::nullopt;
    const auto m = MonthText ? ParseInt(MonthText->GetText()) : std::nullopt;
    // Text that is not a number only re-enables the button; the alert is kept for numbers out of
    // range.
    if (!y || !m) {
        if (ok) ok->SetInteractable(true);
        co_return;
    }
    year = *y;
    month = *m;
    if (year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12) {
        auto place = Place(kAgePopUp, GetTransform());
        auto confirmation = co_await place;
        if (!self) co_return;
        confirmation_ = confirmation;
        const auto body = Body(confirmation);
        // The indexes follow the child order of the confirmation template: 5 and 8 are the year
        // and month texts, 0 confirms and 1 goes back. Reordering the template means changing them
        // here.
        if (auto text = Part<plat::Text>(body, 5)) text->SetText(std::to_string(year));
        if (auto text = Part<plat::Text>(body, 8)) text->SetText(std::to_string(month));
        if (auto confirm = Part<plat::Button>(body, 0))
            confirm->Clicked().AddListener([self] {
                if (self) self->Confirm().Forget();
            });
        if (auto back = Part<plat::Button>(body, 1))
            back->Clicked().AddListener([self] {
                if (self) self->Back();
            });
        // Ok stays disabled while the confirmation is up; Back enables it again.
        co_return;
    }
    auto place = Place(kAgeAlertPopUp, GetTransform());
    auto alert = co_await place;
    if (auto popup = alert->GetComponent<StoneAgeAlertPopup>()) {
        auto open = popup->Init(plat::Ref<PopupBase>());
        co_await open;
    }
    if (ok) ok->SetInteractable(true);
}

plat::Task<> StoneAgeCheckPopup::Confirm() {
    const plat::Ref<StoneAgeCheckPopup> self(this);
    // Further taps on the confirm button are ignored once sending has begun.
    if (confirming_) co_return;
    confirming_ = true;
    auto panel = RaisePanel();
    auto send = Service::OrFailed(Service::BirthUp(year, month));
    co_await send;
    // The birth date is sent first, then the products are requested again, then the shop is
    // rebuilt. Passing true matters, as Init would otherwise return early on a store already
    // initialised.
    if (auto controller = IAPController::Ensure()) {
        auto init = controller->Init(true);
        co_await init;
    }
    if (auto shop = StoneManager::Current()) {
        auto rebuild = shop->Init();
        co_await rebuild;
    }
    if (!self) co_return;
    plat::Destroy(confirmation_);
    plat::Destroy(GetGameObject());
}

// Only the confirmation goes away; the typed year and month remain, and the next Ok parses them
// afresh.
void StoneAgeCheckPopup::Back() {
    if (Ok) Ok->SetInteractable(true);
    plat::Destroy(confirmation_);
}

// MainMenu is started but not awaited, and the panel is lowered explicitly before this object is
// destroyed.
plat::Task<> StoneAgeCheckPopup::OnCancel() {
    auto panel = RaisePanel();
    if (auto ui = UIManager::Instance()) ui->MainMenu().Forget();
    panel.Lower();
    plat::Destroy(GetGameObject());
    co_return;
}

plat::Task<> StoneAgeAlertPopup::Init(plat::Ref<PopupBase> parent) {
    auto init = PopupBase::Init(parent);
    co_await init;
    auto open = OpenPopup();
    co_await open;
}

void StoneAgeAlertPopup::Close() {
    ClosePopup(true).Forget();
}

// Starts the stone purchase page without waiting for it, then removes this prompt.
void AlertStonePopup::Ok() {
    if (auto ui = UIManager::Instance()) ui->StoneBuy().Forget();
    plat::Destroy(GetGameObject());
}

void AlertStonePopup::Cancel() {
    plat::Destroy(GetGameObject());
}
