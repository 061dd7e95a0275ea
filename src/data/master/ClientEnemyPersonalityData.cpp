/*
 * Writes the requested id to the log before the lookup, so the line is there even when Get throws.
 */
#include "data/master/ClientEnemyPersonalityData.h"

#include <fmt/format.h>

const GroupIndex<int32_t, ClientEnemyPersonalityData::Data>::List& ClientEnemyPersonalityData::Find(
    int personalityID) const {
    plat::log::Info(fmt::format("Personality : {}", personalityID));
    return dic.Get(personalityID);
}
