#pragma once

#include <cstdint>

#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Text.h"
#include "tutorial/PictureTutorial.h"
#include "tutorial/TutorialSteps.h"

// Equipment drops, over the first trainer popup of stage 10: two pictures, then one navigator step over the
// popup's drop list, then the flag.
class TutorialEquipment : public PictureTutorial {
  public:
    static constexpr std::string_view kArea = "MainQuest_Area";
    static constexpr std::string_view kQuestViewport = "QuestList/Viewport";
    static constexpr std::string_view kDropViewport =
        "QuestSelectPopup_Trainer(Clone)/ContentRoot/Container/Drop/Scroll View/Viewport";

    plat::Ref<plat::GameObject> Image, Button;
    plat::Ref<plat::TapGesture> tapGesture;
    tutorial::Handler handler, retryHandler, okHandler;
    plat::Ref<plat::GameObject> Mask1, Olbrin, MessageFrame, MessageObj, Overlay;
    plat::Ref<plat::Text> Message;
    std::int32_t gachaNo = 0;

    // The flag, then the object hidden and gone a second later.
    plat::Task<> Phase1();

  protected:
    std::string_view Atlas() const override { return "TutorialEquipmentAtlas"; }
    std::vector<std::string> Sprites() const override { return Numbered("Tutorial_Equipment", 2); }
    plat::Task<> End() override;

  private:
    plat::Task<> Resume();
    plat::Ref<plat::GameObject> hiddenChild_, questViewport_, dropViewport_;
};
