#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Bonus rates by the level gap between a stage and the party, from -10 to 10.
class ClientDropLevelRateData : public MasterTable<ClientDropLevelRateData> {
  public:
    static constexpr std::string_view ClassName = "ClientDropLevelRateData";

    struct Data {
        int32_t Level = 0;
        int32_t ItemRate = 0;
        int32_t WeaponRate = 0;
        int32_t MoneyRate = 0;
        int32_t ExpRate = 0;
        VD_FIELDS(Data, Level, ItemRate, WeaponRate, MoneyRate, ExpRate)
    };

    std::vector<Data> list;

    // The row of the gap stageLevel - unitLevel, clamped to -10..10; none throws MasterLookupError.
    const Data& Find(int stageLevel, int unitLevel) const;
};
