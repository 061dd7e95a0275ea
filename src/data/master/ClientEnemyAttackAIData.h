/*
 * Holds the weights that steer an enemy's skill attacks, one row per AttackAI_ID, found by a scan.
 * It draws nothing itself; the random choice is left to the caller.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The weights of an enemy's two skill attacks.
class ClientEnemyAttackAIData : public MasterTable<ClientEnemyAttackAIData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyAttackAIData";

    struct Data {
        int32_t AttackAI_ID = 0;
        // The numbering starts at 2: there is no Rate1 member, so an attack number must not be
        // shifted to a zero-based index.
        float Rate2 = 0.0f;
        float Rate3 = 0.0f;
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
        VD_FIELDS(Data, AttackAI_ID, Rate2, Rate3, Lot1, Lot2, Lot3, Lot4, Lot5, Lot6, Lot7, Lot8, Lot9, Lot10)
    };

    std::vector<Data> list;

    // An id without a row gives null, not a row of zero weights.
    MasterRef<Data> Find(int attackAI) const { return FirstBy(&Data::AttackAI_ID, attackAI); }
};
