#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The enemies of a stage.
class ClientStageEnemyData : public MasterTable<ClientStageEnemyData> {
  public:
    static constexpr std::string_view ClassName = "ClientStageEnemyData";

    struct Data {
        int32_t StageID = 0;
        int32_t BattleNo = 0;
        int32_t EnemyID = 0;
        VD_FIELDS(Data, StageID, BattleNo, EnemyID)
    };

    std::vector<Data> list;

    // The stage's own list of rows; a stage without rows throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& Find(int stageID) const { return dic.Get(stageID); }
    void BuildIndex() { dic.Build(list, &Data::StageID); }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
