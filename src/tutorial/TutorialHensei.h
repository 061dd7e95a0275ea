/*
 * Declares the component that holds the walk-through's scene objects, its gestures and its steps.
 * Phase1 starts the main chain, in which a step leads to the next by a tap or after a coroutine's
 * wait. Phase14, like Phase8_2, goes straight to the inn hint.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Text.h"
#include "shell/InstanceNeighbours.h"
#include "tutorial/TutorialSteps.h"

// The party-formation walk-through with the unit just drawn: the unit into its element's slot, the given
// weapon equipped, the catalog, the first SR awakened, the ticket pictures, then the hint to the inn.
class TutorialHensei : public plat::Component, public ITutorialHensei {
  public:
    static constexpr std::string_view kCloneName = "Tutorial_Hensei(Clone)";
    static constexpr std::string_view kTicketExchange = "Scene/BreltPrefab/Tutorial_TicketExchange";
    // Loaded through AssetLoader, whereas kTicketExchange comes from Resources.
    static constexpr std::string_view kTutorialWeapon = "Tutorial_Weapon";
    // A path below the object named UnitList, not a full scene path.
    static constexpr std::string_view kUnitListViewport = "CharacterList/List/CharacterListView/Viewport";

    plat::Ref<plat::TapGesture> tapGesture, tapGestureHensei, tapGestureUnits, tapGesturePartyUnit, tapGestureWeapon,
        tapGestureHensei_2, tapGestureUnitList, tapGestureAwakening, tapGestureAwakeningDone;
    // `handler` carries the whole chain, so only one of the gestures is waited on at a time.
    tutorial::Handler handler, retryHandler, okHandler;
    // Mask4 is moved from target to target between Phase2 and Phase6, while Mask1 serves both
    // Phase1 and the inn hint.
    plat::Ref<plat::GameObject> Mask1, Mask2, Mask3, Mask4, Mask5, Mask6, Mask7, Mask8, Mask9, Mask10;
    plat::Ref<plat::GameObject> Olbrin, MessageFrame, MessageObj, Overlay;
    plat::Ref<plat::Text> Message;
    plat::Ref<plat::GameObject> UnitList;
    std::int32_t gachaNo = 0;

    void Phase1() override;
    void Phase2();
    void Phase3();
    void Phase4();
    void Phase5();
    void Phase6();
    void Phase7();
    void Phase8();
    void Phase8_1();
    void Phase8_2();
    void Phase9();
    void Phase10();
    void Phase11();
    void Phase12();
    void Phase13();
    void Phase14() override;

  private:
    void Navigator(bool shown, bool withOverlay = false);
    void Say(std::string_view text);
    int Element() const;
    void InnHint();
    plat::Task<> CatalogStep();
    plat::Task<> AwakeningWait();
    void AwakeningDone();
    plat::Task<> TicketPages();
    plat::Task<> WeaponPages();
};
