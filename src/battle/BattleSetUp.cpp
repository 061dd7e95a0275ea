#include "battle/BattleManager.h"

plat::Task<> BattleManager::Initialize() {
    co_return;
}

plat::Task<> BattleManager::BattleStart() {
    co_return;
}

void BattleManager::BStart() {}
