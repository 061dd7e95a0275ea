#pragma once

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// What the current inn level gives, the counts as the level table holds them.
class HouseEffectPopup : public PopupBase {
  public:
    plat::Ref<plat::Text> HouseName, Resident, Rent, Exp;

    plat::Task<> Init();
    void Close();
};
