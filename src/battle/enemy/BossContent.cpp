/*
 * Registers the boss half of the battle content: two scene parts, the boss icon and panel
 * templates, and the figures, icons, clips and effects of the sample bosses. Names tie it
 * together: figure, icon and clip names are built from the same boss id, and child objects and
 * animation states carry the strings given here. The scene parts are passed as functions and wire
 * their objects by hand, one the manager with its shared buff slots, the other the scenario with
 * its windows. BattleEnemyContent::Register calls Register before it adds the trainer side.
 */
#include "battle/enemy/BossContent.h"

#include <string>
#include <vector>

#include "battle/BattleContent.h"
#include "battle/UnitBuffIcon.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BattleScenario.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/BossSound.h"
#include "battle/enemy/TrainerAI.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using plat::GameObject;
using plat::Ref;

// The sample set's bosses, by their figure, icon and sound folder names.
const int kSampleBosses[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1101};

// Every clip a boss kind's voice set may load from its folder.
const char* const kClipSuffixes[] = {
    "/Attack",           "/VoAppear",        "/VoDead",          "/VoWin",        "/VoDamage",     "/VoAttack1",
    "/VoAttack2",        "/VoAttack3",       "/VoAttack4",       "/VoAttack5",    "/VoAttack6",    "/VoCritical_Normal",
    "/VoCritical_Super", "/VoDeathblow",     "/VoDeathblow2",    "/VoDeathblow3", "/VoDeathblow4", "/VoCriticalWait",
    "/VoCriticalWait2",  "/VoCriticalWait3", "/VoCriticalWait4", "/VoEtc1",       "/VoEtc2",       "/VoEtc3"};

// The new object becomes a child of parent, so parent must exist first; that fixes the order of
// the lines in the builders below.
template <class T>
Ref<T> Widget(const std::string& name, Ref<GameObject> parent) {
    return GameObject::Create(name, parent->GetTransform())->AddComponent<T>();
}

// A boss's icon on the icon bar; its controller, voices and widgets are wired here.
plat::Template BossUnit() {
    return {"BossUnit", [](Ref<GameObject> root) {
                auto boss = root->AddComponent<BossController>();
                auto sound = root->AddComponent<BossSound>();
                // One BossSound serves both fields.
                boss->Voices = sound.Get();
                boss->Sound = sound.Get();
                // Unlike the trainer's icon, this one gets no buff slots: bosses share those of
                // BossManager.
                boss->FrameImage = Widget<plat::Image>("FrameImage", root);
                boss->UnitIconImage = Widget<plat::Image>("UnitIconImage", root);
                boss->DeadIconImage = Widget<plat::Image>("DeadIconImage", root);
                boss->HideIconImage = Widget<plat::Image>("HideIconImage", root);
                boss->AttributeFrameImage = Widget<plat::Image>("AttributeFrameImage", root);
                boss->AttributeImage = Widget<plat::Image>("AttributeImage", root);
                // BattleBossUI::PersonalIconChange shows the boss's personality here and gives up
                // if this field is unset.
                boss->PersonalImage = Widget<plat::Image>("PersonalImage", root);
                boss->HpSlider = Widget<plat::Slider>("HpSlider", root);
                boss->SkillSlider = Widget<plat::Slider>("SkillSlider", root);
                boss->CurrentHPText = Widget<plat::Text>("CurrentHPText", root);
            }};
}

// The active boss's status panel.
plat::Template BossParameter() {
    return {"BossParameter", [](Ref<GameObject> root) {
                auto ui = root->AddComponent<BattleBossUI>();
                ui->SkillSlider = Widget<plat::Slider>("SkillSlider", root);
                ui->HPSlider = Widget<plat::Slider>("HPSlider", root);
                ui->AttackSpeedSlider = Widget<plat::Slider>("AttackSpeedSlider", root);
                ui->LevelText = Widget<plat::Text>("LevelText", root);
                ui->NameText = Widget<plat::Text>("NameText", root);
                ui->CurrentHPText = Widget<plat::Text>("CurrentHPText", root);
                ui->MaxHPText = Widget<plat::Text>("MaxHPText", root);
                ui->TargetTempDamageText = Widget<plat::Text>("TargetTempDamageText", root);
                // BossController::ActiveBuffTextSet writes these three in buff order and blanks
                // those without a buff.
                ui->BuffName1 = Widget<plat::Text>("BuffName1", root);
                ui->BuffName2 = Widget<plat::Text>("BuffName2", root);
                ui->BuffName3 = Widget<plat::Text>("BuffName3", root);
                ui->AttributeSprite = Widget<plat::Image>("AttributeSprite", root);
                // These two objects must exist before the images below take them as parents. The
                // roulette scales and moves the defence image itself, and its closing move to
                // local (0, 0) brings it back to this object's origin.
                ui->AttackElementIcon = GameObject::Create("AttackElementIcon", root->GetTransform());
                ui->DefenceElementIcon = GameObject::Create("DefenceElementIcon", root->GetTransform());
                ui->AttackAttributeSprite = Widget<plat::Image>("AttackAttributeSprite", ui->AttackElementIcon);
                ui->DefenceAttributeSprite = Widget<plat::Image>("DefenceAttributeSprite", ui->DefenceElementIcon);
                ui->RateSprite = Widget<plat::Image>("RateSprite", root);
                ui->SliderSprite = Widget<plat::Image>("SliderSprite", root);
            }};
}

