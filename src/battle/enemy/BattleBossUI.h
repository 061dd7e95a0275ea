#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class BossController;

// The status panel of the active boss: name, level, HP, element icons, attack gauge, damage preview and rate
// label, buff names, and the attribute roulette that settles a boss's new element.
class BattleBossUI : public plat::Component {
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
    plat::Ref<plat::Image> SliderSprite;
    plat::Ref<plat::ParticleSystem> Eff;
    std::shared_ptr<plat::Sprite> GooSprite;
    std::shared_ptr<plat::Sprite> ChokiSprite;
    std::shared_ptr<plat::Sprite> ParSprite;
    std::shared_ptr<plat::Sprite> SuperSprite;
    std::shared_ptr<plat::Sprite> Goo1Sprite;
    std::shared_ptr<plat::Sprite> Choki1Sprite;
    std::shared_ptr<plat::Sprite> Par1Sprite;
    std::shared_ptr<plat::Sprite> Super1Sprite;
    plat::Ref<plat::GameObject> AttackElementIcon;
    plat::Ref<plat::GameObject> DefenceElementIcon;

    // Loads the eight element icons.
    plat::Task<> Init();
    // Shows the boss: name, HP, level, its element icons, and a new clash effect.
    plat::Task<> Change(plat::Ref<BossController> boss);

    // The roulette: cycles the defence icon in 0.1 s steps of Play time for time - 0.4 s, then settles the
    // active boss's element from its personality type (checkType 1 the attack side, else the defence side).
    // Started without waiting; it stands still outside Play and ends with the boss that started it.
    plat::Task<> ShuffleAttribute(float time, int checkType);
    // The same over all four elements, settling on a uniform draw; checkType is not used.
    plat::Task<> HyperShuffleAttribute(float time, int checkType);
    // Shows the active boss's personality icon of type 1 to 7; any other type keeps the sprite it had.
    void PersonalIconChange(int personal);

    // The element a personality type gives against the party now (0: none); type 4 draws one.
    static int ElementForType(int type);

  private:
    plat::Task<> Roulette(float time, int checkType, bool hyper);
    void ShowElement(int element);
};
