/*
 * Supplies the party screens with what they load by name: popup and cell templates, sort sprites,
 * atlas sprites and four page builders. A page builder takes a HomePage, creates widgets under its
 * page and stores them in the HenseiManager found on the page's managers, which is the state the
 * builders share. Organization adds that manager, so it has to run before the other three, which
 * return at once without it. The buttons call back into the manager or into the UIManager looked
 * up at the press.
 */
#include "party/PartyContent.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "data/master/ConstData.h"
#include "party/CatalogContent.h"
#include "party/HenseiManager.h"
#include "party/HenseiParty.h"
#include "party/HenseiUnitIcon.h"
#include "party/HenseiUnitList.h"
#include "party/HenseiWeaponIcon.h"
#include "party/HenseiWeaponList.h"
#include "party/PartyChangeNamePopUp.h"
#include "party/PartyWidgets.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToggleGroup.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using party::Child;
using party::Widget;
using plat::GameObject;
using plat::Ref;

// Empty until Organization has added the component, which is how the other builders tell that they
// came too early.
Ref<HenseiManager> Manager(const HomePage& page) {
    return page.Managers->GetComponent<HenseiManager>();
}

// A content registered twice builds its page once.
bool Built(const HomePage& page, std::string_view child) {
    // The name must be that of a child the builder itself creates, such as "Parties", since its
    // presence is the sign that the page was built.
    return static_cast<bool>(page.Page->GetTransform()->Find(child));
}

// Bound through weak handles: a press after the scene has gone does nothing.
template <class F>
Ref<plat::Button> Button(const Ref<GameObject>& parent, std::string name, const Ref<HenseiManager>& manager, F f) {
    auto button = Widget<plat::Button>(parent, std::move(name));
    button->Clicked().AddListener([manager, f] {
        if (manager) f(*manager);
    });
    return button;
}

// Here the manager itself marks the page as built, so there is no Built check: a second run finds
// it and leaves before it creates a widget.
void Organization(const HomePage& page) {
    if (Manager(page)) return;
    auto manager = page.Managers->AddComponent<HenseiManager>();
    manager->RankValue1 = Widget<plat::Text>(page.Page, "RankValue1");
    manager->RankValue2 = Widget<plat::Text>(page.Page, "RankValue2");
    Button(page.Page, "RankHelpButton", manager, [](HenseiManager& m) { m.PlayeRankHelpPopup().Forget(); });
    // This button and the next open other pages and need no HenseiManager; with no UIManager at
    // the time of the press nothing happens.
    Widget<plat::Button>(page.Page, "UnitCatalogButton")->Clicked().AddListener([] {
        if (auto ui = UIManager::Instance()) ui->UnitCatalog().Forget();
    });
    Widget<plat::Button>(page.Page, "PartyButton")->Clicked().AddListener([] {
        if (auto ui = UIManager::Instance()) ui->Party(UIManager::QuestType::None).Forget();
    });
}

void Party(const HomePage& page) {
    auto manager = Manager(page);
    if (!manager || Built(page, "Parties")) return;
    manager->_DropDown = Widget<plat::Dropdown>(page.Page, "DropDown");
    manager->_DropDown->SetCaptionText(Widget<plat::Text>(manager->_DropDown->GetGameObject(), "Label"));
    manager->_ChangeNameButton = Widget<plat::Button>(page.Page, "ChangeNameButton");
    auto parties = Child(page.Page, "Parties");
    // Names count from 1 while the list counts from 0: "Party1" is the first view appended and
    // "Party5" the fifth. The views are created inactive. Building twice would append five more,
    // which the check above prevents.
    for (int i = 1; i <= PartyContent::kPartyViews; ++i) {
        auto view = HenseiParty::Build(Child(parties, fmt::format("Party{}", i), false));
        manager->_PartyList.push_back(view);
    }
}

void PartyUnit(const HomePage& page) {
    auto manager = Manager(page);
    if (!manager || Built(page, "HenseiUnitList")) return;
    auto panel = Child(page.Page, "HenseiUnitList");
    manager->HenseiUnitList = HenseiUnitList::Build(panel);
    auto content = Child(page.Page, "CharacterList");
    manager->_UnitContent = Child(content, "Content")->GetTransform();
    // The tab component sits on the unit panel because PartyWeapon looks for it on the object of
    // HenseiUnitList. Only CharacterList is filled here; WeaponList is set by PartyWeapon.
    auto tabs = panel->AddComponent<HenseiSelectList>();
    tabs->CharacterList = content;
    manager->HenseiSortImage = Widget<plat::Image>(page.Page, "HenseiSortImage");
    // The listener reads HenseiSortImage from the manager at the press, so it passes on whatever
    // image the manager holds then.
    Button(page.Page, "UnitSortButton", manager, [](HenseiManager& m) { m.HenseiUnitSort(m.HenseiSortImage); });
    manager->UnitMask = Widget<plat::Image>(page.Page, "UnitMask");
    manager->UnitMask->SetEnabled(false);
}

