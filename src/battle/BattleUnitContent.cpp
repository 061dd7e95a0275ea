/*
 * Builds the battle's unit content in code: templates for the party icon, gauge, info panels,
 * effects and models, plus voice clips and atlas sprite names. Register puts all of it into the
 * content store under the names and ids it will be looked up by. A template pairs a name with a
 * function that fills in a root object, and the small helpers at the top do that filling.
 * BuildScene is separate: it creates the fixed scene objects directly and writes references to
 * them into UnitManager. Child order and object names are part of the contract, since other code
 * finds parts by them.
 */
#include "battle/BattleUnitContent.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "battle/BattleUnitUI.h"
#include "battle/CharacterAnimSound.h"
#include "battle/UnitBuffIcon.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/UnitSound.h"
#include "data/master/ConstData.h"
#include "inn/passives/PassiveManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/TapGesture.h"

namespace {

using plat::GameObject;
using plat::Ref;
using plat::Transform;

// The sample units 101 to 112 of the shipped tables: models "Unit_<id>", voices "Sound/Unit<id>",
// thumbnails "UnitIcon_<id>" and skill icons "SkillIcon_<id>".
constexpr int kFirstSampleUnit = 101;
// Both ends are included, giving twelve units. The same range drives the models, voice clips, unit
// icons and skill icons, so widening it extends all four together.
constexpr int kLastSampleUnit = 112;
// Each name becomes one clip per unit, for example "Sound/Unit101/VoAppear".
constexpr const char* kClipNames[] = {"Attack",   "VoAppear", "VoDead",         "VoWin",     "VoLose",
                                      "VoAttack", "VoDamage", "VoCriticalWait", "VoCritical"};

Ref<GameObject> Child(const std::string& name, Ref<GameObject> parent) {
    return GameObject::Create(name, parent->GetTransform());
}

// Returns the new component and not its object. Callers that need the object itself use Child, or
// ask the component for it.
template <class T>
Ref<T> Widget(const std::string& name, Ref<GameObject> parent) {
    return Child(name, parent)->AddComponent<T>();
}

// The maximum sets the scale of the values written later: health bars here run from 0 to 1, skill
// bars from 0 to 100.
Ref<plat::Slider> Bar(const std::string& name, Ref<GameObject> parent, float max) {
    auto slider = Widget<plat::Slider>(name, parent);
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(max);
    return slider;
}

// Leaves the particle system at its default duration. The ability effects in Register set their
// own instead.
plat::Template Effect(std::string name) {
    return {std::move(name), [](Ref<GameObject> root) { root->AddComponent<plat::ParticleSystem>(); }};
}

// The footer icon of one party unit with its voices and three buff icon slots.
plat::Template HenseiUnit() {
    return {std::string(ConstData::BattleUnit), [](Ref<GameObject> root) {
                // Before the unit, which subscribes to it when enabled.
                root->AddComponent<plat::TapGesture>();
                auto unit = root->AddComponent<UnitController>();
                unit->Sound = root->AddComponent<UnitSound>();
                unit->FrameImage = Widget<plat::Image>("FrameImage", root);
                unit->UnitImage = Widget<plat::Image>("UnitImage", root);
                unit->LifeFrameImage = Widget<plat::Image>("LifeFrameImage", root);
                unit->AttributeFrameImage = Widget<plat::Image>("AttributeFrameImage", root);
                unit->AttributeImage = Widget<plat::Image>("AttributeImage", root);
                unit->WaitingImage = Widget<plat::Image>("WaitingImage", root);
                // The fill amount stands for the waiting share, so the image has to be of the
                // filled type. It starts at 0 and shows nothing.
                unit->WaitingImage->SetType(plat::ImageType::Filled);
                unit->WaitingImage->SetFillAmount(0.0f);
                unit->StateImage = Widget<plat::Image>("StateImage", root);
                unit->NonActiveImage = Widget<plat::Image>("NonActiveImage", root);
                unit->NonActiveImage->GetGameObject()->SetActive(false);
                auto heart = Child("LifeHeart", root);
                unit->LifeHeartImage = Widget<plat::Image>("LifeHeartImage", heart);
                unit->LifeHeartImage->SetType(plat::ImageType::Filled);
                unit->ChangeCountImage = Child("ChangeCountImage", root);
                unit->ChangeCountImage->SetActive(false);
                unit->CurrentHPText = Widget<plat::Text>("CurrentHPText", root);
                unit->HpSlider = Bar("HpSlider", root, 1.0f);
                unit->SkillSlider = Bar("SkillSlider", root, 100.0f);
                // Slots are pushed in order, so BuffIcons[0] is UnitBuffIcon1. The picture sits on
                // the slot itself and the text on a child. Both are disabled while the slot object
                // stays active, so an empty slot draws nothing but its UnitBuffIcon component
                // remains in place.
                for (int i = 1; i <= 3; ++i) {
                    auto slot = Child(fmt::format("UnitBuffIcon{}", i), root);
                    auto icon = slot->AddComponent<UnitBuffIcon>();
                    icon->Icon = slot->AddComponent<plat::Image>();
                    icon->Text = Widget<plat::Text>("Text", slot);
                    icon->Icon->SetEnabled(false);
                    icon->Text->SetEnabled(false);
                    unit->BuffIcons.push_back(icon);
                }
            }};
}

// The slider on the first child, the unit markers under the slider's sixth child, the recovery image on
// the second child of the second child.
plat::Template SkillGuage() {
    return {std::string(ConstData::BattleSkillGuage), [](Ref<GameObject> root) {
                auto slider = Bar("SkillGuage", root, 100.0f);
                auto bar = slider->GetGameObject();
                // These five parts take child indices 0 to 4 and so push UnitIcons to index 5.
                // Adding, removing or moving one would shift the markers away from where they are
                // looked up.
                for (const char* part : {"Background", "FillArea", "HandleArea", "Frame", "Scale"}) Child(part, bar);
                auto markers = Child("UnitIcons", bar);
                // Takes index 0 under the markers, so UnitIcon1 to UnitIcon3 sit at indices 1 to
                // 3.
                Child("Cost", markers);
                for (int i = 1; i <= 3; ++i) Widget<plat::Image>(fmt::format("UnitIcon{}", i), markers);
                auto recover = Child("LifeRecover", root);
                // Must come before the recovery image, which is expected as the second child.
                Child("Frame", recover);
                Widget<plat::Image>("LifeRecoverGuage", recover);
            }};
}

plat::Template UnitParameter() {
    return {"UnitParameter", [](Ref<GameObject> root) {
                // The panel's parts hang under three groups. GuageObj holds the skill and health
                // bars with the health texts, AttackObj the attack speed bar and the damage text,
                // and BuffObj the buff names. The level, name and attribute images sit directly on
                // the root, so switching off a group leaves them showing.
                auto ui = root->AddComponent<BattleUnitUI>();
                ui->GuageObj = Child("GuageObj", root);
                ui->AttackObj = Child("AttackObj", root);
                ui->BuffObj = Child("BuffObj", root);
                ui->SkillSlider = Bar("SkillSlider", ui->GuageObj, 100.0f);
                ui->HPSlider = Bar("HPSlider", ui->GuageObj, 1.0f);
                ui->AttackSpeedSlider = Bar("AttackSpeedSlider", ui->AttackObj, 1.0f);
                ui->LevelText = Widget<plat::Text>("LevelText", root);
                ui->NameText = Widget<plat::Text>("NameText", root);
                ui->CurrentHPText = Widget<plat::Text>("CurrentHPText", ui->GuageObj);
                ui->MaxHPText = Widget<plat::Text>("MaxHPText", ui->GuageObj);
                ui->TargetTempDamageText = Widget<plat::Text>("TargetTempDamageText", ui->AttackObj);
                ui->BuffName1 = Widget<plat::Text>("BuffName1", ui->BuffObj);
                ui->BuffName2 = Widget<plat::Text>("BuffName2", ui->BuffObj);
                ui->BuffName3 = Widget<plat::Text>("BuffName3", ui->BuffObj);
                ui->AttributeSprite = Widget<plat::Image>("AttributeSprite", root);
                ui->AttackAttributeSprite = Widget<plat::Image>("AttackAttributeSprite", root);
                ui->DefenceAttributeSprite = Widget<plat::Image>("DefenceAttributeSprite", root);
                ui->RateSprite = Widget<plat::Image>("RateSprite", root);
            }};
}

plat::Template SkillInfo() {
    return {"HenseiUnitSkillInfo", [](Ref<GameObject> root) {
                Widget<plat::Image>("SkillImage", root);
                root->AddComponent<plat::TapGesture>();
            }};
}

// A unit model: the animation player on the first child, its wait-attack clip with one event.
plat::Template Model(std::string name) {
    // Built on the first call and then shared by every unit model, because the states are the same
    // for all of them. Being static, it can be used in the builder below without a capture. It is
    // held as a pointer to const, so no single model can change the states of the others through
    // it.
    static const auto controller = [] {
        auto c = std::make_shared<plat::AnimatorController>();
        c->Name = "UnitModel";
        c->States.push_back({"Wait", plat::AnimationClip::Make("Wait", 1.0f, plat::WrapMode::Loop), 1});
        c->States.push_back(
            {"WaitAttack",
             plat::AnimationClip::Make("WaitAttack", 1.0f, plat::WrapMode::Once, {{0.5f, "AttackEvent", "", 0, 0}}),
             1});
        c->States.push_back({"WaitAttack1", plat::AnimationClip::Make("WaitAttack1", 1.0f), 1});
        c->States.push_back({"Dead2", plat::AnimationClip::Make("Dead2", 1.0f), 1});
        return std::shared_ptr<const plat::AnimatorController>(c);
    }();
    return {std::move(name), [](Ref<GameObject> root) {
                // The animation player goes on a child and not on the root. BattleUnit finds it by
                // searching the children of the instance, and CharacterAnimSound sits on the same
                // object as the player.
                auto model = Child("Model", root);
                model->AddComponent<plat::Animator>()->SetController(controller);
                model->AddComponent<CharacterAnimSound>();
            }};
}

// Joins every number from first to last, both included, with every suffix, keeping the suffixes of
// one number together. Sprites("Attribute_{}", 1, 4, {"_2", "_Crack"}) gives eight names, from
// "Attribute_1_2" to "Attribute_4_Crack". The default single empty suffix gives one name per
// number. The pattern is known only at run time, so a malformed one throws when it is formatted
// and is not caught by the compiler.
std::vector<std::string> Sprites(const char* format, int first, int last, std::vector<const char*> suffixes = {""}) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        for (const char* suffix : suffixes) names.push_back(fmt::format(fmt::runtime(format), i) + suffix);
    return names;
}

