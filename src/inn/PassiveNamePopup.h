#pragma once

#include "data/master/ClientPassiveData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/MasterRef.h"
#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The passive of one node level, with the level-up for the node's next level.
class PassiveNamePopup : public PopupBase {
  public:
    static constexpr int kLearnSE = 59;
    static constexpr int kLearnVoice = 22;

    plat::Ref<plat::Text> Title, Desc, Condition, Point;
    plat::Ref<plat::Button> Cancel;
    plat::Ref<plat::Button> Open;
    int PassiveID = 0;  // declared, not used
    MasterRef<ClientPassiveData::Data> passive;
    MasterRef<ClientSkillTreeData::Data> skillTree;

    using PopupBase::Init;
    // flag: the tapped level is the node's next one.
    plat::Task<> Init(plat::Ref<PopupBase> parent, int passiveID, bool flag);
    // Learns the level; a failed call changes nothing and leaves the popup open.
    plat::Task<> Learn();
};
