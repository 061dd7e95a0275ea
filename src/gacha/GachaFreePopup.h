/*
 * Declares the popup that confirms a free draw: its template fills the widgets, then Init supplies
 * the count and the play action.
 */
#pragma once

#include <string_view>

#include "data/master/ClientGachaSettingData.h"
#include "gacha/GachaDraw.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The free draw's confirmation: no opening animation, gone by destroying itself.
class GachaFreePopup : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "GachaFreePopup";

    plat::Ref<plat::Text> GachaText1, FreeCount;
    plat::Ref<plat::Button> PlayButton;
    ClientGachaSettingData::Data data;

    // Call once per popup: a second call adds another listener, so one click would start two
    // draws.
    plat::Task<> Init(const ClientGachaSettingData::Data& d, int playCount, int remainCount);
    void Close();
};