void RegisterSprites(plat::assets::Content& content) {
    content.AddAtlasSprites(std::string(ConstData::UnitIconAtlas),
                            Sprites("UnitIcon_{}", kFirstSampleUnit, kLastSampleUnit));
    content.AddAtlasSprites(std::string(ConstData::SkillIconAtlas),
                            Sprites("SkillIcon_{}", kFirstSampleUnit, kLastSampleUnit, {"_On", "_Off"}));
    // Collected first and added to the atlas in one call: six frames for the three rarities, eight
    // attribute names, three recovery frames and three rate texts, twenty entries in all.
    std::vector<std::string> common;
    // Only these three rarities have frames registered. A unit of another rarity would need its
    // value added here.
    for (int rarity : {3, 5, 7}) {
        common.emplace_back(ConstData::UnitRarerityFrame(rarity));
        common.emplace_back(ConstData::AttributeRarerityFrame(rarity));
    }
    for (const auto& name : Sprites("Attribute_{}", 1, 4, {"_2", "_Crack"})) common.push_back(name);
    for (const auto& name : Sprites("BattleUI_RecoveryFrame{}", 1, 3)) common.push_back(name);
    for (const char* rate : {"BattleText_75", "BattleText_100", "BattleText_150"}) common.emplace_back(rate);
    content.AddAtlasSprites(std::string(ConstData::CommonIconAtlas), common);
    content.AddAtlasSprites(
        "BuffIconAtlas",
        {"Buff_AttackUp",    "Buff_AvoidUp",     "Buff_CostCut",      "Buff_CriticalUp",  "Buff_DamageCut",
         "Buff_DebuffGuard", "Buff_Guts",        "Buff_Heal",         "Buff_HpUp",        "Buff_LifeSteal",
         "Buff_RecoverUp",   "Buff_Regene",      "Buff_Roulette",     "Buff_SkillUp",     "Buff_SpeedUp",
         "Buff_Weapon",      "Debuff_AccDown",   "Debuff_AttackDown", "Debuff_Bomb",      "Debuff_DefenceDown",
         "Debuff_HpDown",    "Debuff_Paralysis", "Debuff_Poison",     "Debuff_SpeedDown", "Debuff_Stress"});
    std::vector<std::string> elements;
    // The names come from ConstData, so a change to its naming carries over to the atlas without
    // an edit here.
    for (int element = 1; element <= 3; ++element) elements.emplace_back(ConstData::AttributeIcon(element));
    content.AddAtlasSprites(std::string(ConstData::AttributeAtlas), elements);
}

}  // namespace

