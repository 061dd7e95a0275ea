#pragma once

#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// The reset offer: the points now and after a reset, the stones and coins held; it leads to the coin or
// the stone confirmation.
class PassiveResetPopup : public PopupBase {
  public:
    static constexpr std::string_view kCoinPopUp = "Passive_Reset_Money_PopUp";
    static constexpr std::string_view kStonePopUp = "Passive_Reset_Stone_PopUp";
    static constexpr std::string_view kCompletePopUp = "Passive_Reset_Complete_PopUp";
    static constexpr int kResetVoice = 25;

    plat::Ref<plat::Text> CurrentPoint, RemainPoint, NeedCash, NeedCoin, CurrentCash, CurrentCoin;

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    plat::Task<> CoinReset();
    plat::Task<> CashReset();
    void Close();

    // What both confirmations do once the server has reset the tree and the currency is applied: the
    // points shown, every node back to 0, the tree redrawn, then the result over the confirmation.
    static plat::Task<> Finish(plat::Ref<PopupBase> confirmation, int before, int after);
};

// The reset result: the points before and after.
class PassiveResetCompletePopup : public PopupBase {
  public:
    plat::Ref<plat::Text> BeforeText, AfterText;

    using PopupBase::Init;
    plat::Task<> Init(plat::Ref<PopupBase> parent, int before, int after);
    // The confirmation, the reset popup and the menu go at once and silently, then this one with its sound.
    void Close();
};
