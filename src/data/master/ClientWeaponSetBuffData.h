#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Set links: weapons that act on an equipped weapon while the player holds them.
class ClientWeaponSetBuffData : public MasterTable<ClientWeaponSetBuffData> {
  public:
    static constexpr std::string_view ClassName = "ClientWeaponSetBuffData";

    struct Data {
        int32_t WeaponID = 0;
        int32_t LinkWeaponID = 0;
        VD_FIELDS(Data, WeaponID, LinkWeaponID)
    };

    std::vector<Data> list;

    // The weapon's own list of link rows, or null (not an empty list) for a weapon without links.
    MasterRef<GroupIndex<int32_t, Data>::List> Find(int weaponID) const { return dic.Find(weaponID); }
    void BuildIndex() { dic.Build(list, &Data::WeaponID); }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
