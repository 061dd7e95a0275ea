/*
 * Keeps the enemy group rows and finds one by GroupID, scanning list at each call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Enemy groups of the picture book.
class ClientEnemyGroupData : public MasterTable<ClientEnemyGroupData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyGroupData";

    struct Data {
        int32_t GroupID = 0;
        std::string Name;
        int32_t Rarerity = 0;
        std::string Thumbnail;
        VD_FIELDS(Data, GroupID, Name, Rarerity, Thumbnail)
    };

    std::vector<Data> list;

    // A MasterRef can be null, so a caller tests the result before reading the row.
    MasterRef<Data> Find(int groupID) const { return FirstBy(&Data::GroupID, groupID); }
};
