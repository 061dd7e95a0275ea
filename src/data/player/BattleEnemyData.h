#pragma once

#include <cstdint>
#include <memory>

#include "data/player/DropData.h"
#include "data/player/RecordList.h"
#include "platform/base/Fields.h"

// One enemy of a sortie with what it yields when beaten.
struct BattleEnemyData {
    int32_t No = 0;  // position in the sortie
    int32_t EnemyID = 0;
    RecordList<DropData> Drop;       // a nil list reads as no drops
    std::shared_ptr<DropData> Coin;  // MoneyCount coins; absent for nil
    VD_FIELDS(BattleEnemyData, No, EnemyID, Drop, Coin)
};