void PartyWeapon(const HomePage& page) {
    auto manager = Manager(page);
    if (!manager || Built(page, "HenseiWeaponList")) return;
    auto panel = Child(page.Page, "HenseiWeaponList");
    auto list = HenseiWeaponList::Build(panel);
    manager->HenseiWeaponList = list;
    auto content = Child(page.Page, "WeaponList");
    auto cells = Child(content, "Content");
    // The toggle group and the transform stored as _WeaponContent belong to the same object,
    // "Content".
    list->ToggleGroup_List = cells->AddComponent<plat::ToggleGroup>();
    manager->_WeaponContent = cells->GetTransform();
    // The unit page may not have been built yet, so both its list and the tab component are
    // checked. When either is missing the weapon page is still built, just not tied to the tabs.
    if (manager->HenseiUnitList)
        if (auto tabs = manager->HenseiUnitList->GetGameObject()->GetComponent<HenseiSelectList>())
            tabs->WeaponList = content;
    manager->HenseiWeaponSortImage = Widget<plat::Image>(page.Page, "HenseiWeaponSortImage");
    Button(page.Page, "WeaponSortButton", manager,
           [](HenseiManager& m) { m.HenseiWeapontSort(m.HenseiWeaponSortImage); });
    manager->WeaponMask = Widget<plat::Image>(page.Page, "WeaponMask");
    manager->WeaponMask->SetEnabled(false);
    manager->WeaponRemove = Child(page.Page, "WeaponRemove");
    Button(manager->WeaponRemove, "RemoveButton", manager, [](HenseiManager& m) { m.RemoveWeapon().Forget(); });
}

// Closes itself; it opens from scale 0 under the home canvas.
plat::Template RankHelpPopup() {
    // The root is the instance made from the template, so the close button of a popup destroys its
    // own copy.
    return {std::string(HenseiManager::kRankHelpPopup), [](Ref<GameObject> root) {
                root->GetTransform()->SetLocalScale({0, 0, 1});
                Widget<plat::Text>(root, "Text")->SetText("プレイヤーランクに応じて攻撃力とHPが上がります");
                auto close = Widget<plat::Button>(root, "CloseButton");
                Ref<GameObject> self = root;
                close->Clicked().AddListener([self] {
                    if (self) plat::Destroy(self);
                });
            }};
}

// Both ends are included: "Weapon_{}" with 5001 and 5012 gives twelve names, Weapon_5001 to
// Weapon_5012. A start above the end gives an empty list. fmt::runtime is needed because the
// format arrives as a parameter and cannot be checked at compile time.
std::vector<std::string> Numbered(const char* format, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(fmt::format(fmt::runtime(format), i));
    return names;
}

void Atlases(plat::assets::Content& content) {
    std::vector<std::string> common = {"Icon_WeaponNone", "rare_star01", "rare_star02", "rare_star03"};
    // Three rarities with five names each add 15 entries; with the four fixed names above and the
    // three element icons below, the common atlas gets 22. ShowUnitCell asks some of the same
    // ConstData functions for its sprites, so both sides agree on the spelling.
    for (int rarity : {3, 5, 7}) {
        for (auto name : {ConstData::UnitRarerityFrame(rarity), ConstData::AttributeRarerityFrame(rarity),
                          ConstData::RarerityIcon(rarity), ConstData::WeaponRarerityFrame(rarity),
                          ConstData::ItemRarerityFrame(rarity)})
            common.emplace_back(name);
    }
    for (int element : {1, 2, 3}) common.emplace_back(ConstData::AttributeRarerityIcon(element));
    content.AddAtlasSprites(std::string(ConstData::CommonIconAtlas), common);
    std::vector<std::string> types;
    for (int type = 1; type <= 5; ++type) types.emplace_back(ConstData::BattleTypeIcon(type));
    content.AddAtlasSprites(std::string(ConstData::TypeIconAtlas), types);
    content.AddAtlasSprites(
        std::string(ConstData::SkillIconAtlas),
        {"WeaponIcon_All", "Button_MusicSkill2_Kelvo", "Button_MusicSkill_Tavisko", "Button_MusicSkill2_Quimbel"});
    // Icons and standing pictures cover the same numbers, so a unit added to one range needs the
    // other widened too.
    content.AddAtlasSprites(std::string(ConstData::UnitIconAtlas), Numbered("UnitIcon_{}", 101, 112));
    content.AddAtlasSprites("UnitStandingAtlas", Numbered("Standing_{}", 101, 112));
    content.AddAtlasSprites(std::string(ConstData::WeaponIconAtlas), Numbered("Weapon_{}", 5001, 5012));
    content.AddAtlasSprites(
        std::string(ConstData::ItemIconAtlas),
        {"Item_ExpS", "Item_ExpM", "Item_ExpL", "Item_ExpTavisko", "Item_GachaTicket", "Item_TicketR", "Item_TicketSR",
         "Item_TicketSSR", "Item_HouseTicket", "Item_CoinS", "Item_CoinM", "Item_CoinL"});
}

}  // namespace

void PartyContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(HenseiUnitIcon::Prefab());
    content.RegisterTemplate(HenseiWeaponIcon::Prefab());
    content.RegisterTemplate(RankHelpPopup());
    PartyChangeNamePopUp::Register();
    for (auto path : {HenseiManager::kSortLevel, HenseiManager::kSortRarity, HenseiManager::kSortRarityDown,
                      HenseiManager::kSortRarityUp}) {
        // Keeps what follows the last slash. Without a slash rfind gives npos, and npos + 1 wraps
        // to 0, so the whole path would become the name. The resource itself is registered under
        // the full path.
        const std::string name(path.substr(path.rfind('/') + 1));
        content.RegisterResource(std::string(path), plat::Sprite::Create(name, 96, 48));
    }
    Atlases(content);
    CatalogContent::Register();
    // Only the function's address is handed over here; the page is built when the function is
    // called with a HomePage.
    ShellContent::RegisterPage(std::string(UIManager::kOrganization), &Organization);
    ShellContent::RegisterPage(std::string(UIManager::kParty), &Party);
    ShellContent::RegisterPage(std::string(UIManager::kParty_Unit), &PartyUnit);
    ShellContent::RegisterPage(std::string(UIManager::kParty_Weapon), &PartyWeapon);
}
