#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The item and weapon drop slots of a stage with their chances and limits.
class ClientStageDropItemData : public MasterTable<ClientStageDropItemData> {
  public:
    static constexpr std::string_view ClassName = "ClientStageDropItemData";

    struct Data {
        int32_t StageID = 0;
        int32_t No = 0;
        int32_t Rate = 0;
        bool IsWeapon = false;
        int32_t WeaponNo = 0;
        int32_t ItemID = 0;
        int32_t Count = 0;
        int32_t DropLimit = 0;
        VD_FIELDS(Data, StageID, No, Rate, IsWeapon, WeaponNo, ItemID, Count, DropLimit)
    };

    std::vector<Data> list;

    // The stage's first row in asset order, or null.
    MasterRef<Data> Find(int stageId) const { return FirstBy(&Data::StageID, stageId); }
    // The stage's own list of rows, or null.
    MasterRef<GroupIndex<int32_t, Data>::List> FindList(int stageID) const { return dic.Find(stageID); }
    void BuildIndex() { dic.Build(list, &Data::StageID); }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
