/*
 * Fills the popup's texts from the level table row of the player's current inn level, then opens
 * it; a level without a row leaves the texts as they were.
 */
#include "inn/HouseEffectPopup.h"

#include "data/master/ClientHouseData_1.h"
#include "data/player/HouseData_1.h"
#include "data/player/UserManager.h"
#include "inn/PassiveSteps.h"

plat::Task<> HouseEffectPopup::Init() {
    co_await PopupBase::Init({});
    if (const auto row = ClientHouseData_1::Instance()->Find(UserManager::House->Level)) {
        PassiveSteps::Write(HouseName, row->Name);
        PassiveSteps::Write(Resident, row->ResidentSlot);
        PassiveSteps::Write(Rent, row->RentSlot);
        PassiveSteps::Write(Exp, row->Exp);
    }
    co_await OpenPopup();
}

void HouseEffectPopup::Close() {
    ClosePopup(true).Forget();
}
