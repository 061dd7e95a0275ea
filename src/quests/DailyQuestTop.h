#pragma once

#include <memory>

#include "data/player/DailyCategoryData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// One category button of the event page: its plays left, or the main stage that opens it.
class DailyQuestTop : public plat::Component {
  public:
    plat::Ref<plat::Button> btn;
    plat::Ref<plat::GameObject> LockObj, KeyObj, FinishObj;
    plat::Ref<plat::Text> PlayRemainText, OpenStageText;
    std::shared_ptr<DailyCategoryData> category;

    // Throws QuestReward::Error when the player holds no record of the category or its opening stage is
    // not in the stage table.
    plat::Task<> Init(int categoryID);
    // Switches the finish cover's texts off and on again, so their effect restarts.
    void RefreshFinishText();

  protected:
    void Update() override { RefreshFinishText(); }
};
