#pragma once

#include <memory>
#include <vector>

#include "data/player/DailyQuestData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The quest list of one event category, by quest id.
class DailyQuestList : public plat::Component {
  public:
    static constexpr float kBackX = 933.0f;
    static constexpr float kBackSeconds = 0.5f;
    static constexpr const char* kBannerAtlas = "EventIconAtlas";

    plat::Ref<plat::GameObject> Content;
    plat::Ref<plat::Button> BackButton;
    plat::Ref<plat::Image> Banner, BackGround;
    plat::Ref<plat::Text> RemainCountText;
    std::vector<std::shared_ptr<DailyQuestData>> list;

    // Rebuilds the rows under the home panel, which comes down on every way out. A category without its
    // row, record or quests, or a quest without a record, throws QuestReward::Error.
    plat::Task<> Init(int categoryID);
    plat::Task<> Back();
};
