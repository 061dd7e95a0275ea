/*
 * Holds the weapons with their place, rarity, element and ability, and finds one by weapon id. The
 * lookup scans list from the start on each call and gives a null reference for an unknown id.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Weapons: world, rarity, star badge, ability and icon.
class ClientWeaponData : public MasterTable<ClientWeaponData> {
  public:
    static constexpr std::string_view ClassName = "ClientWeaponData";

    struct Data {
        int32_t WeaponID = 0;
        int32_t World = 0;
        int32_t Area = 0;
        int32_t UpgradeWorld = 0;
        std::string Name;
        // Rarerity and Star are independent columns; the frame lookup in ConstData takes a rarity,
        // not a star count.
        int32_t Rarerity = 0;
        int32_t Star = 0;
        int32_t GroupID = 0;
        int32_t Element = 0;
        bool IsBoss = false;
        int32_t AbilityID = 0;
        std::string Thumbnail;
        VD_FIELDS(Data, WeaponID, World, Area, UpgradeWorld, Name, Rarerity, Star, GroupID, Element, IsBoss, AbilityID,
                  Thumbnail)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int weaponID) const { return FirstBy(&Data::WeaponID, weaponID); }
};
