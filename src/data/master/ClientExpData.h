#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The unit experience curve.
class ClientExpData : public MasterTable<ClientExpData> {
  public:
    static constexpr std::string_view ClassName = "ClientExpData";

    struct Data {
        int32_t Level = 0;
        int32_t Exp = 0;
        int32_t NextExp = 0;
        VD_FIELDS(Data, Level, Exp, NextExp)
    };

    std::vector<Data> list;

    // The last row in asset order whose Exp is at most exp; none throws MasterLookupError.
    const Data& FindExpToLevel(int64_t exp) const;
    MasterRef<Data> FindLevelToExp(int level) const { return FirstBy(&Data::Level, level); }
};
