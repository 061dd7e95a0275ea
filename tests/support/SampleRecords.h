#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"
#include "platform/device/DateTimeOffset.h"

// Data records shaped like the player records, declared as the player-state store declares its own:
// with nothing but <tuple> and the field list.

struct SampleUnit {
    std::int64_t UnitSN = 0;
    std::int32_t UnitID = 0;
    std::int32_t Level = 0;
    std::int32_t Exp = 0;
    std::int32_t Awakening = 0;
    std::int32_t Limit = 0;
    std::int64_t WeaponSN = 0;
    static constexpr auto Fields =
        std::tuple{&SampleUnit::UnitSN,    &SampleUnit::UnitID, &SampleUnit::Level,   &SampleUnit::Exp,
                   &SampleUnit::Awakening, &SampleUnit::Limit,  &SampleUnit::WeaponSN};
};

// Held by value: never absent.
struct SampleUse {
    std::int64_t ItemSN = 0;
    std::int32_t Count = 0;
    VD_FIELDS(SampleUse, ItemSN, Count)
};

// One field of every kind that can be null, and the scalar kinds.
struct SampleBag {
    std::optional<std::string> Name;
    std::optional<std::vector<std::int64_t>> SNs;
    std::optional<std::map<std::int64_t, std::int32_t>> Counts;
    std::optional<std::vector<std::uint8_t>> Data;
    std::shared_ptr<SampleUnit> Unit;
    std::vector<std::shared_ptr<SampleUnit>> Units;
    std::vector<SampleUse> Uses;
    float Rate = 0;
    bool Flag = false;
    plat::DateTime When;
    plat::DateTimeOffset Opened;
    VD_FIELDS(SampleBag, Name, SNs, Counts, Data, Unit, Units, Uses, Rate, Flag, When, Opened)
};
