#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Enemy values by parameter type and level; the asset carries no rows, so the lookup always gives zeros.
class ClientEnemyLevelData : public MasterTable<ClientEnemyLevelData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyLevelData";

    struct Data {
        int32_t ParamType = 0;
        int32_t Level = 0;
        int32_t Hp = 0;
        int32_t Attack = 0;
        int32_t Defence = 0;
        VD_FIELDS(Data, ParamType, Level, Hp, Attack, Defence)
    };

    struct Values {
        float Hp = 0.0f;
        float Attack = 0.0f;
        float Defence = 0.0f;
    };

    // The triple stored for the parameter type and level, or (0, 0, 0); nothing fills dic.
    Values Find(int paramType, int level) const { return NestedValue(dic, paramType, level); }

    NestedMap<Values> dic;
};