// A boss model: its first child plays the states the boss kinds use.
plat::Template Figure(const std::string& name) {
    return {name, [](Ref<GameObject> root) {
                auto player = Widget<plat::Animation>("Model", root);
                player->SetPlayAutomatically(false);
                // Every figure gets the full list, whichever of these states its boss uses.
                // Spelling and case count, so Dead_Defense and Dead_Defence are separate entries,
                // and so are Deathblow and DeathBlow1. The WaitAttack lengths grow by 0.2 s per
                // number: WaitAttack is 2.0, WaitAttack2 is 2.2 and WaitAttack6 is 3.0, with the
                // _2 forms as long as their base.
                const std::vector<std::pair<const char*, float>> states = {
                    {"Wait", 1.0f},          {"WaitAttack", 2.0f},     {"WaitAttack_2", 2.0f},  {"WaitAttack2", 2.2f},
                    {"WaitAttack2_2", 2.2f}, {"WaitAttack3", 2.4f},    {"WaitAttack3_2", 2.4f}, {"WaitAttack4", 2.6f},
                    {"WaitAttack4_2", 2.6f}, {"WaitAttack5", 2.8f},    {"WaitAttack5_2", 2.8f}, {"WaitAttack6", 3.0f},
                    {"WaitAttack6_2", 3.0f}, {"Deathblow", 1.5f},      {"Dead", 1.0f},          {"Dead2", 1.0f},
                    {"Dead_Attack", 1.0f},   {"Dead_Defense", 1.0f},   {"Dead_Defence", 1.0f},  {"Appear", 0.667f},
                    {"Appear2", 0.667f},     {"Appear_Defense", 1.3f}, {"Appear_Attack", 1.3f}, {"Appear_3", 1.3f},
                    {"Smile", 1.0f},         {"Appear3", 1.0f},        {"DeathBlow1", 1.5f},    {"DeathBlow2", 1.5f},
                    {"DeathBlow3", 1.5f},    {"DeathBlow4", 1.5f},     {"DeathBlow5", 1.5f},
                };
                for (const auto& [state, length] : states)
                    player->AddClip(plat::AnimationClip::Make(state, length), state);
            }};
}

plat::Template Effect(const std::string& name, float seconds = 1.0f) {
    return {name,
            [seconds](Ref<GameObject> root) { root->AddComponent<plat::ParticleSystem>()->SetDuration(seconds); }};
}

// An effect whose first child plays one named state.
plat::Template PlayerEffect(const std::string& name, const char* state, float length) {
    // The lambda keeps the pointer state, not a copy of the text, so pass a string literal or
    // something else that lives as long as the template.
    return {name, [state, length](Ref<GameObject> root) {
                auto player = Widget<plat::Animation>("Effect", root);
                player->SetPlayAutomatically(false);
                player->AddClip(plat::AnimationClip::Make(state, length), state);
            }};
}

