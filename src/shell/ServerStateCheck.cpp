/*
 * Decides which server-state popup is due and opens it. The flags and AlertCount in UserManager
 * are the shared state: StoppingPopup reads the flags, and AlertCount sets how many hours must
 * pass before the next play-time reminder. Reminders open through ShowPopup, and its result
 * decides whether they are counted.
 */
#include "shell/ServerStateCheck.h"

#include <fmt/format.h>

#include "data/player/UserManager.h"
#include "foundation/PopupBase.h"
#include "net/GameTime.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "shell/UIManager.h"

// The order is the priority: with maintenance and new data both flagged, the maintenance popup is
// chosen.
std::optional<std::string> ServerStateCheck::StoppingPopup() {
    if (UserManager::IsMaintenance) return std::string(UIManager::kMaintenancePopUp);
    if (UserManager::IsNewClient) return std::string(UIManager::kVersionAlertPopUp);
    if (UserManager::IsNewPatch) return std::string(UIManager::kNewDataPopUp);
    return std::nullopt;
}

plat::Task<bool> ServerStateCheck::ShowPopup(std::string path, plat::Ref<plat::Transform> parent) {
    auto prefab = plat::assets::Resources::Load<plat::Template>(path);
    if (!prefab) {
        plat::log::Error(fmt::format("VersionPopUp: the popup \"{}\" is not packaged", path));
        co_return false;
    }
    auto instance = plat::Instantiate(*prefab, parent);
    auto popup = instance->GetComponent<PopupBase>();
    if (!popup) {
        plat::log::Error(fmt::format("VersionPopUp: the popup \"{}\" carries no popup component", path));
        // Without a popup component nothing can be initialised, so the instance is taken out of
        // the scene again.
        plat::Destroy(instance);
        co_return false;
    }
    plat::Ref<PopupBase> noParent;
    co_await popup->Init(noParent);
    co_return true;
}

bool ServerStateCheck::IsPlayTimeReminderDue() {
    auto clock = GameTime::Instance();
    if (!clock) return false;
    const double hours = (clock->Now() - clock->serverTime).TotalHours();
    // After one reminder the threshold is 2 x 1 + 2 = 4, so 3.9 hours are too few and exactly 4
    // are enough.
    const double threshold = 2.0 * UserManager::AlertCount + 2.0;
    return hours >= threshold;
}

plat::Task<bool> ServerStateCheck::ShowPlayTimeReminder(plat::Ref<plat::Transform> parent) {
    // 51 chances in 100 for the first form, 49 for the second.
    const int r = plat::Random::Range(0, 100);
    std::string path(r > 50 ? UIManager::kCheat2PopUp : UIManager::kCheat1PopUp);
    const bool opened = co_await ShowPopup(path, parent);
    if (!opened) co_return false;
    // A reminder that did not open is not counted, so the threshold stays where it was.
    ++UserManager::AlertCount;
    co_return true;
}
