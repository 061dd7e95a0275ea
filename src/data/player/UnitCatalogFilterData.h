#pragma once

#include "platform/base/Fields.h"

// The saved unit-catalog filter: a set flag shows that kind of unit. Kept on the device as six bools in
// this order.
struct UnitCatalogFilterData {
    bool IsKelvo = false;
    bool IsQuimbel = false;
    bool IsTavisko = false;
    bool IsGoo = false;    // rock
    bool IsChoki = false;  // scissors
    bool IsPar = false;    // paper
    VD_FIELDS(UnitCatalogFilterData, IsKelvo, IsQuimbel, IsTavisko, IsGoo, IsChoki, IsPar)

    static constexpr UnitCatalogFilterData All() { return {true, true, true, true, true, true}; }
    bool operator==(const UnitCatalogFilterData&) const = default;
};
