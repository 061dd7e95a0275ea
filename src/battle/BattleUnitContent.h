#pragma once

#include "platform/assets/Content.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class UnitManager;

// The party's share of the battle content: the unit icon "HenseiUnit", "UnitGuageReserve", the skill gauge
// "UnitSkillGuage", the panel "UnitParameter", the skill button "HenseiUnitSkillInfo", the effects, a model
// and nine voice clips for each sample unit, and the icon atlases the set-up reads.
class BattleUnitContent {
  public:
    BattleUnitContent() = delete;

    static void Register(plat::assets::Content& content);
    // The party's scene objects on the battle canvas (recovery frames, the pinch figure, the paralysis
    // player) and the scene's passive evaluator.
    static void BuildScene(UnitManager& units, plat::Ref<plat::Transform> canvas);
};
