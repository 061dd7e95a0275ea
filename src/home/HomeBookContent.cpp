#include "home/HomeBookContent.h"

#include <string>

#include "home/ProfileFavoriteChangeUnitPopUp.h"
#include "platform/nav/PopupManager.h"
#include "shell/HomeManager.h"

void HomeBookContent::Register() {
    plat::PopupManager::RegisterPopup(std::string(HomeManager::kFavoriteUnitPopup),
                                      ProfileFavoriteChangeUnitPopUp::Prefab());
}
