/*
 * Stores a stage's money range and its twenty drop slots side by side in one wide row, found by
 * stage id. One lookup therefore yields the whole drop setup, unlike ClientStageDropItemData,
 * which keeps one row per slot and groups the rows by stage.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Money and drop slots of a stage (loaded, not read).
class ClientStageDropData : public MasterTable<ClientStageDropData> {
  public:
    static constexpr std::string_view ClassName = "ClientStageDropData";

    struct Data {
        int32_t StageID = 0;
        // The two bounds are kept as loaded; nothing in this class orders or clamps them.
        int32_t MoneyMin = 0;
        int32_t MoneyMax = 0;
        // From here on, slot n is the pair DropIDn and DropRaten. Only the number in the name ties
        // the two together, so code cannot loop over the slots without listing them.
        int32_t DropID1 = 0;
        int32_t DropRate1 = 0;
        int32_t DropID2 = 0;
        int32_t DropRate2 = 0;
        int32_t DropID3 = 0;
        int32_t DropRate3 = 0;
        int32_t DropID4 = 0;
        int32_t DropRate4 = 0;
        int32_t DropID5 = 0;
        int32_t DropRate5 = 0;
        int32_t DropID6 = 0;
        int32_t DropRate6 = 0;
        int32_t DropID7 = 0;
        int32_t DropRate7 = 0;
        int32_t DropID8 = 0;
        int32_t DropRate8 = 0;
        int32_t DropID9 = 0;
        int32_t DropRate9 = 0;
        int32_t DropID10 = 0;
        int32_t DropRate10 = 0;
        int32_t DropID11 = 0;
        int32_t DropRate11 = 0;
        int32_t DropID12 = 0;
        int32_t DropRate12 = 0;
        int32_t DropID13 = 0;
        int32_t DropRate13 = 0;
        int32_t DropID14 = 0;
        int32_t DropRate14 = 0;
        int32_t DropID15 = 0;
        int32_t DropRate15 = 0;
        int32_t DropID16 = 0;
        int32_t DropRate16 = 0;
        int32_t DropID17 = 0;
        int32_t DropRate17 = 0;
        int32_t DropID18 = 0;
        int32_t DropRate18 = 0;
        int32_t DropID19 = 0;
        int32_t DropRate19 = 0;
        int32_t DropID20 = 0;
        int32_t DropRate20 = 0;
        // Names 43 fields: the stage, two money bounds and 20 slots of two fields each (3 + 40). A
        // new slot has to be added here as well as above.
        VD_FIELDS(Data, StageID, MoneyMin, MoneyMax, DropID1, DropRate1, DropID2, DropRate2, DropID3, DropRate3,
                  DropID4, DropRate4, DropID5, DropRate5, DropID6, DropRate6, DropID7, DropRate7, DropID8, DropRate8,
                  DropID9, DropRate9, DropID10, DropRate10, DropID11, DropRate11, DropID12, DropRate12, DropID13,
                  DropRate13, DropID14, DropRate14, DropID15, DropRate15, DropID16, DropRate16, DropID17, DropRate17,
                  DropID18, DropRate18, DropID19, DropRate19, DropID20, DropRate20)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int stageId) const { return FirstBy(&Data::StageID, stageId); }
};
