#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"
#include "platform/log/Log.h"

// A boss's personalities, each with its weights by remaining hit points.
class ClientEnemyPersonalityData : public MasterTable<ClientEnemyPersonalityData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyPersonalityData";

    struct Data {
        int32_t PersonalityID = 0;
        int32_t Personality = 0;
        float Rate100 = 0.0f;
        float Rate90 = 0.0f;
        float Rate80 = 0.0f;
        float Rate70 = 0.0f;
        float Rate60 = 0.0f;
        float Rate50 = 0.0f;
        float Rate40 = 0.0f;
        float Rate30 = 0.0f;
        float Rate20 = 0.0f;
        float Rate10 = 0.0f;
        VD_FIELDS(Data, PersonalityID, Personality, Rate100, Rate90, Rate80, Rate70, Rate60, Rate50, Rate40, Rate30,
                  Rate20, Rate10)
    };

    std::vector<Data> list;

    // Logs "Personality : {id}", then the group's own list; a group without rows throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& Find(int personalityID) const;
    void BuildIndex() { dic.Build(list, &Data::PersonalityID); }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
