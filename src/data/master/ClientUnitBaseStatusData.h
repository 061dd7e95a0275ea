/*
 * Holds the starting stats that units refer to and finds a row by its own id, which is a different
 * key from a UnitID. An unknown id gives a null reference.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Unit stats at level 1.
class ClientUnitBaseStatusData : public MasterTable<ClientUnitBaseStatusData> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitBaseStatusData";

    struct Data {
        int32_t UnitBaseStatusID = 0;
        std::string Desc;
        int32_t Type = 0;
        int32_t Attack = 0;
        // Speed and Recover are fractional while Attack and Hp are whole numbers.
        float Speed = 0.0f;
        int32_t Hp = 0;
        float Recover = 0.0f;
        VD_FIELDS(Data, UnitBaseStatusID, Desc, Type, Attack, Speed, Hp, Recover)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int unitBaseStatusID) const { return FirstBy(&Data::UnitBaseStatusID, unitBaseStatusID); }
};
