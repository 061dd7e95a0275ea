#pragma once

#include <memory>

#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One training slot of the inn page: locked, empty, or the unit with its level and experience gauge.
class HouseTrainingSlot : public plat::Component {
  public:
    static constexpr std::string_view kLocked = "MyHouse_Icon_Rock";
    static constexpr std::string_view kEmpty = "MyHouse_Icon_NoneSelect";

    int SlotNo = 0;
    plat::Ref<plat::Image> UnitFrame, UnitIcon, AttributeFrame, AttributeIcon;
    plat::Ref<plat::Image> ExpSlide;
    plat::Ref<plat::Image> LevelBg;
    plat::Ref<plat::Text> Level;
    plat::Ref<plat::Text> Exp;
    plat::Ref<plat::GameObject> Alert;

    // A slot naming a unit the player does not hold is drawn empty, with a log line.
    plat::Task<> ResidentInit(std::shared_ptr<TrainingData> data);
    plat::Task<> RentInit(std::shared_ptr<TrainingRentData> data);

  private:
    plat::Task<> Draw(bool isOpen, std::int64_t unitSN, bool logRow);
    void EmptyLook();
};
