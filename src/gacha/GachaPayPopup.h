/*
 * Declares the two paying confirmations. The base holds the widgets, the closing and the play
 * binding; the derived popups differ in their template name and in the Init that works out the
 * cost.
 */
#pragma once

#include <string_view>

#include "data/master/ClientGachaSettingData.h"
#include "foundation/PopupBase.h"
#include "gacha/GachaDraw.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The ticket and stone confirmations: the question, what is held now and what remains after the draw.
class GachaPayPopup : public PopupBase {
  public:
    // The ticket popup shows its ticket counts in the two Real labels; the Bonus labels are filled
    // by the stone popup alone.
    plat::Ref<plat::Text> GachaText1, CurrentReal, CurrentBonus, AfterReal, AfterBonus;
    plat::Ref<plat::Button> PlayButton;
    ClientGachaSettingData::Data data;

    void Close();

  protected:
    // Call once per popup, as every call adds a further listener.
    void BindPlay(GachaPayment payment, const ClientGachaSettingData::Data& d, int playCount);
};

class GachaTicketPopup : public GachaPayPopup {
  public:
    static constexpr std::string_view kTemplate = "GachaTicketPopup";
    plat::Task<> Init(const ClientGachaSettingData::Data& d, int playCount);
};

class GachaStonePopup : public GachaPayPopup {
  public:
    static constexpr std::string_view kTemplate = "GachaStonePopup";
    plat::Task<> Init(const ClientGachaSettingData::Data& d, int playCount);
};
