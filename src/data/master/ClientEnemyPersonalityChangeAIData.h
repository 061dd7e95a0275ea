/*
 * Keeps rows of ten chances and finds one by its id, scanning list at each call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// A boss's chances of changing its personality at its first ten checks.
class ClientEnemyPersonalityChangeAIData : public MasterTable<ClientEnemyPersonalityChangeAIData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyPersonalityChangeAIData";

    struct Data {
        int32_t PersonalityChangeAI_ID = 0;
        // Lot1 is for the first check and Lot10 for the tenth; an unset chance stays 0.0f.
        float Lot1 = 0.0f;
        float Lot2 = 0.0f;
        float Lot3 = 0.0f;
        float Lot4 = 0.0f;
        float Lot5 = 0.0f;
        float Lot6 = 0.0f;
        float Lot7 = 0.0f;
        float Lot8 = 0.0f;
        float Lot9 = 0.0f;
        float Lot10 = 0.0f;
        VD_FIELDS(Data, PersonalityChangeAI_ID, Lot1, Lot2, Lot3, Lot4, Lot5, Lot6, Lot7, Lot8, Lot9, Lot10)
    };

    std::vector<Data> list;

    // The argument is matched against PersonalityChangeAI_ID, whatever its own name suggests.
    MasterRef<Data> Find(int attackAI) const { return FirstBy(&Data::PersonalityChangeAI_ID, attackAI); }
};
