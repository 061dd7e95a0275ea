#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Which banner and kind of draw a free-draw entitlement belongs to.
class ClientGachaFreeSettingData : public MasterTable<ClientGachaFreeSettingData> {
  public:
    static constexpr std::string_view ClassName = "ClientGachaFreeSettingData";

    struct Data {
        int32_t IDX = 0;
        int32_t GachaID = 0;
        int32_t PlayType = 0;
        int32_t Count = 0;
        VD_FIELDS(Data, IDX, GachaID, PlayType, Count)
    };

    std::vector<Data> list;

    // Strict: an IDX without a row throws MasterLookupError; with repeated IDX the first row wins.
    const Data& Find(int idx) const { return dic.Get(idx); }
    void BuildIndex() { dic.Build(list, &Data::IDX); }

    FirstWinsIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
