/*
 * Keeps the rank rows of the passive tree and finds one by Level, scanning list at each call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Ranks of the passive tree: coin price, granted points and reset prices.
class ClientPassiveLevelData : public MasterTable<ClientPassiveLevelData> {
  public:
    static constexpr std::string_view ClassName = "ClientPassiveLevelData";

    struct Data {
        int32_t Level = 0;
        int32_t MoneyCost = 0;
        int32_t Point = 0;
        int32_t ResetCash = 0;
        int32_t ResetMoney = 0;
        // TotalPoint is read as stored; it is not summed from Point here, so the two columns must
        // agree in the data.
        int32_t TotalPoint = 0;
        VD_FIELDS(Data, Level, MoneyCost, Point, ResetCash, ResetMoney, TotalPoint)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int level) const { return FirstBy(&Data::Level, level); }
};
