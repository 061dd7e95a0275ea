#include "battle/BattleManager.h"

void BattleManager::SpeedChange() {}

void BattleManager::SpeedChange(int) {}

void BattleManager::PauseChange() {}

void BattleManager::MenuPopup(bool) {}

plat::Task<bool> BattleManager::VersionPopUp_Battle() {
    co_return false;
}

plat::Task<bool> BattleManager::AlertCheck() {
    co_return false;
}
