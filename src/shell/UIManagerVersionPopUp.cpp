/*
 * Walks the server-state flags in a fixed order, so one call opens at most one stopping popup or
 * the day-change popup, and maintenance hides the rest. Each popup is opened by its resource path
 * through ServerStateCheck. RegisterVersionPopUps enters four of those paths in the content
 * registry, so it has to run before VersionPopUp needs one of them.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "foundation/SimplePopup.h"
#include "platform/assets/Content.h"
#include "platform/device/DateTime.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"
#include "shell/ServerStateCheck.h"
#include "shell/UIManager.h"

namespace {

// Without a home scene the result is an empty reference, which the check passes on as it is.
plat::Ref<plat::Transform> HomeCanvas() {
    auto home = HomeManager::Instance();
    return home ? home->_CanvasTransform : plat::Ref<plat::Transform>();
}

}  // namespace

plat::Task<bool> UIManager::VersionPopUp(bool isBattle) {
    if (UserManager::IsMaintenance) {
        std::string path(kMaintenancePopUp);
        co_await ServerStateCheck::ShowPopup(path, HomeCanvas());
        co_return true;
    }
    // A day change does not end the check: control goes on to the reminder test, so outside battle
    // the result is false although a popup was shown. The else-if leaves StoppingPopup unasked in
    // this case.
    if (UserManager::LoginTimeCheck()) {
        plat::log::Info(UserManager::LastLogin.ToString());
        plat::log::Info(plat::DateTimeOffset(plat::DateTime::Today()).ToString());
        std::string path(kDateChangePopup);
        co_await ServerStateCheck::ShowPopup(path, HomeCanvas());
    } else if (auto stopping = ServerStateCheck::StoppingPopup()) {
        co_await ServerStateCheck::ShowPopup(*stopping, HomeCanvas());
        co_return true;
    }
    // Outside battle the short circuit returns before the play time is looked at.
    if (!isBattle || !ServerStateCheck::IsPlayTimeReminderDue()) co_return false;
    co_return co_await ServerStateCheck::ShowPlayTimeReminder(HomeCanvas());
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
