#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/nav/PageGraph.h"

// Moves the home scene between its pages and runs the server-state check; one per home scene. Every page
// operation returns at once to its caller (buttons, tutorials and popups start it without waiting) and
// finishes by itself; the task is for those who want to know when.
class UIManager : public SingletonManager<UIManager> {
  public:
    // Where the party page was entered from.
    enum class QuestType : int32_t { None = 0, Normal = 1, Daily = 2 };

    // The page nodes.
    static constexpr std::string_view kHomeFooterButton = "HomeFooterButton";
    static constexpr std::string_view kMainMenu_Area = "MainMenu_Area";
    static constexpr std::string_view kEventQuestList = "EventQuestList";
    static constexpr std::string_view kOrganization = "Organization";
    static constexpr std::string_view kUnit = "Unit";
    static constexpr std::string_view kParty = "Party";
    static constexpr std::string_view kParty_Unit = "Party_Unit";
    static constexpr std::string_view kParty_Weapon = "Party_Weapon";
    static constexpr std::string_view kPassive = "Passive";
    static constexpr std::string_view kGacha = "Gacha";
    static constexpr std::string_view kTutorialGacha = "TutorialGacha";
    static constexpr std::string_view kHouse = "House";
    static constexpr std::string_view kOther = "Other";
    static constexpr std::string_view kStoneBuy = "StoneBuy";
    static constexpr std::string_view kQuestList = "QuestList";
    static constexpr std::string_view kEventList = "EventList";
    static constexpr std::string_view kMission = "Mission";
    static constexpr std::string_view kRanking = "Ranking";
    static constexpr std::string_view kPageNodes[] = {
        kHomeFooterButton, kMainMenu_Area, kEventQuestList, kOrganization,  kUnit,  kParty, kParty_Unit,
        kParty_Weapon,     kPassive,       kGacha,          kTutorialGacha, kHouse, kOther, kStoneBuy,
        kQuestList,        kEventList,     kMission,        kRanking};

    // The tutorials that the inn and passive pages place; they start by themselves.
    static constexpr std::string_view kTutorialHouse = "Scene/BreltPrefab/Tutorial_House";
    static constexpr std::string_view kTutorialPassive = "Scene/BreltPrefab/Tutorial_Passive";
    static constexpr std::string_view kPresentBox = "PresentBox";
    static constexpr std::string_view kGachaScene = "Gacha";

    // The resource templates the check opens.
    static constexpr std::string_view kMaintenancePopUp = "Scene/Common/MaintenancePopUp";
    static constexpr std::string_view kDateChangePopup = "Prefab/DateChangePopup";
    static constexpr std::string_view kVersionAlertPopUp = "Scene/Title/VersionAlertPopUp";
    static constexpr std::string_view kNewDataPopUp = "Scene/Common/NewDataPopUp";
    static constexpr std::string_view kCheat1PopUp = "Scene/Common/Cheat1_PopUp";
    static constexpr std::string_view kCheat2PopUp = "Scene/Common/Cheat2_PopUp";

    // The home scene's page graph.
    plat::Ref<plat::PageGraph> Controller;

    plat::Task<> MainMenu();
    plat::Task<> MainMenu_Area();
    plat::Task<> BackToEventQuestList();
    plat::Task<> Hensei();
    plat::Task<> UnitCatalog();
    plat::Task<> Party(QuestType questType);
    plat::Task<> PartyUnit(int targetNo);
    plat::Task<> PartyWeapon(int targetNo);
    plat::Task<> Passive();
    plat::Task<> Gacha();
    plat::Task<> TutorialGacha();
    plat::Task<> House();
    plat::Task<> Other();
    plat::Task<> StoneBuy();
    plat::Task<> QuestList();
    plat::Task<> EventList();
    plat::Task<> EventQuestList(int categoryID);
    plat::Task<> Mission();
    plat::Task<> Ranking();

    void HenseiToQuest() {}
    // Loads the scene "Gacha" on top of the home scene; no page test, overlay or sound.
    void Gacha1();
    // Opens a further present box at every call.
    plat::Task<> PresentPopUp();

    // The server-state check. Reads the flags the server calls copied into the player state and
    // shows at most one popup after which the player must not go on (maintenance, a newer client,
    // new data), or the day-change popup; with isBattle also the play-time reminder. True when a
    // stopping popup or the reminder was shown. The popups open under the home canvas with no
    // parent; the check resolves once the popup has finished opening.
    plat::Task<bool> VersionPopUp(bool isBattle);

    // Registers the check's own popup templates (maintenance, day change, the two reminders)
    // under their resource paths; the version alert and the new-data popup belong to the start-up.
    static void RegisterVersionPopUps();

  private:
    // One column of the page table; false stops the operation where it stands (a refresh that failed).
    using Steps = std::function<plat::Task<bool>()>;
    // The frame of every page operation: nothing at all on its own page; otherwise the overlay, the steps
    // before the switch, the switch, the steps after it, and the overlay off on every way out.
    plat::Task<> ChangePage(std::string node, Steps before, Steps after, std::string logLine = {});
    plat::Task<bool> Check();
};
