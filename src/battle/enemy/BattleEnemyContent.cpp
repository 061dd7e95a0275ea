/*
 * Registers the trainer side of the battle with the content registry: icon and status panel
 * templates, monster figures, effects, sprites and sound clips, and a scene part that builds the
 * trainer managers. Register is the single entry; it first runs BossContent::Register, so one call
 * covers the boss side too. A template pairs a name with a callback that fills a root object. The
 * sample monsters share one range of ids, from which figure, icon and clip names are formed.
 */
#include "battle/enemy/BattleEnemyContent.h"

#include <string>
#include <vector>

#include "battle/BattleContent.h"
#include "battle/UnitBuffIcon.h"
#include "battle/enemy/BossContent.h"
#include "battle/enemy/TrainerAI.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerManager.h"
#include "battle/enemy/TrainerParameter.h"
#include "battle/enemy/TrainerSound.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using plat::GameObject;
using plat::Ref;

// The sample set's trainer monsters, by their figure and sound folder names.
constexpr int kFirstSample = 3001;
// With kFirstSample at 3001 this covers ids 3001 to 3012.
constexpr int kSamples = 12;

// Appended to a monster's sound folder: 3001 and the first entry give Sound/Enemy3001/Attack.
// Twelve samples with eleven suffixes make 132 clips, and a suffix added here is registered for
// all twelve.
const char* const kClipSuffixes[] = {"/Attack",       "/VoAttack",         "/VoAppear",    "/VoDead",
                                     "/VoWin",        "/VoLose",           "/VoDamage",    "/VoCriticalWait15",
                                     "/VoCritical15", "/VoCriticalWait20", "/VoCritical20"};

// Adds a child object under parent and returns its new component, so the caller can store it
// straight in a field. parent is used unchecked and must not be null.
template <class T>
Ref<T> Widget(const std::string& name, Ref<GameObject> parent) {
    return GameObject::Create(name, parent->GetTransform())->AddComponent<T>();
}

// The icon on the enemy icon bar; its controller and voices are wired here.
plat::Template TrainerUnit() {
    return {"TrainerUnit", [](Ref<GameObject> root) {
                auto trainer = root->AddComponent<TrainerController>();
                auto sound = root->AddComponent<TrainerSound>();
                // Both fields point at the one TrainerSound, which sits on the same root as the
                // controller.
                trainer->Voices = sound.Get();
                trainer->Sound = sound.Get();
                trainer->FrameImage = Widget<plat::Image>("FrameImage", root);
                trainer->UnitIconImage = Widget<plat::Image>("UnitIconImage", root);
                trainer->DeadIconImage = Widget<plat::Image>("DeadIconImage", root);
                trainer->HideIconImage = Widget<plat::Image>("HideIconImage", root);
                trainer->AttributeFrameImage = Widget<plat::Image>("AttributeFrameImage", root);
                trainer->AttributeImage = Widget<plat::Image>("AttributeImage", root);
                trainer->HpSlider = Widget<plat::Slider>("HpSlider", root);
                // The controller gets no reference to this slider here; it can be reached as a
                // child by its name.
                Widget<plat::Slider>("SkillSlider", root);
                trainer->CurrentHPText = Widget<plat::Text>("CurrentHPText", root);
                // The slots go into BuffIcons in this order, so index 0 is BuffIcon1. Icon and
                // text start disabled, so a slot without a buff draws neither.
                for (const char* name : {"BuffIcon1", "BuffIcon2", "BuffIcon3"}) {
                    auto slot = GameObject::Create(name, root->GetTransform())->AddComponent<UnitBuffIcon>();
                    auto holder = slot->GetGameObject();
                    slot->Icon = Widget<plat::Image>("Icon", holder);
                    slot->Text = Widget<plat::Text>("Text", holder);
                    slot->Icon->SetEnabled(false);
                    slot->Text->SetEnabled(false);
                    trainer->BuffIcons.push_back(slot);
                }
            }};
}

// The status panel of the active monster.
plat::Template TrainerParameterPanel() {
    return {"TrainerParameter", [](Ref<GameObject> root) {
                // ui must be a reference: a copy would take the widgets and leave the component's
                // own fields unset.
                auto& ui = root->AddComponent<TrainerParameter>()->UI;
                ui.SkillSlider = Widget<plat::Slider>("SkillSlider", root);
                ui.HPSlider = Widget<plat::Slider>("HPSlider", root);
                ui.AttackSpeedSlider = Widget<plat::Slider>("AttackSpeedSlider", root);
                ui.LevelText = Widget<plat::Text>("LevelText", root);
                ui.NameText = Widget<plat::Text>("NameText", root);
                ui.CurrentHPText = Widget<plat::Text>("CurrentHPText", root);
                ui.MaxHPText = Widget<plat::Text>("MaxHPText", root);
                ui.TargetTempDamageText = Widget<plat::Text>("TargetTempDamageText", root);
                ui.BuffName1 = Widget<plat::Text>("BuffName1", root);
                ui.BuffName2 = Widget<plat::Text>("BuffName2", root);
                ui.BuffName3 = Widget<plat::Text>("BuffName3", root);
                ui.AttributeSprite = Widget<plat::Image>("AttributeSprite", root);
                ui.AttackAttributeSprite = Widget<plat::Image>("AttackAttributeSprite", root);
                ui.DefenceAttributeSprite = Widget<plat::Image>("DefenceAttributeSprite", root);
                ui.RateSprite = Widget<plat::Image>("RateSprite", root);
                ui.SliderSprite = Widget<plat::Image>("SliderSprite", root);
            }};
}

