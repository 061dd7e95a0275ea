#pragma once

#include <string>

#include "data/master/ClientUnitData.h"
#include "data/player/UnitData.h"

// The figures a party screen shows for one held unit; display values, the battle computes its own.
struct UnitFigures {
    int hp = 0;
    int attack = 0;
    float speed = 0;    // attack interval in seconds
    float recover = 0;  // heal factor
    int recoverRate = 0;
    bool twoDecimals = false;  // the speed type shows its interval as "N2"
};

class UnitStatus {
  public:
    UnitStatus() = delete;

    // The party view's figures: the awakening row of the unit's count holds the totals for that count.
    // A missing master row throws.
    static UnitFigures Party(const UnitData& unit, const ClientUnitData::Data& row);
    // The detail panel's figures: the unit's awakening row holds per-step rates, taken Awakening times.
    static UnitFigures Detail(const UnitData& unit, const ClientUnitData::Data& row);

    // The catalog's figures: plain below one awakening; from one on, the awakening row of the unit's count
    // holds the totals, the type coming from the unit's break-through row.
    static UnitFigures Catalog(const UnitData& unit, const ClientUnitData::Data& row);

    // The interval as "N2" for the speed type, else in the general format.
    static std::string Speed(const UnitFigures& figures);
};
