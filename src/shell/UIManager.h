#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/nav/PageGraph.h"

// Moves the home scene between its pages and runs the server-state check; one per home scene.
class UIManager : public SingletonManager<UIManager> {
  public:
    // Where the party page was entered from.
    enum class QuestType : int32_t { None = 0, Normal = 1, Daily = 2 };

    // The resource templates the check opens.
    static constexpr std::string_view kMaintenancePopUp = "Scene/Common/MaintenancePopUp";
    static constexpr std::string_view kDateChangePopup = "Prefab/DateChangePopup";
    static constexpr std::string_view kVersionAlertPopUp = "Scene/Title/VersionAlertPopUp";
    static constexpr std::string_view kNewDataPopUp = "Scene/Common/NewDataPopUp";
    static constexpr std::string_view kCheat1PopUp = "Scene/Common/Cheat1_PopUp";
    static constexpr std::string_view kCheat2PopUp = "Scene/Common/Cheat2_PopUp";

    // The home scene's page graph.
    plat::Ref<plat::PageGraph> Controller;

    // The server-state check. Reads the flags the server calls copied into the player state and
    // shows at most one popup after which the player must not go on (maintenance, a newer client,
    // new data), or the day-change popup; with isBattle also the play-time reminder. True when a
    // stopping popup or the reminder was shown. The popups open under the home canvas with no
    // parent; the check resolves once the popup has finished opening.
    plat::Task<bool> VersionPopUp(bool isBattle);

    // Registers the check's own popup templates (maintenance, day change, the two reminders)
    // under their resource paths; the version alert and the new-data popup belong to the start-up.
    static void RegisterVersionPopUps();
};
