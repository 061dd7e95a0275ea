#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"
#include "platform/log/Log.h"

// The attack and defence weights of each personality value.
class ClientEnemyPersonalityDetaileData : public MasterTable<ClientEnemyPersonalityDetaileData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyPersonalityDetaileData";

    struct Data {
        int32_t PersonalityID = 0;
        int32_t Type = 0;
        float Attack = 0.0f;
        float Defence = 0.0f;
        VD_FIELDS(Data, PersonalityID, Type, Attack, Defence)
    };

    std::vector<Data> list;

    // Logs "Personality : {id}", then the group's own list; a group without rows throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& Find(int personalityID) const;
    void BuildIndex() { dic.Build(list, &Data::PersonalityID); }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
