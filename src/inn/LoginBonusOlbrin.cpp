/*
 * Leaves the current scene by loading the title in Single mode.
 */
#include "inn/LoginBonusOlbrin.h"

#include <string>

#include "platform/core/SceneManager.h"

void LoginBonusOlbrin::BackToTitle() {
    plat::SceneManager::LoadScene(std::string(kTitleScene), plat::LoadSceneMode::Single);
}
