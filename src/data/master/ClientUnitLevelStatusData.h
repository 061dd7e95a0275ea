/*
 * Holds growth rates for attack and hit points and finds a row by its own id. No level is part of
 * the search, so applying the rate to a level is left to the caller.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Unit growth rates per level.
class ClientUnitLevelStatusData : public MasterTable<ClientUnitLevelStatusData> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitLevelStatusData";

    struct Data {
        int32_t UnitLevelStatusID = 0;
        std::string Desc;
        int32_t Type = 0;
        // Only attack and hit points have a rate here.
        float AttackRate = 0.0f;
        float HpRate = 0.0f;
        VD_FIELDS(Data, UnitLevelStatusID, Desc, Type, AttackRate, HpRate)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int unitLevelStatusID) const { return FirstBy(&Data::UnitLevelStatusID, unitLevelStatusID); }
};
