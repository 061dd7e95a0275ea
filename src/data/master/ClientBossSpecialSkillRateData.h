/*
 * Stores a boss special skill's trigger settings as a type and ten integers, found by
 * SpecialSkillRateID. The row does no checking of hit points itself; the caller has to compare
 * them and interpret the values.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The hit-point thresholds at which a boss fires its special skill.
class ClientBossSpecialSkillRateData : public MasterTable<ClientBossSpecialSkillRateData> {
  public:
    static constexpr std::string_view ClassName = "ClientBossSpecialSkillRateData";

    struct Data {
        int32_t SpecialSkillRateID = 0;
        int32_t Type = 0;
        // Plain integers without a unit; any scaling is up to the code that reads them.
        int32_t Arg1 = 0;
        int32_t Arg2 = 0;
        int32_t Arg3 = 0;
        int32_t Arg4 = 0;
        int32_t Arg5 = 0;
        int32_t Arg6 = 0;
        int32_t Arg7 = 0;
        int32_t Arg8 = 0;
        int32_t Arg9 = 0;
        int32_t Arg10 = 0;
        VD_FIELDS(Data, SpecialSkillRateID, Type, Arg1, Arg2, Arg3, Arg4, Arg5, Arg6, Arg7, Arg8, Arg9, Arg10)
    };

    std::vector<Data> list;

    // The key is the rate row's own id, not a skill or boss id; a miss gives null.
    MasterRef<Data> Find(int specialSkillRateID) const {
        return FirstBy(&Data::SpecialSkillRateID, specialSkillRateID);
    }
};