void BattleUnitContent::Register(plat::assets::Content& content) {
    content.RegisterTemplate(HenseiUnit());
    content.RegisterTemplate(
        {std::string(ConstData::BattleUnitLife), [](Ref<GameObject> root) { root->AddComponent<plat::Image>(); }});
    content.RegisterTemplate(SkillGuage());
    content.RegisterTemplate(UnitParameter());
    content.RegisterTemplate(SkillInfo());
    for (const char* effect : {"Unit_Dying", "Heal", "UnitChange_Ready", "SkillCharge_Ready", "RecoveryFrame", "Shield",
                               "UnitCritical_Gold", "UnitCritical_Red", "Battle_IconClashWave", "CharacterChange"})
        content.RegisterTemplate(Effect(effect));
    // The effects the sample ability rows name: each plays for half a second.
    for (const char* effect : {"Fx_Arashi", "Fx_Bomb", "Fx_BossBuff", "Fx_BossShot", "Fx_BossSkill", "Fx_Debuff",
                               "Fx_Heal", "Fx_Poison", "Fx_Roulette"})
        content.RegisterTemplate(
            {effect, [](Ref<GameObject> root) { root->AddComponent<plat::ParticleSystem>()->SetDuration(0.5f); }});
    // Registers one model and nine clips for each id, which makes 12 models and 108 clips. The
    // model name must match the prefab name in the unit's data for a load to find it.
    for (int id = kFirstSampleUnit; id <= kLastSampleUnit; ++id) {
        content.RegisterTemplate(Model(fmt::format("Unit_{}", id)));
        for (const char* clip : kClipNames) content.RegisterClip(fmt::format("Sound/Unit{}/{}", id, clip), 1.0f);
    }
    RegisterSprites(content);
}

