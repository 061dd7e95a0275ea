/*
 * Offers the passive reset in two ways, each with its own confirmation popup, and holds the ending
 * they can share. A confirmation performs the server call and stores the new balance, then calls
 * Finish, which clears the node levels, refreshes the screen and opens the result popup.
 */
#include "inn/PassiveResetPopup.h"

#include <string>

#include "data/master/ClientPassiveLevelData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "inn/PassiveResetCoinPopup.h"
#include "inn/PassiveResetStonePopup.h"
#include "inn/PassiveSteps.h"
#include "inn/PassiveUIManager.h"

namespace {

template <class T>
plat::Task<> OpenConfirmation(plat::Ref<PopupBase> parent, std::string_view address) {
    auto place = PassiveSteps::Place<T>(std::string(address));
    auto popup = co_await place;
    if (!popup) co_return;
    auto init = popup->Init(parent);
    co_await init;
}

}  // namespace

plat::Task<> PassiveResetPopup::Init(plat::Ref<PopupBase> parent) {
    co_await PopupBase::Init(parent);
    PassiveSteps::Write(CurrentPoint, UserManager::SkillTreeProperty->Point);
    const auto table = ClientPassiveLevelData::Instance();
    // Without a row for the current rank, the remaining texts keep the template's content.
    if (const auto row = table ? table->Find(UserManager::SkillTreeProperty->Rank) : nullptr) {
        PassiveSteps::Write(RemainPoint, row->TotalPoint);
        PassiveSteps::Write(CurrentCash, UserManager::TotalCash());
        PassiveSteps::Write(CurrentCoin, UserManager::Player->Coin);
    }
    co_await OpenPopup();
}

plat::Task<> PassiveResetPopup::CoinReset() {
    return OpenConfirmation<PassiveResetCoinPopup>(plat::Ref<PopupBase>(this), kCoinPopUp);
}

// Opens the stone confirmation; the method of the same name in the coin popup performs the coin
// reset.
plat::Task<> PassiveResetPopup::CashReset() {
    return OpenConfirmation<PassiveResetStonePopup>(plat::Ref<PopupBase>(this), kStonePopUp);
}

void PassiveResetPopup::Close() {
    ClosePopup(true).Forget();
}

// The caller must have stored the new points already, because the property refresh comes first and
// only the levels are changed here.
plat::Task<> PassiveResetPopup::Finish(plat::Ref<PopupBase> confirmation, int before, int after) {
    auto screen = PassiveUIManager::Instance();
    if (screen) screen->SkillTreePropertyRefresh();
    // Records are set to 0, not removed: learning a node later looks up its record by category and
    // id, and the list skips levels below 1. This precedes the content refresh so that it finds
    // the cleared levels.
    for (const auto& record : UserManager::SkillTree)
        if (record) record->Level = 0;
    if (screen) {
        auto refresh = screen->ContentRefresh();
        co_await refresh;
    }
    auto place = PassiveSteps::Place<PassiveResetCompletePopup>(std::string(kCompletePopUp));
    auto result = co_await place;
    if (!result) co_return;
    auto init = result->Init(confirmation, before, after);
    co_await init;
}

plat::Task<> PassiveResetCompletePopup::Init(plat::Ref<PopupBase> parent, int before, int after) {
    PassiveSteps::Write(BeforeText, before);
    PassiveSteps::Write(AfterText, after);
    co_await PopupBase::Init(parent);
    co_await OpenPopup();
}

void PassiveResetCompletePopup::Close() {
    // The parents here are the confirmation, the reset popup and the menu that opened it.
    AllClosePopupParentsFast(false);
    ClosePopup(true).Forget();
}
