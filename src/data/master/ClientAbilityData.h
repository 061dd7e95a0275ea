#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Battle effects: every innate, weapon, skill, boss and roulette ability, by AbilityID.
class ClientAbilityData : public MasterTable<ClientAbilityData> {
  public:
    static constexpr std::string_view ClassName = "ClientAbilityData";

    struct Data {
        int32_t AbilityID = 0;
        std::string Name;
        std::string Desc;
        std::string Icon;
        int32_t ActivateType = 0;
        int32_t BuffType = 0;
        int32_t Category = 0;
        bool IsInstance = false;
        int32_t KeepType = 0;
        int32_t KeepValue = 0;
        int32_t ValueType = 0;
        float Value = 0.0f;
        int32_t Arg1 = 0;
        int32_t Arg2 = 0;
        int32_t Arg3 = 0;
        int32_t Arg4 = 0;
        int32_t Arg5 = 0;
        std::string FirstEffect;
        std::string Effect;
        VD_FIELDS(Data, AbilityID, Name, Desc, Icon, ActivateType, BuffType, Category, IsInstance, KeepType, KeepValue,
                  ValueType, Value, Arg1, Arg2, Arg3, Arg4, Arg5, FirstEffect, Effect)
    };

    std::vector<Data> list;

    // Scan on AbilityID; with repeated ids the earlier row wins.
    MasterRef<Data> Find(int abilityId) const { return FirstBy(&Data::AbilityID, abilityId); }
    // As Find, for callers that use the row at once: an id without a row throws MasterLookupError.
    const Data& Get(int abilityId) const;
};
