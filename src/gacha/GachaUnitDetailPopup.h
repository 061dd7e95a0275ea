#pragma once

#include <string_view>

#include "data/master/ClientUnitData.h"
#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A drawn unit's details as a new unit has them: level 1, no awakening, the base figures and the skill.
class GachaUnitDetailPopup : public PopupBase {
  public:
    plat::Ref<plat::Image> UnitImage, ElementImage, RarerityImage, TypeImage;
    plat::Ref<plat::Text> NameText, LevelText, AwakeText, HpText, RecoverText, AttackText, SpeedText, SkillNameText,
        SkillDescText, SkillCostText;

    plat::Task<> Init(const ClientUnitData::Data& unit);
    void Close();
};
