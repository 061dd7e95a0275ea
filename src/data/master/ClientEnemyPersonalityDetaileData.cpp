/*
 * Logs the id first and then fetches its group, so a lookup that throws still leaves its id
 * logged.
 */
#include "data/master/ClientEnemyPersonalityDetaileData.h"

#include <fmt/format.h>

const GroupIndex<int32_t, ClientEnemyPersonalityDetaileData::Data>::List& ClientEnemyPersonalityDetaileData::Find(
    int personalityID) const {
    plat::log::Info(fmt::format("Personality : {}", personalityID));
    return dic.Get(personalityID);
}
