#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The player rank curve with the rank's attack, hit-point and skill-gauge bonuses.
class ClientPlayerExpData : public MasterTable<ClientPlayerExpData> {
  public:
    static constexpr std::string_view ClassName = "ClientPlayerExpData";

    struct Data {
        int32_t Level = 0;
        int32_t Exp = 0;
        int32_t NextExp = 0;
        int32_t Stamina = 0;
        float AttackRate = 0.0f;
        float HpRate = 0.0f;
        float SkillGuage = 0.0f;
        VD_FIELDS(Data, Level, Exp, NextExp, Stamina, AttackRate, HpRate, SkillGuage)
    };

    std::vector<Data> list;

    // The first row of the rank; none throws MasterLookupError.
    const Data& Find(int level) const;
    MasterRef<Data> FindLevelToExp(int level) const { return FirstBy(&Data::Level, level); }
    // The last row in asset order whose Exp is at most exp; none throws MasterLookupError.
    const Data& FindExpToLevel(int64_t exp) const;
    // The sum of SkillGuage over every row up to the rank, in asset order; 0 when none qualifies.
    float FindSkillGuage(int level) const;
};
