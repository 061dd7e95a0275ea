/*
 * Places a second set of buff popups from packaged resources under the page and writes the
 * bubble's texts by a separate path. The popup methods share PlaceResource for the copy, and two
 * of them use Panel to find the part that grows. Goddess_SpeechBox reads the same buff record and
 * ticket count as HouseFukidashi::Init but writes texts only, without showing or hiding objects.
 */
#include <fmt/format.h>

#include <memory>
#include <string>

#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/UserManager.h"
#include "foundation/TweenExt.h"
#include "inn/HouseFukidashi.h"
#include "inn/HouseManager.h"
#include "inn/OlbrinBuffConfirmPopup.h"
#include "inn/PassiveSteps.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// A copy of the resource under the page; empty (logged) when it is not packaged.
plat::Ref<plat::GameObject> PlaceResource(std::string_view path, const plat::Ref<plat::Transform>& parent) {
    const auto prefab = plat::assets::Resources::Load<plat::Template>(path);
    if (!prefab) {
        plat::log::Error(fmt::format("The template \"{}\" is not packaged", path));
        return {};
    }
    return plat::Instantiate(*prefab, parent);
}

plat::Ref<plat::Transform> Panel(const plat::Ref<plat::GameObject>& popup) {
    const auto t = popup ? popup->GetTransform() : plat::Ref<plat::Transform>();
    // The growing part is the popup's second child. A popup that was not placed, or has fewer
    // children, gives an empty reference, and callers skip the growth.
    return t && t->ChildCount() > 1 ? t->GetChild(1) : plat::Ref<plat::Transform>();
}

constexpr float kOpenScale = 0.7f;
constexpr float kOpenSeconds = 0.3f;

}  // namespace

plat::Task<> HouseManager::OlbrinBuffSelectPopup() {
    auto panel = PassiveSteps::RaisePanel();
    const auto popup = PlaceResource(kSecondSelect, _transform);
    if (const auto open = Panel(popup)) {
        auto grow = plat::Tweens::Scale(open, kOpenScale, kOpenSeconds);
        // The task ends only once the panel has reached its scale.
        co_await TweenExt::GetAwaiter(grow);
    }
}

plat::Task<> HouseManager::OlbrinBuffConfirmPopup(int selectBuffType) {
    auto panel = PassiveSteps::RaisePanel();
    const auto popup = PlaceResource(kSecondConfirm, _transform);
    // The leading colons pick the popup class over the method of the same name.
    if (auto confirm = popup ? popup->GetComponent<::OlbrinBuffConfirmPopup>() : nullptr) confirm->Init(selectBuffType);
    co_return;
}

plat::Task<> HouseManager::OlbrinBuffPremiumPopup(int) {
    auto panel = PassiveSteps::RaisePanel();
    const auto popup = PlaceResource(kSecondPremium, _transform);
    // Here the growth is only started, so the task finishes while the panel is still growing.
    if (const auto open = Panel(popup)) plat::Tweens::Scale(open, kOpenScale, kOpenSeconds);
    co_return;
}

void HouseManager::Goddess_SpeechBox() {
    if (!fukidashi) return;
    const auto& buff = UserManager::HouseBuff;
    const int tickets = UserManager::ItemCheck(ConstData::HouseTicketID);
    // Each text is optional in the layout; an unset one is skipped.
    auto write = [](const plat::Ref<plat::Text>& text, const std::string& value) {
        if (text) text->SetText(value);
    };
    if (buff && buff->IsUsed) {
        write(fukidashi->TitleText, "発動中");
        if (const auto text = HouseFukidashi::BuffText(buff->BuffID); !text.empty())
            write(fukidashi->BuffNameText, text);
        // The count goes to the text ResolveBubble found inside the bubble, not to the bubble's
        // own TimeText.
        write(_timecount, fmt::format("残り {0}回", buff->RemainCount));
        return;
    }
    const int uses = buff ? buff->UseCount : 0;
    // With neither a use nor a ticket the texts keep what was last written.
    if (uses <= 0 && tickets <= 0) return;
    write(fukidashi->TitleText, "Olbrin加護");
    write(fukidashi->RemainText, fmt::format("今日の残り {0} / 1", uses));
    write(fukidashi->TicketCountText, fmt::format("x {0}", tickets));
}
