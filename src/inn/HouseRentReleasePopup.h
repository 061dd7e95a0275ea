#pragma once

#include <string_view>

#include "data/master/ClientHouseData_1.h"
#include "data/master/MasterRef.h"
#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Opens the rent slots for a day against the level's stone price, free stones spent first.
class HouseRentReleasePopup : public PopupBase {
  public:
    static constexpr std::string_view kCompletePopup = "House_RentComplete_PopUp";

    plat::Ref<plat::Text> StoneCount, RealCashCurrent, RealCashAfter, BonusCashCurrent, BonusCashAfter;
    plat::Ref<plat::Button> Accept;
    MasterRef<ClientHouseData_1::Data> clientHouseData_1;

    plat::Task<> Init();
    // A refusal or no answer changes nothing; the panel comes down on every way out.
    plat::Task<> RentOpen();
    void Close();
};

// The rent is open: the stones held now. Its close takes the purchase popup with it.
class HouseRentCompletePopup : public PopupBase {
  public:
    plat::Ref<plat::Text> CurrentStone;

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    void Close();
};
