#pragma once

#include <memory>
#include <string_view>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/MasterRef.h"
#include "data/player/WeaponData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// One cell of the party screen's weapon list ("HenseiWeaponIcon").
class HenseiWeaponIcon : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "HenseiWeaponIcon";

    plat::Ref<plat::Button> _Button;  // not interactable while equipped in the current party
    plat::Ref<plat::Toggle> _Toggle;
    plat::Ref<plat::GameObject> Star_Ga;
    plat::Ref<plat::Image> Frame, Icon, EquipableIcon, Star_Sp;
    plat::Ref<plat::Image> IconOff;  // the grey cover of an equipped weapon
    plat::Ref<plat::Text> Name;
    std::shared_ptr<WeaponData> _Weapon;
    MasterRef<ClientWeaponData::Data> weaponData;
    MasterRef<ClientAbilityData::Data> abilityData;

    // Fills the cell, registers it in the manager's weaponDic (the first cell of a weapon stays) and binds
    // the tap to the manager's weapon choice.
    plat::Task<> Init(std::shared_ptr<WeaponData> weapon);
    void RemoveWeapon();

    static plat::Template Prefab();
};