// Every battle scene gets the boss side; it registers itself and is set up only for a boss battle.
void BuildBossSide() {
    auto side = GameObject::Create("BossManager");
    auto manager = side->AddComponent<BossManager>();
    // The AI sits on the manager's own object, whereas the trainer side gives its AI a separate
    // one.
    side->AddComponent<BossAI>();
    // Without the header in the scene the manager is still built, but BossRootTransform stays
    // unset.
    if (auto bar = GameObject::Find("BattleBossHeader")) manager->BossRootTransform = bar->GetTransform();
    // The panel's buff icon slots, shared by every boss.
    for (int i = 1; i <= 4; ++i) {
        // Names count from 1 while BuffIcons is indexed from 0, so BossBuffIcon1 is slot 0.
        auto slot = GameObject::Create("BossBuffIcon" + std::to_string(i), side->GetTransform());
        auto icon = slot->AddComponent<UnitBuffIcon>();
        // The image sits on the slot itself and the text on a child; both start disabled so that
        // an unused slot draws nothing.
        icon->Icon = slot->AddComponent<plat::Image>();
        icon->Text = Widget<plat::Text>("Text", slot);
        icon->Icon->SetEnabled(false);
        icon->Text->SetEnabled(false);
        manager->BuffIcons.push_back(icon);
    }
}

// The boss lines: overlay, host figure, the two speech windows and the tap that advances an intro.
void BuildBattleScenario() {
    auto root = GameObject::Create("BattleScenario");
    auto scenario = root->AddComponent<BattleScenario>();
    scenario->Overlay = GameObject::Create("Overlay", root->GetTransform());
    scenario->OverlayImage = scenario->Overlay->AddComponent<plat::Image>();
    // The gesture lives on the overlay, which Open switches on and Reset switches off.
    scenario->tapGesture = scenario->Overlay->AddComponent<plat::TapGesture>();
    scenario->Olbrin = GameObject::Create("Olbrin", root->GetTransform());
    scenario->UnitWindow = GameObject::Create("UnitWindow", root->GetTransform());
    scenario->UnitText = Widget<plat::Text>("UnitText", scenario->UnitWindow);
    scenario->EnemyWindow = GameObject::Create("EnemyWindow", root->GetTransform());
    scenario->EnemyText = Widget<plat::Text>("EnemyText", scenario->EnemyWindow);
    // Comes last because Reset skips unset fields; called earlier, it would miss the windows wired
    // after it.
    scenario->Reset();
}

}  // namespace

void BossContent::Register() {
    BattleContent::AddScenePart("BossSide", &BuildBossSide);
    BattleContent::AddScenePart("BattleScenario", &BuildBattleScenario);
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(BossUnit());
    content.RegisterTemplate(BossParameter());
    std::vector<std::string> icons;
    // Boss 1001 gives the figure Boss_1001_T, the icon EnemyIcon_1001 and clips such as
    // Sound/Boss1001/Attack. Nine bosses with 24 suffixes make 216 clips.
    for (int id : kSampleBosses) {
        const std::string n = std::to_string(id);
        content.RegisterTemplate(Figure("Boss_" + n + "_T"));
        icons.push_back("EnemyIcon_" + n);
        // A sample boss without its clips would fail the battle's set-up.
        for (const char* suffix : kClipSuffixes) content.RegisterClip("Sound/Boss" + n + suffix, 1.0f);
    }
    content.AddAtlasSprites("UnitIconAtlas", icons);
    for (const char* name : {"Enemy_Deathblow_EX", "Buff_AttackPattern", "Buff_RouletteProbability", "Buff_AttackUp",
                             "UnitSkill_Enemy_AttributeAttack"})
        content.RegisterTemplate(Effect(name));
    // Both counters use the same state name, so the code that plays them differs in the effect
    // name alone.
    content.RegisterTemplate(PlayerEffect("EBoss_NetBenkei_Counter1", "Counter", 1.0f));
    content.RegisterTemplate(PlayerEffect("EBoss_NetBenkei_Counter2", "Counter", 1.0f));
    // The length grows with the number: Buff1 runs 1.1 s and Buff8 1.8 s.
    for (int n = 1; n <= 8; ++n)
        content.RegisterTemplate(
            PlayerEffect("EBoss_ArashiKing_Buff" + std::to_string(n), "Buff", 1.0f + 0.1f * static_cast<float>(n)));
    content.AddAtlasSprites("BattleUnitUIAtlas", {"Battle_EHensei_Dead"});
    content.AddAtlasSprites("CommonIconAtlas", {"Battle_AttackSpeed_Guage_EDb", "BattleText_200", "Attribute_1",
                                                "Attribute_2", "Attribute_3", "Attribute_4", "Attribute_4_1"});
    // These are the names in kPersonalSprites, which PersonalIconChange loads from this atlas; a
    // name changed on one side has to change on the other.
    content.AddAtlasSprites("CommonIconAtlas",
                            {"Personal_Strong2", "Personal_Strong", "Personal_Bearish", "Personal_Bearish2",
                             "Personal_Negative", "Personal_Weirdo", "Personal_Free"});
}
