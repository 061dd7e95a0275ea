#pragma once

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class EnemyController;

// The normal enemy's status panel (the template "EnemyParameter").
class BattleEnemyUI : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "EnemyParameter";

    plat::Ref<plat::Slider> SkillSlider;
    plat::Ref<plat::Slider> HPSlider;
    plat::Ref<plat::Slider> AttackSpeedSlider;
    plat::Ref<plat::Text> LevelText;
    plat::Ref<plat::Text> NameText;
    plat::Ref<plat::Text> CurrentHPText;
    plat::Ref<plat::Text> MaxHPText;
    plat::Ref<plat::Image> AttributeSprite;

    // Fills the panel for the enemy: name, HP, level 1 and its element's sprite.
    plat::Task<> Change(plat::Ref<EnemyController> enemy);
};
