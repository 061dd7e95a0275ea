#pragma once

#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The rank-up offer: the rank, points and coins now and after buying the next rank. The server settles
// the purchase; the result popup opens on top and closes the chain.
class PassiveRankUpPopup : public PopupBase {
  public:
    static constexpr std::string_view kCompletePopUp = "Passive_RankUp_Comp_PopUp";
    static constexpr int kRankUpVoice = 26;

    plat::Ref<plat::Text> CurrentRank, NextRank, CurrentPoint, NextPoint, CurrentMoney, AfterMoney, NeedMoney;
    plat::Ref<plat::Button> RankUpButton;
    plat::Ref<plat::GameObject> Shortage;
    int tempCurrentRank = 0;
    int tempCurrentPoint = 0;

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    // A failed purchase changes nothing and leaves the popup open.
    plat::Task<> RankUp();
    void Close();
};

// The rank-up result: rank and points before and after.
class PassiveRankUpCompletePopup : public PopupBase {
  public:
    plat::Ref<plat::Text> PrevRank, NewRank, PrevPoint, NewPoint;

    using PopupBase::Init;
    plat::Task<> Init(plat::Ref<PopupBase> parent, int prevRank, int newRank, int prevPoint, int newPoint);
    // The rank-up popup and the menu go at once and silently, then this one with its sound.
    void Close();
};