// Creates new objects on each call and overwrites the references in UnitManager, so a second call
// would leave the first set in the scene with nothing here pointing to it. It uses none of the
// registered templates.
void BattleUnitContent::BuildScene(UnitManager& units, Ref<Transform> canvas) {
    auto frames = GameObject::Create("LifeFrames", canvas);
    const plat::Vector2 positions[] = {ConstData::LifeFrameUnit1Pos, ConstData::LifeFrameUnit2Pos,
                                       ConstData::LifeFrameUnit3Pos};
    // Pointers to the manager's own fields, so the loop assigns straight into them. The order must
    // match positions: index 0 is LifeFrameUnit1 in both.
    Ref<plat::Image>* slots[] = {&units.LifeFrameUnit1, &units.LifeFrameUnit2, &units.LifeFrameUnit3};
    for (int i = 0; i < 3; ++i) {
        *slots[i] = Widget<plat::Image>(fmt::format("LifeFrameUnit{}", i + 1), frames);
        (*slots[i])->GetTransform()->SetLocalPosition({positions[i].x, positions[i].y, 0.0f});
    }
    units.PinchOlbrin = GameObject::Create("PinchOlbrin", canvas)->GetTransform();
    units.ParalysisAnimation = GameObject::Create("ParalysisAnimation", canvas)->AddComponent<plat::Animation>();
    // Switched off before the clip is added, so the looping paralysis animation waits until it is
    // started by name.
    units.ParalysisAnimation->SetPlayAutomatically(false);
    units.ParalysisAnimation->AddClip(plat::AnimationClip::Make("Paralysis", 1.0f, plat::WrapMode::Loop), "Paralysis");
    // Created without a parent, outside the canvas. The reference is not kept here or given to
    // UnitManager.
    GameObject::Create("PassiveManager")->AddComponent<PassiveManager>();
}
