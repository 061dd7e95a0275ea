/*
 * Keeps the passive rows and finds one by PassiveID. The class stores the amounts but applies no
 * effect and checks no cost; that is left to whoever reads the row. Find scans list at each call,
 * as there is no index.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The passives of the skill tree: texts, point cost, effect category and amounts, icon.
class ClientPassiveData : public MasterTable<ClientPassiveData> {
  public:
    static constexpr std::string_view ClassName = "ClientPassiveData";

    struct Data {
        int32_t PassiveID = 0;
        std::string Name;
        std::string Conditions;
        std::string EffectContent;
        int32_t Cost = 0;
        std::string PopupText;
        int32_t Category = 0;
        // Value1 to Value10 are separate integer fields, not an array, so code that walks them has
        // to name each one.
        int32_t Value1 = 0;
        int32_t Value2 = 0;
        int32_t Value3 = 0;
        int32_t Value4 = 0;
        int32_t Value5 = 0;
        int32_t Value6 = 0;
        int32_t Value7 = 0;
        int32_t Value8 = 0;
        int32_t Value9 = 0;
        int32_t Value10 = 0;
        std::string Icon;
        VD_FIELDS(Data, PassiveID, Name, Conditions, EffectContent, Cost, PopupText, Category, Value1, Value2, Value3,
                  Value4, Value5, Value6, Value7, Value8, Value9, Value10, Icon)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int passiveID) const { return FirstBy(&Data::PassiveID, passiveID); }
};
