#pragma once

#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "quests/QuestData1.h"

// The quest list of one area: a row per stage of the area that the player holds a record of, the last
// stage of the table first.
class MainQuestList : public plat::Component {
  public:
    static constexpr float kBackX = 933.0f;
    static constexpr float kBackSeconds = 0.5f;

    plat::Ref<plat::GameObject> Content;
    plat::Ref<plat::Button> BackButton;
    plat::Ref<plat::Image> BackGround;
    std::vector<plat::Ref<QuestData1>> list;

    // Rebuilds the rows and switches to the area page. The panel comes down on every way out.
    plat::Task<> Init(int worldID, int areaID);
    plat::Task<> Back();
};
