#pragma once

#include <memory>
#include <string_view>

#include "foundation/PopupBase.h"
#include "net/InnRecords.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One unit row of the training result.
class HouseExpResultUnit : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "UnitResult_Resident";

    plat::Ref<plat::Image> TypeIcon, UnitFrame, UnitIcon, AttributeFrame, AttributeIcon;
    plat::Ref<plat::Text> LevelBefore, LevelAfter, Exp;

    // type 1 resident, any other a rent slot.
    plat::Task<> Init(int type, int UnitID, int levelB, int levelA, int exp);
};

// What the training brought since the last visit: one row per unit whose experience grew. The answer's
// slots and units become the player's.
class HouseExpResultPopup : public PopupBase {
  public:
    static constexpr std::string_view kRentFinish = "HouseRentFinishPopup";

    plat::Ref<plat::GameObject> content;

    // Ends once the popup is open. A unit the player does not hold is passed over with a log line.
    plat::Task<> Init(std::shared_ptr<TrainingCheckTime1Res> res);
    // Then the rent-finished notice when the rent ended with a unit in it.
    plat::Task<> Close();
};

// The inn before and after a rebuild.
class HouseLevelUpResultPopup : public PopupBase {
  public:
    plat::Ref<plat::Text> BeforeHouseName, AfterHouseName, BeforeResident, AfterResident, BeforeRent, AfterRent,
        BeforeExp, AfterExp;

    plat::Task<> Init();
    void Close();
};
