/*
 * Supplies an enemy's starting stats by EnemyBaseStatusID. The values are unscaled, so growth for
 * higher levels has to be applied by the caller on top of the row.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Enemy stats at level 1.
class ClientEnemyBaseStatusData : public MasterTable<ClientEnemyBaseStatusData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyBaseStatusData";

    struct Data {
        int32_t EnemyBaseStatusID = 0;
        std::string Desc;
        int32_t Type = 0;
        int32_t Attack = 0;
        // Speed and Recover are fractional, while Attack and Hp are whole numbers.
        float Speed = 0.0f;
        int32_t Hp = 0;
        float Recover = 0.0f;
        VD_FIELDS(Data, EnemyBaseStatusID, Desc, Type, Attack, Speed, Hp, Recover)
    };

    std::vector<Data> list;

    // The parameter has the member's name: the qualified one selects the column, the bare one is
    // the id sought.
    MasterRef<Data> Find(int EnemyBaseStatusID) const { return FirstBy(&Data::EnemyBaseStatusID, EnemyBaseStatusID); }
};
