/*
 * Builds the home scene in code and keeps the page builders that the features hand in. Register
 * gives the platform the scene function and the shared popup templates; RegisterPage stores
 * builders by node name. When the scene is built, BuildHome creates the canvas and the page nodes,
 * runs the stored builders, and then creates HomeManager and fills its widget fields. The builder
 * table is static and outlives a scene, and a builder registered after a build takes effect at the
 * next one.
 */
#include "shell/ShellContent.h"

#include <fmt/format.h>

#include <map>
#include <utility>
#include <vector>

#include "foundation/MainCamera.h"
#include "platform/assets/Content.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/nav/PageGraph.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "shell/ItemDetailPopup.h"
#include "shell/PlayerRankUp.h"
#include "shell/UIManager.h"

namespace {

using plat::GameObject;
using plat::Ref;

// A function-local static is created on first use, so registering does not depend on the order in
// which other statics are initialised. The transparent std::less<> lets BuildHome search by a node
// name without making a std::string of it.
std::map<std::string, std::vector<ShellContent::PageBuilder>, std::less<>>& Builders() {
    static std::map<std::string, std::vector<ShellContent::PageBuilder>, std::less<>> builders;
    return builders;
}

Ref<GameObject> Child(const Ref<GameObject>& parent, std::string_view name) {
    return GameObject::Create(std::string(name), parent->GetTransform());
}

template <class T>
Ref<T> Widget(const Ref<GameObject>& parent, std::string_view name) {
    return Child(parent, name)->AddComponent<T>();
}

// The image is disabled, not the object: the badge stays out of sight until its image is enabled.
Ref<plat::Image> Badge(const Ref<GameObject>& parent, std::string_view name) {
    auto badge = Widget<plat::Image>(parent, name);
    badge->SetEnabled(false);
    return badge;
}

// A button that starts a page operation; the operation finishes by itself.
Ref<plat::Button> PageButton(const Ref<GameObject>& parent, std::string_view name, const Ref<UIManager>& ui,
                             plat::Task<> (UIManager::*operation)()) {
    auto button = Widget<plat::Button>(parent, name);
    // The reference and the member pointer are captured by value, because clicks come long after
    // this function has returned. A click once the UIManager is gone does nothing.
    button->Clicked().AddListener([ui, operation] {
        if (ui) (ui.Get()->*operation)().Forget();
    });
    return button;
}

// Creates the header and footer widgets and stores the ones that change later in HomeManager's
// fields. PlayerRankStep, for one, writes into Rank, RankExp and ExpSlider. The footer's page
// buttons are not stored; their listeners are all they need.
void Header(const Ref<GameObject>& canvas, HomeManager& home, const Ref<UIManager>& ui) {
    auto header = Child(canvas, "Header");
    home.Name = Widget<plat::Text>(header, "Name");
    home.Coin = Widget<plat::Text>(header, "Coin");
    home.Stone = Widget<plat::Text>(header, "Stone");
    home.Rank = Widget<plat::Text>(header, "Rank");
    home.RankExp = Widget<plat::Text>(header, "RankExp");
    home.CurrentStamina = Widget<plat::Text>(header, "CurrentStamina");
    home.MaxStamina = Widget<plat::Text>(header, "MaxStamina");
    home.StaminaDate = Widget<plat::Text>(header, "StaminaDate");
    home.ExpSlider = Widget<plat::Slider>(header, "ExpSlider");
    home.StaminaSlider = Widget<plat::Slider>(header, "StaminaSlider");
    home.Unit = Widget<plat::Image>(header, "Unit");

    auto footer = Child(canvas, "Footer");
    home.BadgePassive = Badge(footer, "BadgePassive");
    home.BadgeHouse = Badge(footer, "BadgeHouse");
    home.BadgeEvent = Badge(footer, "BadgeEvent");
    // A new footer button is one more row. The operation must take no arguments, so
    // UIManager::Party, which needs a quest type, does not fit here.
    const struct {
        const char* name;
        plat::Task<> (UIManager::*operation)();
    } pages[] = {{"HomeButton", &UIManager::MainMenu}, {"QuestButton", &UIManager::QuestList},
                 {"HenseiButton", &UIManager::Hensei}, {"GachaButton", &UIManager::Gacha},
                 {"HouseButton", &UIManager::House},   {"OtherButton", &UIManager::Other}};
    for (const auto& page : pages) PageButton(footer, page.name, ui, page.operation);
}

void Profile(const Ref<GameObject>& page, HomeManager& home) {
    auto profile = Child(page, "Profile");
    home.pUnitName = Widget<plat::Text>(profile, "pUnitName");
    home.pName = Widget<plat::Text>(profile, "pName");
    home.pRank = Widget<plat::Text>(profile, "pRank");
    home.pHouseLevel = Widget<plat::Text>(profile, "pHouseLevel");
    home.pUnitCount = Widget<plat::Text>(profile, "pUnitCount");
    home.pWeaponCount = Widget<plat::Text>(profile, "pWeaponCount");
    home.pLibrary = Widget<plat::Text>(profile, "pLibrary");
    home.pAchievement = Widget<plat::Text>(profile, "pAchievement");
    home.pUnit = Widget<plat::Image>(profile, "pUnit");
    // A bare object without a widget, unlike the other profile fields.
    home.FavoriteUnitIcon = Child(profile, "FavoriteUnitIcon");
}

// The party page's back buttons: to the area list, to the event quest list, to the top.
void BackButtons(const Ref<GameObject>& page, HomeManager& home, const Ref<UIManager>& ui) {
    // The three buttons are created active together. UIManager::Party leaves the one that fits the
    // quest type active and deactivates the others before the page is shown.
    home.QuestToHenseiButton = PageButton(page, "QuestToHenseiButton", ui, &UIManager::MainMenu_Area);
    home.TopToHenseiButton = PageButton(page, "TopToHenseiButton", ui, &UIManager::MainMenu);
    home.EventToHenseiButton = PageButton(page, "EventToHenseiButton", ui, &UIManager::BackToEventQuestList);
}

// The home page's menu: the pages and the present box that no footer button leads to.
void MenuButtons(const Ref<GameObject>& page, const Ref<UIManager>& ui) {
    auto menu = Child(page, "Menu");
    const struct {
        const char* name;
        plat::Task<> (UIManager::*operation)();
    } buttons[] = {{"PresentButton", &UIManager::PresentPopUp},
                   {"MissionButton", &UIManager::Mission},
                   {"RankingButton", &UIManager::Ranking},
                   {"StoneButton", &UIManager::StoneBuy},
                   {"PassiveButton", &UIManager::Passive}};
    for (const auto& button : buttons) PageButton(menu, button.name, ui, button.operation);
}

// The order of the steps matters. The nodes must exist before the builders run, because a HomePage
// carries its node's object, and the canvas must exist before anything is placed on it.
void BuildHome(plat::Scene) {
    // The scene's own input dispatch and camera: the title's end with it.
    plat::EventSystem::CreateDefault();
    MainCamera::CreateTagged();
    auto root = GameObject::Create(std::string(HomeManager::kCanvas));
    // PlayerRankStep finds this object by the same name and puts the rank-up popup under it.
    auto canvas = Child(root, HomeManager::kVelmoraPage);
    auto pagesObject = Child(canvas, "Pages");
    auto graph = pagesObject->AddComponent<plat::PageGraph>();
    // A page's object bears the name of its node and starts out empty; the builders fill it below.
    for (const auto node : UIManager::kPageNodes) graph->RegisterNode(std::string(node), Child(pagesObject, node));
    auto ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
    // Without a page graph UIManager::ChangePage logs an error and changes nothing.
    ui->Controller = graph;

    // A builder registered under an unknown node name is reported here and never run, since the
    // loop below visits known nodes. The rest of the scene is still built.
    for (const auto& [node, builders] : Builders())
        if (!graph->FindNode(node)) plat::log::Error(fmt::format("Home: no page \"{}\" for its content", node));
    auto managers = GameObject::Create("Managers");
    // Goes through the node list and not the map, so the pages are filled in the order of
    // kPageNodes and not in the alphabetical order of the map's keys.
    for (const auto node : UIManager::kPageNodes) {
        auto found = Builders().find(node);
        // A page without registered content is normal and keeps its empty object.
        if (found == Builders().end()) continue;
        const HomePage page{graph->FindNode(node), managers, canvas};
        for (const auto& build : found->second) build(page);
    }

    // After every feature manager, so that it starts last.
    auto homeObject = GameObject::Create("HomeManager");
    auto home = homeObject->AddComponent<HomeManager>();
    // The transform and widget fields are filled right after the component is added, within the
    // same build.
    home->_transform = homeObject->GetTransform();
    home->_CanvasTransform = canvas->GetTransform();
    Header(canvas, *home, ui);
    // The three pages named from here on must stay in kPageNodes: the helpers use the node's
    // object without a test.
    BackButtons(graph->FindNode(UIManager::kParty), *home, ui);
    Profile(graph->FindNode(UIManager::kOther), *home);
    MenuButtons(graph->FindNode(UIManager::kHomeFooterButton), ui);
    // Above every page.
    home->Panel = Widget<plat::Image>(canvas, "Panel");
    // Disabled at first, so the pages below can be used until something enables it.
    home->Panel->SetEnabled(false);
}

}  // namespace

void ShellContent::Register() {
    // This stores the function; the scene is built when it is loaded.
    plat::SceneManager::Register(std::string(kHomeScene), &BuildHome);
    UIManager::RegisterVersionPopUps();
    // Opened by screens of every feature, the battle results included.
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(PlayerRankUp::Prefab());
    // One popup class serves two templates, and the name passed in tells them apart.
    content.RegisterTemplate(ItemDetailPopup::Prefab(ItemDetailPopup::kItemTemplate));
    content.RegisterTemplate(ItemDetailPopup::Prefab(ItemDetailPopup::kWeaponTemplate));
}

// Appends, so several features can fill the same page. The node name is not checked here but when
// the scene is built.
void ShellContent::RegisterPage(std::string node, PageBuilder builder) {
    Builders()[std::move(node)].push_back(std::move(builder));
}

// A scene that is already built keeps its contents; the next build starts without any.
void ShellContent::ClearPages() {
    Builders().clear();
}
