/*
 * Answers what one awakening step of one unit costs, through an index keyed by the pair of UnitID
 * and AwakeCount. BuildIndex fills that index from list and Find reads nothing else, so the index
 * has to be built after the rows are loaded and again after they change.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The item cost of each awakening step of each unit.
class ClientAwakeningData : public MasterTable<ClientAwakeningData> {
  public:
    static constexpr std::string_view ClassName = "ClientAwakeningData";

    struct Data {
        int32_t UnitID = 0;
        int32_t AwakeCount = 0;
        // Five numbered item and count pairs, with the coin price kept apart in CoinCost.
        int32_t ItemID1 = 0;
        int32_t Count1 = 0;
        int32_t ItemID2 = 0;
        int32_t Count2 = 0;
        int32_t ItemID3 = 0;
        int32_t Count3 = 0;
        int32_t ItemID4 = 0;
        int32_t Count4 = 0;
        int32_t ItemID5 = 0;
        int32_t Count5 = 0;
        int32_t CoinCost = 0;
        VD_FIELDS(Data, UnitID, AwakeCount, ItemID1, Count1, ItemID2, Count2, ItemID3, Count3, ItemID4, Count4, ItemID5,
                  Count5, CoinCost)
    };

    std::vector<Data> list;

    // Both parts have to match: the row for unit 7, step 2 does not answer for unit 7, step 3.
    MasterRef<Data> Find(int unitID, int awakeCount) const { return dic.Find({unitID, awakeCount}); }
    void BuildIndex() {
        dic.Build(list, [](const Data& row) { return std::pair{row.UnitID, row.AwakeCount}; });
    }

    UniqueIndex<std::pair<int32_t, int32_t>, Data> dic{{ClassName, "dic"}};
};
