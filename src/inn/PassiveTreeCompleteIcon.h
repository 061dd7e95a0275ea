#pragma once

#include <string_view>

#include "data/master/ClientSkillTreeData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// The completion mark of one tree page; it opens the category's completion popup whether or not the
// category is complete.
class PassiveTreeCompleteIcon : public plat::Component {
  public:
    static constexpr std::string_view kCompletePopUp = "Passive_Complete_PopUp";

    plat::Ref<plat::Image> icon;
    plat::Ref<plat::Button> button;
    int PassiveID = 0;        // the passive that completing the category gives
    int PassiveCategory = 0;  // the category number in the sprite name
    MasterRef<ClientSkillTreeData::Data> skillTreeData;

    plat::Task<> Init(bool isComplete);

  private:
    plat::Task<> Tap();
};
