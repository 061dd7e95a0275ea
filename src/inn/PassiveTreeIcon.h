#pragma once

#include <string>

#include "data/master/ClientSkillTreeData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// One level of one node of the passive tree: learned, learnable now, next but too dear, or further
// away. A tap opens the node popup of that level's passive.
class PassiveTreeIcon : public plat::Component {
  public:
    static constexpr std::string_view kNamePopUp = "Passive_Name_PopUp";

    plat::Ref<plat::Image> icon;
    plat::Ref<plat::Button> button;
    int PassiveID = 0;
    int Category = 0;
    int ID = 0;
    int Level = 0;
    MasterRef<ClientSkillTreeData::Data> skillTreeData;

    // Draws level `level` of a node learned up to currentLevel; flag is not used.
    plat::Task<> Init(int category, int id, int currentLevel, int level, bool flag);
    static std::string LevelText(int level);
    // The sprite this level takes for a node learned up to currentLevel.
    static std::string SpriteName(int id, int currentLevel, int level, int points, int cost);

  private:
    plat::Task<> Tap();
};
