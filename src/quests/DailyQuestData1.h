#pragma once

#include <memory>
#include <string_view>

#include "data/master/ClientDailyQuestData.h"
#include "data/player/DailyQuestData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// One quest row of an event category; its button opens the event quest-start popup.
class DailyQuestData1 : public plat::Component {
  public:
    static constexpr float kOpenSeconds = 0.3f;

    plat::Ref<plat::Button> QuestButton;
    plat::Ref<plat::GameObject> New, Boss, Clear, Lock;
    plat::Ref<plat::Text> Number, Name, Level, LockStage1, LockStage2;
    std::shared_ptr<DailyQuestData> dailyQuest;
    ClientDailyQuestData::Data questData;
    std::shared_ptr<plat::Template> p;

    // Throws QuestReward::Error for a quest or category without its table row.
    plat::Task<> Init(std::shared_ptr<DailyQuestData> data);
    // The panel stays up from the tap until the popup has opened or failed; a failed one is removed.
    plat::Task<> PopupShow();
};
