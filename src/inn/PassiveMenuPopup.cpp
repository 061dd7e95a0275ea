/*
 * Opens the menu and leads from it to the rank-up, reset and list popups. Each child gets the menu
 * as its parent, which is how a result popup further down can later close the whole chain.
 */
#include "inn/PassiveMenuPopup.h"

#include <string>

#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "inn/PassiveListPopup.h"
#include "inn/PassiveRankUpPopup.h"
#include "inn/PassiveResetPopup.h"
#include "inn/PassiveSteps.h"

// Rank 0 turns the reset button off; at other ranks it keeps the template's state.
void PassiveMenuPopup::Start() {
    if (Reset && UserManager::SkillTreeProperty->Rank == 0) Reset->SetInteractable(false);
    BadgeCheck();
    OpenPopup().Forget();
}

void PassiveMenuPopup::BadgeCheck() {
    if (!Badge) return;
    // Off first, so the badge is not left showing if the check below throws.
    Badge->SetEnabled(false);
    Badge->SetEnabled(PassiveSteps::NextRankAffordable("PassiveMenuPopup"));
}

// The address is only a view held across the coroutine, so callers pass the class's static
// constants. If no popup could be placed, nothing opens.
template <class T>
plat::Task<> PassiveMenuPopup::OpenChild(std::string_view address) {
    auto place = PassiveSteps::Place<T>(std::string(address));
    auto popup = co_await place;
    if (!popup) co_return;
    auto init = popup->Init(plat::Ref<PopupBase>(this));
    co_await init;
}

plat::Task<> PassiveMenuPopup::RankUpPopUp() {
    return OpenChild<PassiveRankUpPopup>(kRankUpPopUp);
}

plat::Task<> PassiveMenuPopup::ResetPopUp() {
    return OpenChild<PassiveResetPopup>(kResetPopUp);
}

plat::Task<> PassiveMenuPopup::ListPopUp() {
    return OpenChild<PassiveListPopup>(kListPopUp);
}

void PassiveMenuPopup::Close() {
    ClosePopup(true).Forget();
}
