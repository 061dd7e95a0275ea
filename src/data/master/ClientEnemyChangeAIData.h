/*
 * Holds the table of enemy switch rules and finds one rule set by its ChangeAI_ID. A row keeps the
 * timer limit and the pairs side by side as plain fields. Find scans list through FirstBy at each
 * call, since the class builds no index.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Switch rules of enemy trainers: the timer's limit and ten (count, chance) pairs.
class ClientEnemyChangeAIData : public MasterTable<ClientEnemyChangeAIData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyChangeAIData";

    struct Data {
        int32_t ChangeAI_ID = 0;
        int32_t Type = 0;
        int32_t MaxTime = 0;
        // Pairs run TimeN, RateN with the same N, the whole-number count first and the float
        // chance second; a pair left unset stays at 0 and 0.0f.
        int32_t Time1 = 0;
        float Rate1 = 0.0f;
        int32_t Time2 = 0;
        float Rate2 = 0.0f;
        int32_t Time3 = 0;
        float Rate3 = 0.0f;
        int32_t Time4 = 0;
        float Rate4 = 0.0f;
        int32_t Time5 = 0;
        float Rate5 = 0.0f;
        int32_t Time6 = 0;
        float Rate6 = 0.0f;
        int32_t Time7 = 0;
        float Rate7 = 0.0f;
        int32_t Time8 = 0;
        float Rate8 = 0.0f;
        int32_t Time9 = 0;
        float Rate9 = 0.0f;
        int32_t Time10 = 0;
        float Rate10 = 0.0f;
        VD_FIELDS(Data, ChangeAI_ID, Type, MaxTime, Time1, Rate1, Time2, Rate2, Time3, Rate3, Time4, Rate4, Time5,
                  Rate5, Time6, Rate6, Time7, Rate7, Time8, Rate8, Time9, Rate9, Time10, Rate10)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int changeAI) const { return FirstBy(&Data::ChangeAI_ID, changeAI); }
};
