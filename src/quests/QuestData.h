#pragma once

#include <string_view>

#include "data/master/ClientStageData.h"
#include "data/player/MainStageData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// A row of the older stage list; kept for the older stage screen, which still calls Initialize.
class QuestData : public plat::Component {
  public:
    static constexpr std::string_view PopupName = "QuestSelect";

    plat::Ref<plat::Text> Name, Level;
    plat::Ref<plat::Toggle> Mission1, Mission2, Mission3;
    MainStageData data;
    ClientStageData::Data m_data;

    void Initialize(int stageID) { static_cast<void>(stageID); }
};
