#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "foundation/PopupBase.h"
#include "foundation/SimplePopup.h"
#include "net/GameTime.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/device/DateTime.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "shell/HomeManager.h"
#include "shell/UIManager.h"

namespace {

plat::Ref<plat::Transform> HomeCanvas() {
    auto home = HomeManager::Instance();
    return home ? home->_CanvasTransform : plat::Ref<plat::Transform>();
}

// Instantiates the resource template under the home canvas and awaits the popup's Init with no
// parent, that is until it has opened. A missing template or popup component logs and shows
// nothing.
plat::Task<bool> ShowPopup(std::string path) {
    auto prefab = plat::assets::Resources::Load<plat::Template>(path);
    if (!prefab) {
        plat::log::Error(fmt::format("VersionPopUp: the popup \"{}\" is not packaged", path));
        co_return false;
    }
    auto instance = plat::Instantiate(*prefab, HomeCanvas());
    auto popup = instance->GetComponent<PopupBase>();
    if (!popup) {
        plat::log::Error(fmt::format("VersionPopUp: the popup \"{}\" carries no popup component", path));
        plat::Destroy(instance);
        co_return false;
    }
    plat::Ref<PopupBase> noParent;
    co_await popup->Init(noParent);
    co_return true;
}

// Hours from the clock's synchronisation at sign-in to now against 2, 4, 6... hours for the first,
// second, third reminder.
bool IsPlayTimeReminderDue() {
    auto clock = GameTime::Instance();
    if (!clock) return false;
    const double hours = (clock->Now() - clock->serverTime).TotalHours();
    const double threshold = 2.0 * UserManager::AlertCount + 2.0;
    return hours >= threshold;
}

}  // namespace

plat::Task<bool> UIManager::VersionPopUp(bool isBattle) {
    if (UserManager::IsMaintenance) {
        std::string path(kMaintenancePopUp);
        co_await ShowPopup(path);
        co_return true;
    }
    if (UserManager::LoginTimeCheck()) {
        plat::log::Info(UserManager::LastLogin.ToString());
        plat::log::Info(plat::DateTimeOffset(plat::DateTime::Today()).ToString());
        std::string path(kDateChangePopup);
        co_await ShowPopup(path);
    } else if (UserManager::IsNewClient) {
        std::string path(kVersionAlertPopUp);
        co_await ShowPopup(path);
        co_return true;
    } else if (UserManager::IsNewPatch) {
        std::string path(kNewDataPopUp);
        co_await ShowPopup(path);
        co_return true;
    }
    if (!isBattle || !IsPlayTimeReminderDue()) co_return false;

    // 51 chances in 100 for the first form, 49 for the second.
    const int r = plat::Random::Range(0, 100);
    std::string path(r > 50 ? kCheat2PopUp : kCheat1PopUp);
    const bool opened = co_await ShowPopup(path);
    if (!opened) co_return false;
    ++UserManager::AlertCount;
    co_return true;
}

void UIManager::RegisterVersionPopUps() {
    using Action = SimplePopup::Action;
    struct Entry {
        std::string_view path;
        std::string name;
        std::string message;
        std::vector<SimplePopup::ButtonSpec> buttons;
    };
    const Entry entries[] = {
        {kMaintenancePopUp, "MaintenancePopUp", "ただいまメンテナンス中です。", {{"TitleButton", Action::Restart}}},
        {kDateChangePopup,
         "DateChangePopup",
         "日付が変わりました。タイトルに戻ります。",
         {{"TitleButton", Action::Restart}}},
        {kCheat1PopUp,
         "Cheat1_PopUp",
         "長時間のプレイが続いています。少し休憩しませんか？",
         {{"CloseButton", Action::Close}}},
        {kCheat2PopUp,
         "Cheat2_PopUp",
         "長時間のプレイが続いています。適度に休憩をとりましょう。",
         {{"CloseButton", Action::Close}}},
    };
    auto& content = plat::assets::Content::Instance();
    for (const auto& e : entries)
        content.RegisterResource(std::string(e.path), SimplePopup::Prefab(e.name, e.message, e.buttons));
}
