/*
 * Shows what opening the rent would leave of the two stone balances, buys it on the server, then
 * hands over to a completion popup. The release popup's Init keeps the price row that RentOpen
 * tests again, so Init has to run first. A successful answer updates the shared UserManager before
 * the completion popup is placed, which is why that popup's total is the one after payment.
 */
#include "inn/HouseRentReleasePopup.h"

#include <fmt/format.h>

#include <string>

#include "data/player/HouseData_1.h"
#include "data/player/UserManager.h"
#include "inn/HouseManager.h"
#include "inn/PassiveSteps.h"
#include "net/InnService.h"
#include "net/OrFailed.h"
#include "platform/log/Log.h"

plat::Task<> HouseRentReleasePopup::Init() {
    co_await PopupBase::Init({});
    clientHouseData_1 = ClientHouseData_1::Instance()->Find(UserManager::House->Level);
    // Without a row the price reads 0, which any balance would cover; the row test on Accept is
    // what keeps the button off then.
    const int price = clientHouseData_1 ? clientHouseData_1->OpenCost : 0;
    const int free = UserManager::BonusCash;
    const int paid = UserManager::RealCash;
    PassiveSteps::Write(StoneCount, fmt::format("{}個", price));
    PassiveSteps::Write(BonusCashCurrent, free);
    PassiveSteps::Write(RealCashCurrent, paid);
    // Price 50 with 30 free and 100 paid writes 0 and 80; with 70 free it writes 20 and the paid
    // 100 stays.
    if (free < price) {
        PassiveSteps::Write(BonusCashAfter, "0");
        PassiveSteps::Write(RealCashAfter, free + paid - price);
    } else {
        PassiveSteps::Write(RealCashAfter, paid);
        PassiveSteps::Write(BonusCashAfter, free - price);
    }
    if (Accept) Accept->SetInteractable(clientHouseData_1 && paid + free >= price);
    co_await OpenPopup();
}

plat::Task<> HouseRentReleasePopup::RentOpen() {
    auto panel = PassiveSteps::RaisePanel();
    if (UserManager::House->IsOpen) {
        plat::log::Info("すでに開放中");
        co_return;
    }
    // Tests the balances as they stand now, not as they were when Init set the button.
    if (!clientHouseData_1 || UserManager::RealCash + UserManager::BonusCash < clientHouseData_1->OpenCost) {
        plat::log::Info("石が足りません");
        co_return;
    }
    auto call = Service::OrFailed(Service::HouseRentOpen());
    const auto answer = co_await call;
    if (!answer) co_return;
    if (answer->Result != 0) {
        plat::log::Error(fmt::format("サーバーエラー : {0}", answer->Result));
        co_return;
    }
    const auto res = answer->ResAs<HouseRentOpenRes>();
    if (!res || !res->House) {
        plat::log::Error("サーバーエラー : HouseRentOpen");
        co_return;
    }
    UserManager::CoinUp(res->RealCash, res->BonusCash);
    UserManager::House = res->House;
    if (auto house = HouseManager::Instance()) {
        house->currentHouse_1 = res->House;
        co_await house->Refresh();
    }
    auto place = PassiveSteps::Place<HouseRentCompletePopup>(std::string(kCompletePopup));
    const auto complete = co_await place;
    // Passing this popup as the parent lets the completion popup's Close take it down too.
    if (complete) co_await complete->Init(plat::Ref<PopupBase>(this));
}

void HouseRentReleasePopup::Close() {
    ClosePopup(true).Forget();
}

plat::Task<> HouseRentCompletePopup::Init(plat::Ref<PopupBase> parent) {
    co_await PopupBase::Init(parent);
    PassiveSteps::Write(CurrentStone, UserManager::TotalCash());
    co_await OpenPopup();
}

void HouseRentCompletePopup::Close() {
    AllClosePopupParentsFast(false);
    ClosePopup(true).Forget();
}
