#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/master/ClientWeaponData.h"
#include "data/master/MasterRef.h"
#include "data/player/WeaponData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/GestureArgs.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

// The weapon page's slot panel, detail panel and change button. A weapon goes in in three steps: a slot,
// a cell of the list, the change button.
class HenseiWeaponList : public plat::Component {
  public:
    static constexpr int kSlots = 3;

    // Slot k's objects are named "Weapon<k>…"; the tap gesture sits on "Weapon<k>".
    struct Slot {
        plat::Ref<plat::Image> Frame, Icon, Star;
        plat::Ref<plat::Toggle> Toggle;
        plat::Ref<plat::TapGesture> Tap;
        std::int64_t SN = 0;
        std::shared_ptr<WeaponData> Weapon;
        MasterRef<ClientWeaponData::Data> Detail;
    };
    std::array<Slot, kSlots> Slots;

    plat::Ref<plat::ToggleGroup> ToggleGroup_Equipment, ToggleGroup_List;
    plat::Ref<plat::GameObject> StatusWindow, SelectWeaponDetail;
    plat::Ref<plat::Text> NameText, WeaponEffectTitleText, WeaponDescText;
    plat::Ref<plat::Image> WeaponImage, RarerityImage;
    plat::Ref<plat::GameObject> WeaponChangeOff;
    plat::Ref<plat::Button> WeaponChange;

    int CurrentSelectSlot = 0;  // 1 to 3, 0 for none
    std::int64_t CurrentSelectWeaponSN = 0;

    plat::Task<> View(int no, bool isToggle);
    plat::Task<> WeaponListRefresh(int no, bool isToggle);
    // Nothing for a serial number of 0 or below.
    plat::Task<> WeaponDetail(std::int64_t WeaponSN);
    static plat::Task<> WeaponStarRefresh(const ClientWeaponData::Data& data, plat::Ref<plat::Image> star);
    // The equipped marks of every cell: only the current party's weapons are greyed.
    plat::Task<> HideSelectWeaponList();
    plat::Task<> TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& args);
    // Weapon3Toggle, Weapon2Toggle, Weapon1Toggle off.
    void TogglesOff();
    void AllowSwitchOff();
    // The change button works with a slot and a picked weapon only.
    void ChangeButtonState(std::int64_t pickedSN);

    static plat::Ref<HenseiWeaponList> Build(const plat::Ref<plat::GameObject>& object);

  private:
    void SetDetailShown(bool shown);
    bool subscribed_ = false;
};
