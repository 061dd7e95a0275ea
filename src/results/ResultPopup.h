#pragma once

#include <array>
#include <memory>

#include "net/QuestRecords.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The older stage road's small result: the stage's missions, the party as it stood before the battle, and
// OK back home. It stores the missions, the coins and the units; nothing animates.
class ResultPopup : public plat::Component {
  public:
    std::array<plat::Ref<plat::Text>, 3> MissionText;
    std::array<plat::Ref<plat::Image>, 3> UnitImage;
    std::array<plat::Ref<plat::Text>, 3> UnitLevelText;
    std::array<plat::Ref<plat::Slider>, 3> UnitExpSlider;
    plat::Ref<plat::Button> Ok, Rematch;

    plat::Task<> Init(std::shared_ptr<MainStageEndRes> res, int stageID);
    // Home, in place of the current scene.
    void OK();

    static plat::Template Prefab();
};
