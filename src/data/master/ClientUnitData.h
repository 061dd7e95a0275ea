/*
 * Holds the central row of each unit, which carries the ids of its stat and skill rows next to its
 * art and sound names. Find turns a UnitID into that row by scanning list, and other tables build
 * on it: ClientUnitBreakThroughStatusData_1 starts its search here.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The playable units: who a unit is and which art, voice, skill and stat rows it uses.
class ClientUnitData : public MasterTable<ClientUnitData> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitData";

    struct Data {
        int32_t UnitID = 0;
        std::string Name;
        int32_t BaseStatusID = 0;
        int32_t LevelStatusID = 0;
        // This column, and not BTType, is what FindForUnit compares with the Type of an awakening
        // row.
        int32_t BTStatusID = 0;
        int32_t BTType = 0;
        int32_t SkillID = 0;
        // Also part of the key of the awakening rates, so changing it moves the unit to other rows
        // there.
        int32_t Rarerity = 0;
        int32_t Element = 0;
        int32_t BattleType = 0;
        int32_t GroupID = 0;
        int32_t PersonType = 0;
        std::string Prefab;
        std::string Thumbnail;
        std::string Atlas;
        std::string Standing;
        std::string GachaName;
        std::string Sound;
        VD_FIELDS(Data, UnitID, Name, BaseStatusID, LevelStatusID, BTStatusID, BTType, SkillID, Rarerity, Element,
                  BattleType, GroupID, PersonType, Prefab, Thumbnail, Atlas, Standing, GachaName, Sound)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int unitId) const { return FirstBy(&Data::UnitID, unitId); }
};
