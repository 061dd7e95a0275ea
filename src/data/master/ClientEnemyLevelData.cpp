/*
 * Looks up a triple in two steps, parameter type and then level; a miss at either step yields
 * zeros.
 */
#include "data/master/ClientEnemyLevelData.h"

ClientEnemyLevelData::Values ClientEnemyLevelData::Find(int paramType, int level) const {
    auto type = dic.find(paramType);
    if (type == dic.end()) return {};
    auto values = type->second.find(level);
    return values == type->second.end() ? Values{} : values->second;
}
