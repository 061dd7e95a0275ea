#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Per-level increments of units by parameter type, summed into cumulative values at load.
class ClientUnitLevelData : public MasterTable<ClientUnitLevelData> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitLevelData";

    struct Data {
        int32_t ParamType = 0;
        int32_t LevelMin = 0;
        int32_t LevelMax = 0;
        float Hp = 0.0f;
        float Attack = 0.0f;
        float Defence = 0.0f;
        float Recovery = 0.0f;
        VD_FIELDS(Data, ParamType, LevelMin, LevelMax, Hp, Attack, Defence, Recovery)
    };

    std::vector<Data> list;

    struct Values {
        float Hp = 0.0f;
        float Attack = 0.0f;
        float Defence = 0.0f;
        float Recovery = 0.0f;
    };

    // The cumulative values of a level, or zeros when the parameter type or the level has no entry.
    Values Find(int paramType, int level) const { return NestedValue(dic, paramType, level); }
    // Clears dic and rebuilds it from the rows; a level covered twice throws MasterDataError.
    void Init();
    void BuildIndex() { Init(); }

    NestedMap<Values> dic;
};
