/*
 * Gives the row itself rather than a ref, naming the id in the error on a miss.
 */
#include "data/master/ClientAbilityData.h"

const ClientAbilityData::Data& ClientAbilityData::Get(int abilityId) const {
    return FirstOrThrow([&](const Data& row) { return row.AbilityID == abilityId; },
                        "AbilityID " + std::to_string(abilityId));
}
