#pragma once

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The coin reset's confirmation: the coins now and after paying the current rank's price.
class PassiveResetCoinPopup : public PopupBase {
  public:
    plat::Ref<plat::GameObject> Shortage;
    plat::Ref<plat::Text> CurrentCoin, AfterCoin;
    plat::Ref<plat::Button> Accept;

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    // The reset itself (bound to Accept); a failed call changes nothing and leaves the popup open.
    plat::Task<> CashReset();
    void Close();
};
