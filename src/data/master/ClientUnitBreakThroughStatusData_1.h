#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/ClientUnitData.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Awakened stat rates by rarity, awakening count and specialization row.
class ClientUnitBreakThroughStatusData_1 : public MasterTable<ClientUnitBreakThroughStatusData_1> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitBreakThroughStatusData_1";

    struct Data {
        int32_t Rarerity = 0;
        int32_t Count = 0;
        int32_t Type = 0;
        std::string Desc;
        float AttackRate = 0.0f;
        float HpRate = 0.0f;
        float SpecializationRate = 0.0f;
        VD_FIELDS(Data, Rarerity, Count, Type, Desc, AttackRate, HpRate, SpecializationRate)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int rarerity, int count, int type) const {
        return First(
            [&](const Data& row) { return row.Rarerity == rarerity && row.Count == count && row.Type == type; });
    }
    // The row of a held unit (anything with UnitID and Awakening) at its awakening count.
    template <class Unit>
    requires requires(const Unit& u) {
        u.UnitID;
        u.Awakening;
    }
    MasterRef<Data> Find(const Unit& unit) const { return FindForUnit(unit.UnitID, int64_t{unit.Awakening}); }
    // The row of the unit's next awakening step (the awakening screen's preview).
    template <class Unit>
    requires requires(const Unit& u) {
        u.UnitID;
        u.Awakening;
    }
    MasterRef<Data> NextFind(const Unit& unit) const { return FindForUnit(unit.UnitID, int64_t{unit.Awakening} + 1); }
    // Null when the unit id has no ClientUnitData row, as for a count without a row.
    MasterRef<Data> FindForUnit(int unitID, int64_t count) const;
};
