/*
 * Finds one area by world and area id, or the group of rows that share an area id. Find scans list
 * and returns a MasterRef, which can be null. FindWorldList reads worldDic, so it depends on
 * BuildIndex having run on the current list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The areas of the world map.
class ClientMainWorldData : public MasterTable<ClientMainWorldData> {
  public:
    static constexpr std::string_view ClassName = "ClientMainWorldData";

    struct Data {
        int32_t WorldID = 0;
        int32_t AreaID = 0;
        int32_t AreaNo = 0;
        std::string Name;
        std::string BossPrefab;
        std::string BackGround;
        std::string BGM;
        int32_t OpenWorldID = 0;
        int32_t OpenAreaID = 0;
        std::string StartScenarioProperty;
        std::string EndScenarioProperty;
        VD_FIELDS(Data, WorldID, AreaID, AreaNo, Name, BossPrefab, BackGround, BGM, OpenWorldID, OpenAreaID,
                  StartScenarioProperty, EndScenarioProperty)
    };

    std::vector<Data> list;

    // AreaID alone may repeat between worlds, so both ids are compared: with rows (1, 1) and (2,
    // 1), Find(2, 1) gives the second, while FindWorldList(1) gives both.
    MasterRef<Data> Find(int worldID, int areaID) const {
        return First([&](const Data& row) { return row.WorldID == worldID && row.AreaID == areaID; });
    }
    // The rows whose AreaID (not WorldID) is the number, across all worlds; none throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& FindWorldList(int worldID) const { return worldDic.Get(worldID); }
    void BuildIndex() { worldDic.Build(list, &Data::AreaID); }

    GroupIndex<int32_t, Data> worldDic{{ClassName, "worldDic"}};
};
