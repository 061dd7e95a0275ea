/*
 * Builds the battle in code. Register hands templates, sprites and sample sounds to the content
 * store and names BuildBattleScene as the builder of the battle scene. That builder creates the
 * director first and then fills the BattleManager's fields with the widgets the header, message
 * and banner helpers make under one canvas. Last it runs the functions kept in SceneParts, so a
 * part added through AddScenePart finds the battle's own objects in place, but only if it was
 * added before the scene is built.
 */
#include "battle/BattleContent.h"

#include <functional>
#include <map>
#include <string>

#include "battle/BattleEnemyUI.h"
#include "battle/BattleManager.h"
#include "battle/BattleUnitContent.h"
#include "battle/DispManager.h"
#include "battle/MissionManager.h"
#include "battle/TrainerBall.h"
#include "battle/UnitBall.h"
#include "battle/UnitManager.h"
#include "foundation/MainCamera.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/TextMesh.h"

namespace {

using plat::GameObject;
using plat::Ref;
using plat::Transform;

Ref<Transform> Child(const std::string& name, Ref<Transform> parent) {
    return GameObject::Create(name, parent)->GetTransform();
}

template <class T>
Ref<T> Widget(const std::string& name, Ref<Transform> parent) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

// A banner shown and hidden through its bool "Is_View".
Ref<plat::Animator> Banner(const std::string& name, Ref<Transform> parent) {
    // The controller is made on the first call and shared by the banners after that. It is held as
    // const, so what a banner is showing has to live in its own Animator.
    static const auto controller = [] {
        auto c = std::make_shared<plat::AnimatorController>();
        c->Name = "Banner";
        c->Parameters.push_back({"Is_View", plat::AnimatorParameterType::Bool, 0});
        c->States.push_back({"Hide", plat::AnimationClip::Make("Hide", 0.5f), 1});
        c->States.push_back({"View", plat::AnimationClip::Make("View", 0.5f), 1});
        // Both transitions test the same bool in opposite senses, so setting it true leads to View
        // and setting it false leads back to Hide. No other trigger is needed.
        c->Transitions.push_back({"Hide", "View", {{plat::AnimatorConditionMode::If, "Is_View", 0}}});
        c->Transitions.push_back({"View", "Hide", {{plat::AnimatorConditionMode::IfNot, "Is_View", 0}}});
        return std::shared_ptr<const plat::AnimatorController>(c);
    }();
    auto banner = Widget<plat::Animator>(name, parent);
    banner->SetController(controller);
    return banner;
}

// The roulette's count banner: its three counts and the idle state it rests in.
Ref<plat::Animator> RouletteCount(Ref<Transform> parent) {
    // These states get neither parameters nor transitions, so nothing in the controller leads from
    // one count to the next; code has to play a state by its name.
    static const auto controller = [] {
        auto c = std::make_shared<plat::AnimatorController>();
        c->Name = "BattleRouletteCount";
        for (const char* state :
             {"BattleRouletteIdle", "BattleRouletteCount3", "BattleRouletteCount2", "BattleRouletteCount1"})
            c->States.push_back({state, plat::AnimationClip::Make(state, 1.0f), 1});
        return std::shared_ptr<const plat::AnimatorController>(c);
    }();
    auto banner = Widget<plat::Animator>("BattleRouletteCountAnim", parent);
    banner->SetController(controller);
    return banner;
}

// The Image sits on the same object as the Button, so it can be reached from the button with
// GetComponent. BuildHeader gets SpeedImage that way, and the pause code swaps its icon that way.
Ref<plat::Button> HeaderButton(const std::string& name, Ref<Transform> parent) {
    auto object = GameObject::Create(name, parent);
    object->AddComponent<plat::Image>();
    return object->AddComponent<plat::Button>();
}

void BuildHeader(BattleManager& battle, Ref<Transform> canvas) {
    auto header = Child("BattleHeader", canvas);
    battle.TimerText = Widget<plat::Text>("TimerText", header);
    auto speed = HeaderButton("SpeedButton", header);
    battle.SpeedImage = speed->GetComponent<plat::Image>();
    battle.PauseButton = HeaderButton("PauseButton", header);
    battle.MenuButton = HeaderButton("MenuButton", header);
    // The listeners capture this Ref and test it, so a click that arrives after the manager is
    // destroyed does nothing. Capturing the plain reference would leave it dangling.
    Ref<BattleManager> owner(&battle);
    speed->Clicked().AddListener([owner] {
        if (owner) owner->SpeedChange();
    });
    battle.PauseButton->Clicked().AddListener([owner] {
        if (owner) owner->PauseChange();
    });
    // The button passes true on every press; MenuPopup turns that into a close when the menu is
    // already open.
    battle.MenuButton->Clicked().AddListener([owner] {
        if (owner) owner->MenuPopup(true);
    });
    Child("BattleTrainerHeader", canvas);
    Child("BattleBossHeader", canvas);
}

void BuildMessages(Ref<Transform> canvas) {
    auto area = Child("BattleMessage", canvas);
    // The manager sits on the area object and its widgets are children of it, so moving or hiding
    // the area takes them along.
    auto disp = area->GetGameObject()->AddComponent<DispManager>();
    disp->SpeechSprite = Widget<plat::Image>("SpeechSprite", area);
    disp->SpeechText1 = Widget<plat::Text>("SpeechText1", area);
    disp->SpeechText2 = Widget<plat::Text>("SpeechText2", area);
    disp->LogText = Widget<plat::Text>("LogText", area);
}

void BuildBanners(BattleManager& battle, Ref<Transform> canvas) {
    auto start = Child("BattleStart", canvas);
    battle.BattleStartAnim = Banner("BattleStartAnim", start);
    battle.BattleRareAnim = Banner("BattleRareAnim", start);
    battle.BossBattleAnim = Banner("BossBattleAnim", start);
    battle.BattleRouletteCountAnim = RouletteCount(start);
    // BattleClear looks this object up by the name "BattleEnd" and moves it to the banner
    // position. The name has to stay the same there and here, and both end banners move with it.
    auto end = Child("BattleEnd", canvas);
    battle.BattleClearAnim = Banner("BattleClearAnim", end);
    battle.GameOverAnim = Banner("GameOverAnim", end);
}

// A static inside the function is created on first use, so a part can be added during the static
// initialisation of another source file without depending on its order.
std::map<std::string, std::function<void()>>& SceneParts() {
    static std::map<std::string, std::function<void()>> parts;
    return parts;
}

void BuildBattleScene(plat::Scene) {
    plat::EventSystem::CreateDefault();
    MainCamera::CreateTagged();
    auto director = GameObject::Create("BattleManager");
    auto battle = director->AddComponent<BattleManager>();
    director->AddComponent<MissionManager>();

    // The popup code finds the canvas by this same constant, so popups opened later end up under
    // it.
    auto canvasObject = GameObject::Create(std::string(BattleManager::kBattleCanvas));
    canvasObject->AddComponent<plat::Canvas>();
    auto canvas = canvasObject->GetTransform();
    BuildHeader(*battle, canvas);
    BuildMessages(canvas);
    BuildBanners(*battle, canvas);
    auto footer = Child("BattleFooterFrame", canvas);
    auto hensei = Child("BattleHensei", footer);
    Child("HenseiGroup", hensei);
    battle->EnemyBuffText = Widget<plat::Text>("EnemyBuffText", canvas);
    battle->DeadFadeCanvas = Widget<plat::CanvasGroup>("DeadFadeCanvas", canvas);
    battle->panel = GameObject::Create("Panel", canvas);
    // The panel stays hidden during the fight; BattleClear and OpenGameOverPopup switch it on once
    // the battle is over.
    battle->panel->SetActive(false);

    auto units = GameObject::Create("UnitManager")->AddComponent<UnitManager>();
    // The unit manager takes "BattleHensei" from the footer as its root, so the footer has to be
    // built before this point.
    units->UnitRootTransform = hensei;
    BattleUnitContent::BuildScene(*units, canvas);

    GameObject::Create("ObjectPool");
    // The empty parent makes the background a root object outside the canvas, as the two balls
    // below are.
    battle->BackGroundImage = Widget<plat::SpriteRenderer>("BackGround", {});
    auto ball = GameObject::Create("UnitBall")->AddComponent<UnitBall>();
    ball->BallOpen = Widget<plat::SpriteRenderer>("BallOpen", ball->GetTransform());
    ball->BallClose = Widget<plat::SpriteRenderer>("BallClose", ball->GetTransform());
    // The two balls fly mirrored curves: the enemy's points below are these with the sign of x
    // turned, such as (-1, 3) here against (1, 3) there. A change to one throw needs the mirrored
    // change in the other to keep them symmetrical.
    ball->basePos = {-3.0f, -2.0f, 0.0f};
    ball->path = {{-1.0f, 3.0f, 0.0f}, {1.5f, 5.0f, 0.0f}, {2.8f, 5.0f, 0.0f}};
    // The last point of the way back equals basePos, so the ball ends where it started. Move one
    // and the other has to follow.
    ball->back = {{1.0f, 6.0f, 0.0f}, {-3.0f, -2.0f, 0.0f}};
    ball->ease = plat::Ease::OutQuad;
    auto enemyBall = GameObject::Create("TrainerBall")->AddComponent<TrainerBall>();
    enemyBall->BallOpen = Widget<plat::SpriteRenderer>("BallOpen", enemyBall->GetTransform());
    enemyBall->BallClose = Widget<plat::SpriteRenderer>("BallClose", enemyBall->GetTransform());
    enemyBall->basePos = {3.0f, -2.0f, 0.0f};
    enemyBall->path = {{1.0f, 3.0f, 0.0f}, {-1.5f, 5.0f, 0.0f}, {-2.8f, 5.0f, 0.0f}};
    enemyBall->back = {{-1.0f, 6.0f, 0.0f}, {3.0f, -2.0f, 0.0f}};
    enemyBall->ease = plat::Ease::OutQuad;
    auto timer = GameObject::Create("TimerAnimation");
    battle->TimerAnimation = timer->AddComponent<plat::Animation>();
    // Automatic play is off, so a clip starts only when code asks for it by the name given as
    // AddClip's second argument.
    battle->TimerAnimation->SetPlayAutomatically(false);
    for (const char* clip : {"Remain60", "Remain30"})
        battle->TimerAnimation->AddClip(plat::AnimationClip::Make(clip, 1.0f), clip);
    // The map is sorted, so parts run in the order of their names, not in the order they were
    // added. The name has no other use here. An empty function would throw std::bad_function_call,
    // so a part must be callable.
    for (const auto& [name, build] : SceneParts()) build();
}

// A floating number: a world-space text.
plat::Template FloatingText(std::string name) {
    return {std::move(name), [](Ref<GameObject> root) { root->AddComponent<plat::TextMesh>(); }};
}

// The roulette's clip player on the first child of the root.
plat::Template RouletteRoot() {
    return {"E_Roulette_Anim_Root", [](Ref<GameObject> root) {
                auto player =
                    GameObject::Create("E_Roulette_Anim", root->GetTransform())->AddComponent<plat::Animation>();
                player->SetPlayAutomatically(false);
                for (const char* clip : {"Roulette", "Heal", "Defence", "Attack", "Speed"})
                    player->AddClip(plat::AnimationClip::Make(clip, 1.0f), clip);
            }};
}

// The normal enemy's status panel.
plat::Template EnemyParameter() {
    // The name comes from the panel class itself, so this registration and code that loads the
    // panel by that constant cannot drift apart.
    return {std::string(BattleEnemyUI::kTemplate), [](Ref<GameObject> root) {
                auto ui = root->AddComponent<BattleEnemyUI>();
                auto t = root->GetTransform();
                // BattleEnemyUI::Change tests a widget before it writes to it, so one left out
                // here drops that part of the panel without an error.
                ui->SkillSlider = Widget<plat::Slider>("SkillSlider", t);
                ui->HPSlider = Widget<plat::Slider>("HPSlider", t);
                ui->AttackSpeedSlider = Widget<plat::Slider>("AttackSpeedSlider", t);
                ui->LevelText = Widget<plat::Text>("LevelText", t);
                ui->NameText = Widget<plat::Text>("NameText", t);
                ui->CurrentHPText = Widget<plat::Text>("CurrentHPText", t);
                ui->MaxHPText = Widget<plat::Text>("MaxHPText", t);
                ui->AttributeSprite = Widget<plat::Image>("AttributeSprite", t);
            }};
}

// Fills gaps only: a path that already loads keeps its resource. The test is made at this moment,
// so content that is to be preferred over the samples has to be there before Register runs.
void RegisterSampleResources(plat::assets::Content& content) {
    for (std::string_view path : {BattleManager::kSpeed1Sprite, BattleManager::kSpeed2Sprite,
                                  BattleManager::kStopOnSprite, BattleManager::kStopOffSprite}) {
        if (plat::assets::Resources::Load<plat::Sprite>(path)) continue;
        // Keeps the part after the last slash: in "A/B/Icon" rfind gives 3 and substr(4) gives
        // "Icon". Without a slash, npos + 1 wraps round to 0 and the whole path becomes the name.
        std::string name(path.substr(path.rfind('/') + 1));
        content.RegisterResource(std::string(path), plat::Sprite::Create(name, 96, 96));
    }
    for (const char* music : {"Battle01", "Boss01"}) {
        // For the first entry this gives "Sound/BGM/Battle01", while the clip itself keeps the
        // short name "Battle01".
        const std::string path = std::string("Sound/BGM/") + music;
        if (plat::assets::Resources::Load<plat::AudioClip>(path)) continue;
        content.RegisterResource(path, plat::AudioClip::Make(music, 60.0f));
    }
}

}  // namespace

