/*
 * Registers the templates, sound clips, popups and page builder for growing units and weapons, and
 * builds that page when the shell calls the builder. Register only stores recipes; the objects
 * come into being later, when UnitPage or a template's function runs. UnitPage finds the
 * HenseiManager among the page's managers and hands it to the two panel functions, which create
 * the widgets and store them in the manager's fields. From then on the manager is the shared
 * state: button listeners call back into it, and its _UnitCatalog field tells whether the panels
 * are already built.
 */
#include "party/CatalogContent.h"

#include <fmt/format.h>

#include <string>

#include "party/HenseiAwakening.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/HenseiCatalogWeaponIcon.h"
#include "party/HenseiManager.h"
#include "party/HenseiReinforce.h"
#include "party/ItemManager.h"
#include "party/PartyWidgets.h"
#include "party/TicketExchange.h"
#include "party/UnitCatalogFilterPopUp.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/PopupManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using party::Child;
using party::Widget;
using plat::GameObject;
using plat::Ref;

// Creates a button whose click calls f with the manager. The listener keeps its own copies of the
// Ref and of f, because both parameters are gone by the time of a click.
template <class F>
Ref<plat::Button> Button(const Ref<GameObject>& parent, std::string name, const Ref<HenseiManager>& manager, F f) {
    auto button = Widget<plat::Button>(parent, std::move(name));
    button->Clicked().AddListener([manager, f] {
        // Tested at each click, not once at creation, so a click without a manager does nothing.
        if (manager) f(*manager);
    });
    return button;
}

// The name is the key under which the template is registered; the function runs for each root
// object it is given and adds a one-second particle system.
plat::Template Effect(std::string name) {
    return {std::move(name),
            [](Ref<GameObject> root) { root->AddComponent<plat::ParticleSystem>()->SetDuration(1.0f); }};
}

void UnitCatalogPanel(const Ref<GameObject>& page, const Ref<HenseiManager>& m) {
    using plat::Text;
    // UnitPage tests this field to see whether the panels exist, so it has to be set here.
    m->_UnitCatalog = Child(page, "UnitCatalog");
    m->_UnitCatalogContent = Child(m->_UnitCatalog, "Content")->GetTransform();
    auto detail = Child(m->_UnitCatalog, "Detail");
    m->CatalogUnitImage = Widget<plat::Image>(detail, "CatalogUnitImage");
    m->CatalogUnitRarerityImage = Widget<plat::Image>(detail, "CatalogUnitRarerityImage");
    m->CatalogUnitAttributeImage = Widget<plat::Image>(detail, "CatalogUnitAttributeImage");
    // Each entry pairs a pointer to a manager field with the child name of its text. The first
    // spells out std::pair to fix the element type, which the bare braces after it rely on. A
    // field listed here must therefore have the same type as the others. A new text needs only one
    // more line.
    for (auto [field, name] : {std::pair{&HenseiManager::CatalogUnitNameText, "CatalogUnitNameText"},
                               {&HenseiManager::CatalogUnitLevelText, "CatalogUnitLevelText"},
                               {&HenseiManager::CatalogUnitExpText, "CatalogUnitExpText"},
                               {&HenseiManager::CatalogUnitHpText, "CatalogUnitHpText"},
                               {&HenseiManager::CatalogUnitAttackText, "CatalogUnitAttackText"},
                               {&HenseiManager::CatalogUnitSpeedText, "CatalogUnitSpeedText"},
                               {&HenseiManager::CatalogUnitAwakeningText, "CatalogUnitAwakeningText"},
                               {&HenseiManager::CatalogUnitAwakeningNumText, "CatalogUnitAwakeningNumText"},
                               {&HenseiManager::CatalogUnitRecoverText, "CatalogUnitRecoverText"},
                               {&HenseiManager::CatalogUnitSkillNameText, "CatalogUnitSkillNameText"},
                               {&HenseiManager::CatalogUnitSkillDescText, "CatalogUnitSkillDescText"},
                               {&HenseiManager::CatalogUnitSkillCostText, "CatalogUnitSkillCostText"}})
        (*m).*field = Widget<Text>(detail, name);
    m->CatalogUnitExpSlider = Widget<plat::Slider>(detail, "CatalogUnitExpSlider");
    m->CatalogUnitSortImage = Widget<plat::Image>(m->_UnitCatalog, "CatalogUnitSortImage");
    // The image is read from the manager at the click, not captured, so a later change of the
    // field is respected. The returned button is dropped, as no field refers to it.
    Button(m->_UnitCatalog, "CatalogUnitSortButton", m,
           [](HenseiManager& h) { h.CatalogUnitSort(h.CatalogUnitSortImage); });
    // These two are stored without a listener here, unlike the buttons made through Button.
    m->CatalogUnitFilterButton = Widget<plat::Button>(m->_UnitCatalog, "CatalogUnitFilterButton");
    m->CatalogUnitCategoryButton = Widget<plat::Button>(m->_UnitCatalog, "CatalogUnitCategoryButton");
    m->CatalogUnitLevelButton =
        Button(detail, "CatalogUnitLevelButton", m, [](HenseiManager& h) { h.UnitCatalogReinforce(); });
    m->CatalogUnitAwakeButton =
        Button(detail, "CatalogUnitAwakeButton", m, [](HenseiManager& h) { h.UnitCatalogAwakening(); });
    // The listener cannot await, so the task is let go with Forget and the click returns without
    // waiting for its end.
    Button(detail, "VoiceButton", m, [](HenseiManager& h) { h.OnVoiceButton().Forget(); });
    auto tickets = Child(m->_UnitCatalog, "Tickets");
    m->RTicket = Widget<Text>(tickets, "RTicket");
    m->SRTicket = Widget<Text>(tickets, "SRTicket");
    m->SSRTicket = Widget<Text>(tickets, "SSRTicket");
    Button(tickets, "TicketExchangeButton", m, [](HenseiManager& h) { h.TicketExchange(); });
}

