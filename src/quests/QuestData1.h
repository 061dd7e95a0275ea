#pragma once

#include <memory>
#include <string_view>

#include "data/master/ClientMainQuestData.h"
#include "data/player/MainQuestData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// One stage row of an area's quest list; its button opens the stage's quest-start popup.
class QuestData1 : public plat::Component {
  public:
    static constexpr std::string_view kTrainerPopup = "QuestSelectPopup_Trainer";
    static constexpr std::string_view kBossPopup = "QuestSelectPopup_Boss";
    static constexpr int kBossBattle = 2;
    static constexpr float kOpenSeconds = 0.3f;

    plat::Ref<plat::Button> QuestButton;
    plat::Ref<plat::GameObject> New, Boss, Clear;
    plat::Ref<plat::Text> Number, Name, Level;
    std::shared_ptr<MainQuestData> mainQuest;
    ClientMainQuestData::Data questData;

    static std::string_view PopupFor(int battleType) { return battleType == kBossBattle ? kBossPopup : kTrainerPopup; }

    plat::Task<> Init(const ClientMainQuestData::Data& data);
    // The row's button; the panel stays up from the tap until the popup has opened or failed.
    plat::Task<> PopupShow();
};
