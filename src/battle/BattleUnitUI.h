#pragma once

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class UnitController;

// The status panel of the active party unit ("UnitParameter"). Switches point it at the incoming unit;
// the unit's own code writes most of its live values.
class BattleUnitUI : public plat::Component {
  public:
    plat::Ref<plat::Slider> SkillSlider;
    plat::Ref<plat::Slider> HPSlider;
    plat::Ref<plat::Slider> AttackSpeedSlider;
    plat::Ref<plat::Text> LevelText;
    plat::Ref<plat::Text> NameText;
    plat::Ref<plat::Text> CurrentHPText;
    plat::Ref<plat::Text> MaxHPText;
    plat::Ref<plat::Text> TargetTempDamageText;
    plat::Ref<plat::Text> BuffName1;
    plat::Ref<plat::Text> BuffName2;
    plat::Ref<plat::Text> BuffName3;
    plat::Ref<plat::Image> AttributeSprite;
    plat::Ref<plat::Image> AttackAttributeSprite;
    plat::Ref<plat::Image> DefenceAttributeSprite;
    plat::Ref<plat::Image> RateSprite;
    plat::Ref<plat::ParticleSystem> Eff;
    plat::Ref<plat::GameObject> GuageObj;
    plat::Ref<plat::GameObject> AttackObj;
    plat::Ref<plat::GameObject> BuffObj;

    // Name, HP, level and element images of the unit; the skill value, the attack bar and the buff
    // names keep what they showed.
    plat::Task<> Change(plat::Ref<UnitController> unit);
    // Hides and shows the three groups again so that what they play starts over.
    void ResetObj();
};
