#include "battle/BattleManager.h"
#include "platform/log/Log.h"

// The end routines: the result request and screens come with the end of battle. Until then each only
// notes the end, so the state stays where the battle left it.
plat::Task<> BattleManager::BattleClear() {
    plat::log::Info("BattleClear");
    co_return;
}

plat::Task<> BattleManager::GameOver() {
    plat::log::Info("GameOver");
    co_return;
}

plat::Task<> BattleManager::Retire() {
    plat::log::Info("Retire");
    co_return;
}
