/*
 * Builds the quest screens in code and registers the builders under the names by which pages,
 * popups, list rows and drop icons are created. Register is the entry point: it hands two page
 * builders to the shell, and the templates and sprite names to the content registry. The builders
 * add the components and fill their fields with the child objects they create. The two page
 * builders may run in either order, since each looks for the other's part and makes the link
 * between the map's manager and the quest list.
 */
#include "quests/QuestsContent.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/master/ConstData.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/TapGesture.h"
#include "platform/novel/NovelEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "quests/EventContent.h"
#include "quests/MainQuestList.h"
#include "quests/MainWorldManager.h"
#include "quests/QuestData1.h"
#include "quests/QuestPopup.h"
#include "quests/QuestPopup_Daily.h"
#include "quests/QuestPopup_DropIcon.h"
#include "quests/RouletteController.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using plat::GameObject;
using plat::Ref;

// Counts the map buttons as well as the QuestList_BG_ sprites, so both grow together when it
// changes.
constexpr int kAreaButtons = 8;
constexpr int kDropSlots = 8;
constexpr const char* kRowTemplate = "MainQuestCell";

Ref<GameObject> Child(const Ref<GameObject>& parent, std::string name) {
    return GameObject::Create(std::move(name), parent->GetTransform());
}

// Returns the new component and not its object, so that callers can store it straight in a field.
template <class T>
Ref<T> Widget(const Ref<GameObject>& parent, std::string name) {
    return Child(parent, std::move(name))->AddComponent<T>();
}

// Starts the child inactive, so a badge or spare slot stays unseen until other code switches it
// on.
Ref<GameObject> Hidden(const Ref<GameObject>& parent, std::string name) {
    auto object = Child(parent, std::move(name));
    object->SetActive(false);
    return object;
}

// The manager component on page.Managers marks the map as built, so a second call adds nothing.
// Buttons are named from 1 but pushed into World1 in order, so Area1 comes first and Area8 last.
void WorldMap(const HomePage& page) {
    if (page.Managers->GetComponent<MainWorldManager>()) return;
    auto manager = page.Managers->AddComponent<MainWorldManager>();
    auto map = Child(page.Page, "WorldMap");
    for (int i = 1; i <= kAreaButtons; ++i) {
        auto button = Child(map, fmt::format("Area{}", i));
        auto world = button->AddComponent<WorldData>();
        world->OnObj = Child(button, "On");
        world->OffObj = Child(button, "Off");
        world->BossSilhouette = Widget<plat::Image>(button, "BossSilhouette");
        world->BossActive = plat::Sprite::Create(fmt::format("AreaBoss_{}", i), 128, 128);
        world->Tap = button->AddComponent<plat::TapGesture>();
        manager->World1.push_back(world);
    }
    // The area page may have been built first.
    if (auto pages = page.Page->GetTransform()->Parent()) {
        // The manager holds a direct reference to the list. If the area page does not exist yet,
        // the field is left alone here and AreaPage fills it later.
        if (auto area = pages->Find(std::string(UIManager::kMainMenu_Area) + "/MainQuest_Area"))
            manager->MainQuestList = area->GetGameObject()->GetComponent<MainQuestList>();
    }
}

// The child's name is the mark that the page is built, and WorldMap finds the list by the same
// name, so a rename has to be made in both functions.
void AreaPage(const HomePage& page) {
    if (page.Page->GetTransform()->Find("MainQuest_Area")) return;
    auto area = Child(page.Page, "MainQuest_Area");
    auto list = area->AddComponent<MainQuestList>();
    list->BackGround = Widget<plat::Image>(area, "BackGround");
    auto quests = Child(area, "QuestList");
    auto viewport = Child(quests, "Viewport");
    viewport->AddComponent<plat::Mask>();
    list->Content = Child(viewport, "Content");
    list->BackButton = Widget<plat::Button>(area, "BackButton");
    Ref<MainQuestList> self = list;
    // The handler tests its reference on each click, as the list may be gone by then. Back is a
    // task, and Forget lets it run without the click waiting for it.
    list->BackButton->Clicked().AddListener([self] {
        if (self) self->Back().Forget();
    });
    // The other half of the link: when the map was built first, its manager is waiting for this
    // list.
    if (auto manager = page.Managers->GetComponent<MainWorldManager>()) manager->MainQuestList = list;
}

