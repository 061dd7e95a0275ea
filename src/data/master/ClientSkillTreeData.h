/*
 * Holds the passive tree rows and finds one either by the full key of category, node id and level,
 * or by PassiveID alone. Both searches scan list, and their result can be null, so it needs a test
 * before use.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Nodes of the passive tree, one row per node and level.
class ClientSkillTreeData : public MasterTable<ClientSkillTreeData> {
  public:
    static constexpr std::string_view ClassName = "ClientSkillTreeData";

    struct Data {
        int32_t Category = 0;
        std::string Name;
        int32_t ID = 0;
        int32_t Level = 0;
        int32_t Cost = 0;
        int32_t PassiveID = 0;
        std::string Icon;
        VD_FIELDS(Data, Category, Name, ID, Level, Cost, PassiveID, Icon)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int category, int id, int level) const {
        return First([&](const Data& row) { return row.Category == category && row.ID == id && row.Level == level; });
    }
    // One argument selects this overload, three the one above. When several rows share a
    // PassiveID, the later ones cannot be reached here.
    MasterRef<Data> Find(int passiveID) const { return FirstBy(&Data::PassiveID, passiveID); }
};