// The trainer side's managers in every battle scene: the team manager with its icon bar, and its switch AI.
void BuildTrainerSide() {
    // The manager and the AI are built whether or not the header exists. The header must already
    // be in the scene when this runs, since a missing one leaves TrainerRootTransform unset.
    auto manager = GameObject::Create("TrainerManager")->AddComponent<TrainerManager>();
    if (auto header = GameObject::Find("BattleTrainerHeader"))
        manager->TrainerRootTransform = GameObject::Create("TrainerIcons", header->GetTransform())->GetTransform();
    GameObject::Create("TrainerAI")->AddComponent<TrainerAI>();
}

// A monster figure: its first child plays the wait, charge and knock-out states; the charge's event is the
// attack voice.
plat::Template Figure(const std::string& name) {
    return {name, [](Ref<GameObject> root) {
                auto player = Widget<plat::Animation>("Model", root);
                // Nothing starts by itself; a state plays when code asks for it.
                player->SetPlayAutomatically(false);
                player->AddClip(plat::AnimationClip::Make("Wait", 1.0f, plat::WrapMode::Loop), "Wait");
                // The event fires half a second into the two-second WaitAttack clip. WaitAttack1
                // and WaitAttack2 have the same length but carry no event.
                plat::AnimationEvent voice;
                voice.Time = 0.5f;
                voice.FunctionName = "VoiceAttack";
                player->AddClip(plat::AnimationClip::Make("WaitAttack", 2.0f, plat::WrapMode::Once, {voice}),
                                "WaitAttack");
                player->AddClip(plat::AnimationClip::Make("WaitAttack1", 2.0f), "WaitAttack1");
                player->AddClip(plat::AnimationClip::Make("WaitAttack2", 2.0f), "WaitAttack2");
                player->AddClip(plat::AnimationClip::Make("Dead2", 1.0f), "Dead2");
            }};
}

// seconds is captured by value because the callback is kept in the template after this call has
// returned.
plat::Template Effect(const std::string& name, float seconds = 1.0f) {
    return {name,
            [seconds](Ref<GameObject> root) { root->AddComponent<plat::ParticleSystem>()->SetDuration(seconds); }};
}

}  // namespace

void BattleEnemyContent::Register() {
    auto& content = plat::assets::Content::Instance();
    BossContent::Register();
    content.RegisterTemplate(TrainerUnit());
    content.RegisterTemplate(TrainerParameterPanel());
    content.RegisterTemplate(Effect("UnitSkill_Enemy_AttributeAttack"));
    content.AddAtlasSprites("BattleUnitUIAtlas", {"Battle_EHensei_Dead"});
    // Passed as a function, not called here, so that a battle scene can build its own set.
    BattleContent::AddScenePart("TrainerSide", &BuildTrainerSide);
    // The numbers in these two names do not set the length: both take Effect's one-second default.
    content.RegisterTemplate(Effect("Enemy_Deathblow_1.5"));
    content.RegisterTemplate(Effect("Enemy_Deathblow_2.0"));
    std::vector<std::string> icons;
    // For 3001 this makes the figure Enemy_3001_T and the icon TrainerIcon_3001. Icon names are
    // gathered so that their atlas can be registered once, complete, after the loop.
    for (int id = kFirstSample; id < kFirstSample + kSamples; ++id) {
        const std::string n = std::to_string(id);
        content.RegisterTemplate(Figure("Enemy_" + n + "_T"));
        icons.push_back("TrainerIcon_" + n);
        for (const char* suffix : kClipSuffixes) content.RegisterClip("Sound/Enemy" + n + suffix, 1.0f);
    }
    content.RegisterAtlas("TrainerUnitIconAtlas", icons);
    content.AddAtlasSprites("AttributeAtlas", {"Element_1", "Element_2", "Element_3"});
    // CommonIconAtlas is shared: BossContent::Register has already added its own names by now, and
    // these come on top of them.
    content.AddAtlasSprites("CommonIconAtlas", {"RarityFrame_R",
                                                "RarityFrame_SR",
                                                "RarityFrame_SSR",
                                                "RarityAttributeFrame_R",
                                                "RarityAttributeFrame_SR",
                                                "RarityAttributeFrame_SSR",
                                                "Battle_EHensei_Select",
                                                "Battle_AttackSpeed_Guage_E",
                                                "Battle_AttackSpeed_Guage_E1",
                                                "Battle_AttackSpeed_Guage_E2",
                                                "BattleText_75",
                                                "BattleText_100",
                                                "BattleText_150",
                                                "Attribute_1_2",
                                                "Attribute_2_2",
                                                "Attribute_3_2",
                                                "Attribute_4_2",
                                                "Attribute_1_Crack",
                                                "Attribute_2_Crack",
                                                "Attribute_3_Crack",
                                                "Attribute_4_Crack"});
}