// Has to run before the battle scene is asked for by name, since the scene's builder becomes known
// only at the end of this function.
void BattleContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(FloatingText("DamageText"));
    // Each ball class names its own effect, but both get the same short particle burst.
    for (auto burst : {UnitBall::kEffect, TrainerBall::kEffect})
        content.RegisterTemplate({std::string(burst), [](Ref<GameObject> root) {
                                      root->AddComponent<plat::ParticleSystem>()->SetDuration(0.5f);
                                  }});
    content.RegisterTemplate(FloatingText("HealText"));
    content.RegisterTemplate(RouletteRoot());
    content.RegisterTemplate(EnemyParameter());
    // BattleEnemyUI::Change forms these names from the enemy's element, so element 3 asks for
    // "Element_3". An element outside 1 to 4 has no sprite in this list.
    content.AddAtlasSprites("AttributeAtlas", {"Element_1", "Element_2", "Element_3", "Element_4"});
    content.RegisterAtlas("BattleUnitUIAtlas", {"Battle_UnitIcon_Select", "Battle_UnitIcon_OK", "Battle_UnitIcon_Wait",
                                                "Battle_UnitIcon_Dead"});
    for (const char* background :
         {"Battle_BG_Event", "Battle_BG_Forest", "Battle_BG_Grass", "Battle_BG_Sky", "Battle_BG_Valley"})
        content.RegisterSprite(background, 1080, 1920);
    RegisterSampleResources(content);
    BattleUnitContent::Register(content);
    plat::SceneManager::Register(std::string(kScene), &BuildBattleScene);
}

void BattleContent::AddScenePart(std::string name, std::function<void()> build) {
    // For a new name operator[] first makes an empty entry, which the assignment then fills; for a
    // known name the old function is overwritten. A scene that is already built does not change.
    SceneParts()[std::move(name)] = std::move(build);
}
