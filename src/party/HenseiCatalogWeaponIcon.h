/*
 * Declares the weapon catalog's icon, whose widget references are filled by the Prefab builder and
 * whose data references are filled by Init.
 */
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

// One icon of the weapon catalog ("HenseiCatalogWeaponIcon"); a tap shows the record it was built with.
class HenseiCatalogWeaponIcon : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "HenseiCatalogWeaponIcon";

    plat::Ref<plat::Button> _Button;
    // Parent of Star_Sp; hiding it removes the stars of a weapon whose Star is 0.
    plat::Ref<plat::GameObject> Star_Ga;
    plat::Ref<plat::Image> WeaponFrameImage, WeaponImage, EquipableIcon, Star_Sp;
    std::shared_ptr<WeaponData> _Weapon;
    // Init sets this before its first await. SortCatalogWeapons takes Rarerity and Star from it
    // and skips an icon that lacks it.
    MasterRef<ClientWeaponData::Data> weaponData;
    MasterRef<ClientAbilityData::Data> abilityData;

    plat::Task<> Init(std::shared_ptr<WeaponData> weapon);

    static plat::Template Prefab();
};
