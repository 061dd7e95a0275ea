#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/master/ClientUnitData.h"
#include "data/master/MasterRef.h"
#include "data/player/UnitData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/GestureArgs.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// The unit page's slot panel: the current party's three unit slots, the selected slot and the detail of
// one unit. While a slot is selected the list offers the other held units of the slot unit's element.
class HenseiUnitList : public plat::Component {
  public:
    static constexpr int kSlots = 3;

    // Slot k's objects are named "Unit<k>…"; the tap gesture sits on "Unit<k>".
    struct Slot {
        plat::Ref<plat::Image> Frame, Icon, AttributeFrame, AttributeIcon, TypeIcon;
        plat::Ref<plat::Text> LevelText, AwakeningText;
        plat::Ref<plat::Toggle> Toggle;
        plat::Ref<plat::TapGesture> Tap;
        std::int64_t SN = 0;
        std::shared_ptr<UnitData> unit;
        MasterRef<ClientUnitData::Data> unitDetail;
    };
    std::array<Slot, kSlots> Slots;

    plat::Ref<plat::Text> NameText, LevelText, BTText, HpText, HealText, AttackText, SpeedText, SkillNameText,
        SkillCostText, SkillDescText;
    plat::Ref<plat::Image> UnitImage;

    int CurrentSelectSlot = 0;  // 1 to 3, 0 for none
    std::int64_t CurrentSelectUnitSN = 0;

    // Fills the slots from the current party; for no 1 to 3 also filters the list for that slot and shows
    // the slot's unit in the detail.
    plat::Task<> View(int no, bool isToggle);
    plat::Task<> UnitDetail(std::int64_t unitSN);
    // The slot filter: the held units of the slot unit's element, neither that unit nor another member of
    // the current party.
    plat::Task<> HideSelectUnitList(std::shared_ptr<UnitData> unit, MasterRef<ClientUnitData::Data> data);
    plat::Task<> TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& args);
    // Unit3Toggle, Unit2Toggle, Unit1Toggle off.
    void TogglesOff();

    static plat::Ref<HenseiUnitList> Build(const plat::Ref<plat::GameObject>& object);

  private:
    bool subscribed_ = false;
};

// The tab switch between the unit list and the weapon list.
class HenseiSelectList : public plat::Component {
  public:
    plat::Ref<plat::GameObject> CharacterList, WeaponList;

    void SelectCharacter();
    void SelectWeapon();
};
