#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// A boss's escalating buff sequence: one ability per step.
class ClientEnemyBossAttackData : public MasterTable<ClientEnemyBossAttackData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyBossAttackData";

    struct Data {
        int32_t BossAttackID = 0;
        int32_t BuffCount = 0;
        int32_t AbilityID = 0;
        VD_FIELDS(Data, BossAttackID, BuffCount, AbilityID)
    };

    std::vector<Data> list;

    // A new list of the sequence's rows ordered by BuffCount, equal counts in asset order; a
    // sequence without rows throws MasterLookupError.
    std::vector<const Data*> Find(int bossAttackID) const;
    MasterRef<Data> Find(int bossAttackID, int buffCount) const {
        return First([&](const Data& row) { return row.BossAttackID == bossAttackID && row.BuffCount == buffCount; });
    }
    // The step after the one with abilityID: the last step gives itself again, a gap in the step
    // numbers gives null, an ability outside the sequence throws MasterLookupError.
    MasterRef<Data> FindNext(int bossAttackID, int abilityID) const;
    void BuildIndex() { dic.Build(list, &Data::BossAttackID); }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