// Follows the unit panel, but the catalog root stays local: only its content transform and widgets
// reach the manager. The already-built test therefore rests on the unit panel alone.
void WeaponCatalogPanel(const Ref<GameObject>& page, const Ref<HenseiManager>& m) {
    using plat::Text;
    auto catalog = Child(page, "WeaponCatalog");
    m->_WeaponCatalogContent = Child(catalog, "Content")->GetTransform();
    auto detail = Child(catalog, "Detail");
    m->CatalogWeaponImage = Widget<plat::Image>(detail, "CatalogWeaponImage");
    m->CatalogWeaponRarerityImage = Widget<plat::Image>(detail, "CatalogWeaponRarerityImage");
    // The same table form as in the unit panel: field pointer first, child name second.
    for (auto [field, name] : {std::pair{&HenseiManager::CatalogWeaponNameText, "CatalogWeaponNameText"},
                               {&HenseiManager::CatalogWeaponLevelText, "CatalogWeaponLevelText"},
                               {&HenseiManager::CatalogWeaponHpText, "CatalogWeaponHpText"},
                               {&HenseiManager::CatalogWeaponAttackText, "CatalogWeaponAttackText"},
                               {&HenseiManager::CatalogWeaponDefenceText, "CatalogWeaponDefenceText"},
                               {&HenseiManager::CatalogWeaponSpeedText, "CatalogWeaponSpeedText"},
                               {&HenseiManager::CatalogWeaponAbilityText, "CatalogWeaponAbilityText"},
                               {&HenseiManager::CatalogWeaponDescText, "CatalogWeaponDescText"}})
        (*m).*field = Widget<Text>(detail, name);
    m->CatalogWeaponReinforce =
        Button(detail, "CatalogWeaponReinforce", m, [](HenseiManager& h) { h.WeaponCatalogReinforce(); });
    m->CatalogWeaponSortImage = Widget<plat::Image>(catalog, "CatalogWeaponSortImage");
    Button(catalog, "CatalogWeaponSortButton", m,
           [](HenseiManager& h) { h.CatalogWeaponSort(h.CatalogWeaponSortImage); });
}

// Built on the page "Organization" too, beside the manager: Init builds the catalogs at the scene start.
void UnitPage(const HomePage& page) {
    auto m = page.Managers->GetComponent<HenseiManager>();
    // Makes the function repeatable: a second call with the same manager returns here and creates
    // no second set of widgets. Without a manager there is nothing to hold the widgets, so nothing
    // is built.
    if (!m || m->_UnitCatalog) return;
    UnitCatalogPanel(page.Page, m);
    WeaponCatalogPanel(page.Page, m);
    // An ItemManager that is already present keeps its own Content; only a newly added one is
    // pointed at the list made on this page.
    if (!page.Managers->GetComponent<ItemManager>()) {
        auto items = page.Managers->AddComponent<ItemManager>();
        items->Content = Child(Child(page.Page, "ItemList"), "Content")->GetTransform();
    }
}

}  // namespace

void CatalogContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(HenseiCatalogUnitIcon::Prefab());
    content.RegisterTemplate(HenseiCatalogWeaponIcon::Prefab());
    content.RegisterTemplate(HenseiUnitReinforce::Prefab());
    content.RegisterTemplate(ItemListData::Prefab());
    // The four effects differ only in name, so one factory serves them all.
    for (const char* effect : {"Enhancement", "LevelUp", "Awakening", "MaxlevelUp"})
        content.RegisterTemplate(Effect(effect));
    // Both ends are included: 12 units with two voices each give 24 clips, from
    // Sound/Unit101/Awakening1 to Sound/Unit112/Awakening2.
    for (int unit = 101; unit <= 112; ++unit)
        for (const char* voice : {"Awakening1", "Awakening2"})
            content.RegisterClip(fmt::format("Sound/Unit{}/{}", unit, voice), 2.0f);
    TicketExchangeFlow::Register();
    // All three popups below are registered for this same canvas.
    const std::string canvas(HomeManager::kVelmoraPage);
    plat::PopupManager::RegisterPopup(std::string(UnitCatalogFilterPopUp::kPopup), UnitCatalogFilterPopUp::Prefab(),
                                      true, canvas);
    plat::PopupManager::RegisterPopup(std::string(HenseiReinforce::kPopup), HenseiReinforce::Prefab(), true, canvas);
    // The key is the popup's own constant, "AwakeUnit" here, so whoever opens it should use kPopup
    // and not a literal.
    plat::PopupManager::RegisterPopup(std::string(HenseiAwakening::kPopup), HenseiAwakening::Prefab(), true, canvas);
    // Only the function's address is handed over; no page is built during registration.
    ShellContent::RegisterPage(std::string(UIManager::kUnit), &UnitPage);
}
