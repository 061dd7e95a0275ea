#pragma once

#include <memory>
#include <string_view>

#include "data/player/UnitData.h"
#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The required-item row of the awakening popup.
class HenseiUnitAwakening : public plat::Component {
  public:
    plat::Ref<plat::Text> ItemNameText, ItemDescText, CurrentCountText, RequireCountText;
    plat::Ref<plat::Image> Frame, Icon;

    plat::Task<> Init(int itemID, int requireCount);
};

// The awakening popup ("AwakeUnit"): the step, the status before and after by break-through type and
// the required item. OK closes it and asks the server.
class HenseiAwakening : public PopupBase {
  public:
    static constexpr std::string_view kPopup = "AwakeUnit";

    plat::Ref<plat::Button> OkButton, CloseButton;
    plat::Ref<plat::Text> CurrentAwakeningNo, NextAwakeningNo, CurrentAttackNo, NextAttackNo, CurrentHpNo, NextHpNo,
        EffectText, CurrentEffectNo, NextEffectNo;
    plat::Ref<plat::GameObject> EffectObj;
    plat::Ref<HenseiUnitAwakening> UnitAwakening;
    std::shared_ptr<UnitData> Unit;

    // A missing awakening or break-through row fails before the buttons are wired.
    plat::Task<> Init(plat::Ref<PopupBase> parent, std::shared_ptr<UnitData> unit);
    plat::Task<> ItemUse();
    void Close();

    static plat::Template Prefab();
};
