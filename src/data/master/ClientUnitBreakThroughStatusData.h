/*
 * Holds the specialization rows and finds one by a single id. ClientUnitBreakThroughStatusData_1
 * differs in that it picks its rates by rarity, awakening count and type together.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Awakening specialization of a unit: the stat it raises and the detail panel's rates.
class ClientUnitBreakThroughStatusData : public MasterTable<ClientUnitBreakThroughStatusData> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitBreakThroughStatusData";

    struct Data {
        int32_t UnitBreakThroughStatusID = 0;
        std::string Desc;
        int32_t Type = 0;
        // The rates default to 0 and not 1, so a default row used as a multiplier would wipe out
        // the stat.
        float AttackRate = 0.0f;
        float HpRate = 0.0f;
        float SpecializationRate = 0.0f;
        VD_FIELDS(Data, UnitBreakThroughStatusID, Desc, Type, AttackRate, HpRate, SpecializationRate)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int unitBreakThroughStatusID) const {
        return FirstBy(&Data::UnitBreakThroughStatusID, unitBreakThroughStatusID);
    }
};
