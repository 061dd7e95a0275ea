/*
 * Confirms one kind of buff and buys it, showing it as active before the server has replied. Init
 * stores the kind both here and in HouseManager, PremiumButton marks it as premium, and FixButton
 * sends it. The bubble is therefore changed ahead of the answer and has to be put back on a
 * refusal, while UserManager changes only on success.
 */
#include "inn/OlbrinBuffConfirmPopup.h"

#include <string>

#include "data/player/HouseBuffData.h"
#include "data/player/UserManager.h"
#include "inn/HouseFukidashi.h"
#include "inn/HouseManager.h"
#include "net/InnRecords.h"
#include "net/InnService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Returns an empty reference for a missing parent or a child beyond the count, so calls can be
// nested without a check between the levels.
plat::Ref<plat::Transform> ChildOf(const plat::Ref<plat::Transform>& parent, int index) {
    return parent && parent->ChildCount() > index ? parent->GetChild(index) : plat::Ref<plat::Transform>();
}

// Empty text leaves the label as it was, which is how an id without a name ends up writing
// nothing.
void WriteText(const plat::Ref<plat::Transform>& at, std::string_view text) {
    if (!at || text.empty()) return;
    if (auto label = at->GetGameObject()->GetComponent<plat::Text>()) label->SetText(std::string(text));
}

}  // namespace

std::string_view OlbrinBuffConfirmPopup::KindName(int id) {
    static constexpr std::string_view kNames[] = {"装備DropUP", "経験値UP", "マネーUP", "ガチャチケットUP"};
    return id >= 1 && id <= 4 ? kNames[id - 1] : std::string_view{};
}

std::string_view OlbrinBuffConfirmPopup::BubbleLabel(int typeNo) {
    // The middle two begin with an ideographic space.
    static constexpr std::string_view kLabels[] = {"装備Drop", "　経験値", "　マネー", "ガチャTicket"};
    return typeNo >= 1 && typeNo <= 4 ? kLabels[typeNo - 1] : std::string_view{};
}

// The name is written through a lookup of the placed clone, in the second child of its second
// child; if no clone is found, only the ids are stored.
void OlbrinBuffConfirmPopup::Init(int selectBuffID) {
    _bufID = selectBuffID;
    if (auto popup = plat::GameObject::Find(kClone))
        WriteText(ChildOf(ChildOf(popup->GetTransform(), 1), 1), KindName(selectBuffID));
    if (auto house = HouseManager::Instance()) house->_buffTypeNo = selectBuffID;
}

// The premium form of a kind is its id plus 10, so kind 3 becomes 13 in the manager. _bufID keeps
// the plain 3, and FixButton adds the 10 from the flag when it builds the id to send.
void OlbrinBuffConfirmPopup::PremiumButton() {
    _premiumCash = true;
    if (auto house = HouseManager::Instance()) house->_buffTypeNo += 10;
    if (const auto offer = ChildOf(ChildOf(GetTransform(), 1), 7)) offer->GetGameObject()->SetActive(false);
}

void OlbrinBuffConfirmPopup::Cancel() {
    _premiumCash = false;
    plat::Destroy(GetGameObject());
}

plat::Task<> OlbrinBuffConfirmPopup::FixButton() {
    // The popup may be destroyed during the waits below; this reference is tested before its
    // object is used again.
    plat::Ref<OlbrinBuffConfirmPopup> self(this);
    auto house = HouseManager::Instance();
    if (!house) co_return;
    house->_buffTrigger = true;
    if (const auto bubble = house->FukidashiObject) {
        const auto t = bubble->GetTransform();
        if (const auto on = ChildOf(t, 2)) on->GetGameObject()->SetActive(true);
        if (const auto off = ChildOf(t, 3)) off->GetGameObject()->SetActive(false);
        WriteText(ChildOf(t, 0), "発動中");
        if (auto button = bubble->GetComponent<plat::Button>()) button->SetInteractable(false);
        WriteText(ChildOf(ChildOf(t, 2), 1), BubbleLabel(house->_buffTypeNo));
    }
    // No price is taken off locally: the server's answer carries both stone totals.
    const int buffID = _premiumCash ? _bufID + 10 : _bufID;
    // The id is settled in a local before the wait, so no field of the popup is read after it.
    auto call = Service::HouseBuffUse(house->BuffUseType, buffID);
    const auto answer = co_await call;
    const auto res = answer && answer->Result == 0 ? answer->ResAs<HouseBuffUseRes>() : nullptr;
    if (!res || !res->HouseBuff) {
        plat::log::Error("エラー");
        // The bubble shows the state the server holds, not the buff that was refused.
        if (house && house->fukidashi) house->fukidashi->Init();
        // A refusal gives the button back and leaves this popup open, so the purchase can be tried
        // again.
        if (auto button = house ? house->ff : plat::Ref<plat::Button>()) button->SetInteractable(true);
        co_return;
    }
    UserManager::HouseBuff = res->HouseBuff;
    UserManager::CoinUp(res->RealCash, res->BonusCash);
    if (house) {
        // The page is refreshed from the new buff and totals before the popup and the selection
        // are removed.
        auto refresh = house->Refresh();
        co_await refresh;
    }
    if (self) plat::Destroy(self->GetGameObject());
    if (auto select = plat::GameObject::Find(kSelectClone)) plat::Destroy(select);
}