// The button sits on the row's root, so the click belongs to the whole row and not to one child.
// The three marks start hidden, and the texts stay unset until the row is given a quest.
plat::Template Row() {
    return {kRowTemplate, [](Ref<GameObject> root) {
                auto row = root->AddComponent<QuestData1>();
                row->QuestButton = root->AddComponent<plat::Button>();
                row->New = Hidden(root, "New");
                row->Boss = Hidden(root, "Boss");
                row->Clear = Hidden(root, "Clear");
                row->Number = Widget<plat::Text>(root, "Number");
                row->Name = Widget<plat::Text>(root, "Name");
                row->Level = Widget<plat::Text>(root, "Level");
                Ref<QuestData1> self = row;
                row->QuestButton->Clicked().AddListener([self] {
                    if (self) self->PopupShow().Forget();
                });
            }};
}

// Serves both the slots built into each popup and the registered drop template, so an icon has the
// same children whichever way it was made.
void DropSlot(const Ref<GameObject>& root) {
    auto icon = root->AddComponent<QuestPopup_DropIcon>();
    icon->Frame = Widget<plat::Image>(root, "Frame");
    icon->Icon = Widget<plat::Image>(root, "Icon");
    icon->Star_Ga = Hidden(root, "Star");
    // Made a child of Star, so switching Star off hides this picture with it.
    icon->Star_Sp = Widget<plat::Image>(icon->Star_Ga, "Star_Sp");
    icon->FirstClearObj = Hidden(root, "FirstClear");
    icon->FinObj = Hidden(root, "Fin");
    icon->Rate = Widget<plat::Text>(root, "Rate");
    icon->Remain = Widget<plat::Text>(root, "Remain");
    auto button = root->AddComponent<plat::Button>();
    Ref<QuestPopup_DropIcon> self = icon;
    button->Clicked().AddListener([self] {
        if (self) self->ViewDetail().Forget();
    });
}

// The object names differ between deck units and enemies, and one suffix changes its meaning:
// Enemy1AttributeImage is the attribute's frame, while DeckUnit1AttributeImage is its icon.
// Swapping the flag would therefore put the wrong names on the right fields.
QuestPopup::Slot Pictures(const Ref<GameObject>& parent, const std::string& prefix, bool enemy) {
    QuestPopup::Slot slot;
    slot.Frame = Widget<plat::Image>(parent, prefix + "FrameImage");
    slot.Icon = Widget<plat::Image>(parent, prefix + (enemy ? "IconImage" : "Image"));
    slot.AttributeFrame = Widget<plat::Image>(parent, prefix + (enemy ? "AttributeImage" : "AttributeFrameImage"));
    slot.AttributeIcon = Widget<plat::Image>(parent, prefix + (enemy ? "AttributeIconImage" : "AttributeImage"));
    slot.BattleType = Widget<plat::Image>(parent, prefix + "BattleTypeImage");
    return slot;
}

void FillPopup(const Ref<GameObject>& root, const Ref<QuestPopup>& popup) {
    // Starts at zero width and height, so the popup cannot be seen until something scales it up.
    root->GetTransform()->SetLocalScale({0, 0, 1});
    popup->Overlay = Child(root, "Overlay");
    popup->ContentRoot = Child(root, "ContentRoot");
    auto container = Child(popup->ContentRoot, "Container");
    popup->StageName = Widget<plat::Text>(container, "StageName");
    popup->HintText = Widget<plat::Text>(container, "HintText");
    popup->_DropDown = Widget<plat::Dropdown>(container, "DeckDropdown");
    // Fields count from 0 and object names from 1: index 0 goes with DeckUnit1, UnitLevel1 and
    // Enemy1.
    for (int i = 0; i < 3; ++i) {
        const int n = i + 1;
        popup->DeckUnits[i] = Pictures(container, fmt::format("DeckUnit{}", n), false);
        popup->UnitLevels[i] = Widget<plat::Text>(container, fmt::format("UnitLevel{}", n));
        popup->DeckWeapons[i].Frame = Widget<plat::Image>(container, fmt::format("DeckWeapon{}FrameImage", n));
        popup->DeckWeapons[i].Icon = Widget<plat::Image>(container, fmt::format("DeckWeapon{}Image", n));
        auto& enemy = popup->Enemies[i];
        // Assigns just the picture part that an enemy shares with a deck unit; the fields for hit
        // points, attack and speed are filled below.
        static_cast<QuestPopup::Slot&>(enemy) = Pictures(container, fmt::format("Enemy{}", n), true);
        enemy.BattleType = Widget<plat::Image>(container, fmt::format("DeckEnemy{}BattleTypeImage", n));
        enemy.Hp = Widget<plat::Text>(container, fmt::format("EnemyHpText{}", n));
        enemy.Attack = Widget<plat::Text>(container, fmt::format("EnemyAttackText{}", n));
        enemy.Speed = Widget<plat::Text>(container, fmt::format("EnemySpeedText{}", n));
    }
    popup->RecommendationLevelText = Widget<plat::Text>(container, "RecommendationLevelText");
    popup->AllyLevelText = Widget<plat::Text>(container, "AllyLevelText");
    popup->BonusText = Widget<plat::Text>(container, "BonusText");
    popup->DropBonusText = Widget<plat::Text>(container, "DropBonusText");
    popup->ClearExpText = Widget<plat::Text>(container, "ClearExpText");
    popup->ClearMoneyText = Widget<plat::Text>(container, "ClearMoneyText");
    // The equipment tutorial switches this viewport's mask off by its path.
    auto viewport = Child(Child(Child(container, "Drop"), "Scroll View"), "Viewport");
    viewport->AddComponent<plat::Mask>();
    popup->DropContent = Child(viewport, "Content");
    // Eight slots are made ahead, inactive, and listed in DropIcons in the order of their
    // creation. They all carry the template's name, so a search by name cannot tell them apart;
    // use the list.
    for (int i = 0; i < kDropSlots; ++i) {
        auto slot = Hidden(popup->DropContent, std::string(QuestPopup::kDropTemplate));
        DropSlot(slot);
        popup->DropIcons.push_back(slot->GetComponent<QuestPopup_DropIcon>());
    }
    // Shared by the three button handlers, each of which tests it before the call.
    Ref<QuestPopup> self = popup;
    auto play = Widget<plat::Button>(container, "PlayButton");
    popup->PlayButton = play;
    play->Clicked().AddListener([self] {
        if (self) self->Play().Forget();
    });
    Widget<plat::Button>(container, "HenseiButton")->Clicked().AddListener([self] {
        if (self) self->Hensei();
    });
    Widget<plat::Button>(container, "CloseButton")->Clicked().AddListener([self] {
        if (self) self->Close().Forget();
    });
}

