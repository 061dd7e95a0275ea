/*
 * Keeps a boss's special skill as one row: its text, a reference to its trigger, six numbered hits
 * and the cut-in. Find scans by SpecialSkillID and returns the first match. The trigger's
 * thresholds are not part of this row, so judging when the skill fires takes a second lookup.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// A boss's special skill: its trigger row, six hits and the cut-in wait.
class ClientBossSpecialSkillData : public MasterTable<ClientBossSpecialSkillData> {
  public:
    static constexpr std::string_view ClassName = "ClientBossSpecialSkillData";

    struct Data {
        int32_t SpecialSkillID = 0;
        std::string Text;
        // An id of its own, separate from SpecialSkillID; do not look up the trigger with the
        // skill's id.
        int32_t RateID = 0;
        // DamageRate, Speed and AbilityID with the same number describe one hit. The six hits are
        // separate members, so no count says how many are in use.
        float DamageRate1 = 0.0f;
        float Speed1 = 0.0f;
        int32_t AbilityID1 = 0;
        float DamageRate2 = 0.0f;
        float Speed2 = 0.0f;
        int32_t AbilityID2 = 0;
        float DamageRate3 = 0.0f;
        float Speed3 = 0.0f;
        int32_t AbilityID3 = 0;
        float DamageRate4 = 0.0f;
        float Speed4 = 0.0f;
        int32_t AbilityID4 = 0;
        float DamageRate5 = 0.0f;
        float Speed5 = 0.0f;
        int32_t AbilityID5 = 0;
        float DamageRate6 = 0.0f;
        float Speed6 = 0.0f;
        int32_t AbilityID6 = 0;
        std::string Cutin;
        int32_t CutinTime = 0;
        VD_FIELDS(Data, SpecialSkillID, Text, RateID, DamageRate1, Speed1, AbilityID1, DamageRate2, Speed2, AbilityID2,
                  DamageRate3, Speed3, AbilityID3, DamageRate4, Speed4, AbilityID4, DamageRate5, Speed5, AbilityID5,
                  DamageRate6, Speed6, AbilityID6, Cutin, CutinTime)
    };

    std::vector<Data> list;

    // Gives null for an unknown skill id.
    MasterRef<Data> Find(int specialSkillID) const { return FirstBy(&Data::SpecialSkillID, specialSkillID); }
};
