#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Enemy growth rates per level.
class ClientEnemyLevelStatusData : public MasterTable<ClientEnemyLevelStatusData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyLevelStatusData";

    struct Data {
        int32_t EnemyLevelStatusID = 0;
        std::string Desc;
        int32_t Type = 0;
        float AttackRate = 0.0f;
        float SpeedRate = 0.0f;
        float HpRate = 0.0f;
        VD_FIELDS(Data, EnemyLevelStatusID, Desc, Type, AttackRate, SpeedRate, HpRate)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int EnemyLevelStatusID) const {
        return FirstBy(&Data::EnemyLevelStatusID, EnemyLevelStatusID);
    }
    void BuildIndex() { dic.clear(); }

    // Belongs to the class, not to a loaded table: every load clears it, and nothing fills or reads it.
    static inline std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> dic;
};