// One layout for each popup kind: the type parameter decides the component, and FillPopup sees it
// as a QuestPopup, so Popup must derive from that class.
template <class Popup>
void BuildPopup(Ref<GameObject> root) {
    FillPopup(root, root->AddComponent<Popup>());
}

// Both ends are included: 1001 to 1010 gives ten names. The pattern arrives as an argument, so
// fmt::runtime is needed in place of the compile-time format check.
std::vector<std::string> Names(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(fmt::format(fmt::runtime(pattern), i));
    return names;
}

}  // namespace

// The two results differ in the component alone; the object tree comes from the same FillPopup.
plat::Template QuestPopup::Prefab(std::string_view name, bool trainer) {
    if (trainer) return {std::string(name), &BuildPopup<QuestPopup_Trainer>};
    return {std::string(name), &BuildPopup<QuestPopup_Boss>};
}

// Only registers builders and names; the pages and popups are not built here. The names come from
// the classes that own them, which keeps registration and lookup on the same strings.
void QuestsContent::Register() {
    auto& content = plat::assets::Content::Instance();
    EventContent::Register();
    RouletteController::RegisterTemplates();
    ShellContent::RegisterPage(std::string(UIManager::kQuestList), &WorldMap);
    ShellContent::RegisterPage(std::string(UIManager::kMainMenu_Area), &AreaPage);
    content.RegisterTemplate(Row());
    content.RegisterTemplate(QuestPopup::Prefab(QuestData1::kTrainerPopup, true));
    content.RegisterTemplate(QuestPopup::Prefab(QuestData1::kBossPopup, false));
    content.RegisterTemplate({std::string(QuestPopup_Daily::kTemplate), &BuildPopup<QuestPopup_Daily>});
    content.RegisterTemplate({std::string(QuestPopup::kDropTemplate), &DropSlot});
    for (int area = 1; area <= kAreaButtons; ++area)
        content.RegisterSprite(fmt::format("QuestList_BG_{}", area), 64, 64);
    content.AddAtlasSprites(std::string(ConstData::CommonIconAtlas), {"Item_Frame_None"});
    // The list ends up with 31 names: ten from 1001, twenty from 3001, and 1101 on its own.
    auto enemies = Names("EnemyIcon_{}", 1001, 1010);
    for (auto& name : Names("EnemyIcon_{}", 3001, 3020)) enemies.push_back(std::move(name));
    enemies.emplace_back("EnemyIcon_1101");
    content.AddAtlasSprites(std::string(ConstData::UnitIconAtlas), enemies);
    // Registered only if the name is still free, so a scenario that is already there is kept.
    if (!plat::NovelEngine::HasScenario("Area1Start"))
        plat::NovelEngine::RegisterScenario("Area1Start",
                                            {{"草原の入り口に立つ。", "ここからわたしたちの旅が始まる。"}, 3});
}
