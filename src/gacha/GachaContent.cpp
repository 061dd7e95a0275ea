/*
 * Registers what the gacha and stone shop open by name: a page builder, row and popup templates,
 * web pages and a scene. Each builder is a recipe that makes its named child objects when it is
 * run, mostly with the helpers Child, Widget and Label. Where a component needs the parts later,
 * the builder stores them in its fields. The names come from constants of the classes concerned,
 * so they are spelled in one place.
 */
#include "gacha/GachaContent.h"

#include <string>
#include <utility>

#include "foundation/LinkSettings.h"
#include "foundation/PopupFrame.h"
#include "gacha/FundSettlementPopup.h"
#include "gacha/GachaPageContent.h"
#include "gacha/GachaScrollController.h"
#include "gacha/IAPController.h"
#include "gacha/ShopPages.h"
#include "gacha/StoneAgeCheckPopup.h"
#include "gacha/StoneDetail.h"
#include "gacha/StoneManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using plat::GameObject;
using plat::Ref;

Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
    return GameObject::Create(name, parent->GetTransform());
}

template <class W>
Ref<W> Widget(const Ref<GameObject>& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<W>();
}

Ref<plat::Text> Label(const Ref<GameObject>& parent, const std::string& name, const std::string& text) {
    auto label = Widget<plat::Text>(parent, name);
    label->SetText(text);
    return label;
}

// The shop page: the rows three levels below the page, the balances and the two legal buttons.
void BuildShop(const HomePage& page) {
    // Ensured rather than created, because the controller is process-wide while this page can be
    // built again.
    IAPController::Ensure();
    // The manager sits on the Managers object and not on the page, so its references to the page's
    // parts have to be filled in here.
    auto shop = page.Managers->AddComponent<StoneManager>();
    auto viewport = Child(Child(page.Page, "Scroll"), "Viewport");
    shop->_Content = Child(viewport, "Content")->GetTransform();
    shop->RealCash = Widget<plat::Text>(page.Page, "RealCash");
    shop->BonusCash = Widget<plat::Text>(page.Page, "BonusCash");
    shop->ActOnSettlementButton = Widget<plat::Button>(page.Page, "ActOnSettlementButton");
    shop->SpecificCommerceButton = Widget<plat::Button>(page.Page, "SpecificCommerceButton");
}

plat::Template Row() {
    // The row's parts are only created and handed over; no text is set and no click connected
    // here.
    return {std::string(StoneManager::kStoneDetails), [](Ref<GameObject> root) {
                auto row = root->AddComponent<StoneDetail>();
                row->RealCashText = Widget<plat::Text>(root, "RealCash");
                row->BonusCashText = Widget<plat::Text>(root, "BonusCash");
                row->PriceText = Widget<plat::Text>(root, "Price");
                row->BuyButton = Widget<plat::Button>(root, "BuyButton");
            }};
}

plat::Template AgeCheck() {
    // Ok and Cancel get no listener in the template, unlike the buttons of StoneAlert; the popup
    // receives them through its fields.
    return {std::string(StoneManager::kAgePopUp2), [](Ref<GameObject> root) {
                auto popup = root->AddComponent<StoneAgeCheckPopup>();
                Widget<plat::Image>(root, "Overlay")->SetBlocksScreen(true);
                Label(root, "Message", "生年月を入力してください");
                popup->YearText = Widget<plat::InputField>(root, "YearText");
                popup->MonthText = Widget<plat::InputField>(root, "MonthText");
                popup->Ok = Widget<plat::Button>(root, "Ok");
                popup->Cancel = Widget<plat::Button>(root, "Cancel");
            }};
}

// The confirmation has no component: its callers find its parts by their places in "Body".
plat::Template AgeConfirmation() {
    return {std::string(StoneAgeCheckPopup::kAgePopUp), [](Ref<GameObject> root) {
                Widget<plat::Image>(root, "Overlay")->SetBlocksScreen(true);
                // The places count from 0 in creation order: Confirm 0, Back 1, Question 2,
                // YearLabel 3, YearFrame 4, Year 5, MonthLabel 6, MonthFrame 7, Month 8. Adding,
                // moving or dropping a child shifts the ones after it and makes the callers pick
                // the wrong part, so the frames with empty text must stay too.
                auto body = Child(root, "Body");
                Widget<plat::Button>(body, "Confirm");
                Widget<plat::Button>(body, "Back");
                Label(body, "Question", "生年月はこちらでよろしいですか？");
                Label(body, "YearLabel", "生まれ年");
                Label(body, "YearFrame", "");
                Widget<plat::Text>(body, "Year");
                Label(body, "MonthLabel", "生まれ月");
                Label(body, "MonthFrame", "");
                Widget<plat::Text>(body, "Month");
            }};
}

plat::Template AgeAlert() {
    return {std::string(StoneAgeCheckPopup::kAgeAlertPopUp), [](Ref<GameObject> root) {
                auto popup = root->AddComponent<StoneAgeAlertPopup>();
                // Build returns the object that takes the popup's further parts, which is why the
                // button is added to it and not to the root.
                auto content = PopupFrame::Build(popup, "正しい生年月を入力してください");
                PopupFrame::AddButton(content, "Close", [popup] {
                    if (popup) popup->Close();
                });
            }};
}

plat::Template StoneAlert() {
    return {std::string(AlertStonePopup::kTemplate), [](Ref<GameObject> root) {
                auto popup = root->AddComponent<AlertStonePopup>();
                Widget<plat::Image>(root, "Overlay")->SetBlocksScreen(true);
                Label(root, "Message", "石が足りません。ショップへ移動しますか？");
                // Connected in the template, so the popup needs no field for its buttons. The
                // listener tests the reference because the popup may be gone by the time of the
                // click.
                Widget<plat::Button>(root, "Ok")->Clicked().AddListener([popup] {
                    if (popup) popup->Ok();
                });
                Widget<plat::Button>(root, "Cancel")->Clicked().AddListener([popup] {
                    if (popup) popup->Cancel();
                });
            }};
}

// Page gives both the component type and, through kTemplate, the name, which serves as the
// registration key and as the template's own name. It must be usable as a WebPagePopup, since the
// shared Build fills it in. url is kept in the template and called at each placement, not here.
template <class Page, class Url>
void RegisterPage(plat::assets::Content& content, Url url) {
    const std::string name(Page::kTemplate);
    content.RegisterTemplate(name, WebPagePopup::Prefab<Page>(name, std::move(url)));
}

}  // namespace

void GachaContent::Register() {
    // BuildShop is passed as a function, so nothing of the shop page exists until the page is
    // built.
    ShellContent::RegisterPage(std::string(UIManager::kStoneBuy), &BuildShop);
    GachaPageContent::Register();
    GachaScrollController::Register();
    auto& content = plat::assets::Content::Instance();
    // These templates carry their own names, so no separate key is passed.
    content.RegisterTemplate(Row());
    content.RegisterTemplate(AgeCheck());
    content.RegisterTemplate(AgeConfirmation());
    content.RegisterTemplate(AgeAlert());
    content.RegisterTemplate(StoneAlert());
    // The gacha pages take their address from the gacha row when they open.
    RegisterPage<GachaPickupPopup>(content, [] { return std::string(); });
    RegisterPage<GachaProbabilityPopup>(content, [] { return std::string(); });
    // The setting is read inside the function, so the page gets the address in force when it is
    // placed; a string captured here would stay as it was at registration.
    RegisterPage<SpecificCommercePopup>(content, [] { return LinkSettings::Current().SpecificCommerceUrl; });
    RegisterPage<ActOnSettlementPopup>(content, [] { return LinkSettings::Current().ActOnSettlementUrl; });
    // This popup is not a WebPagePopup, so it is registered through its own Prefab instead of
    // RegisterPage.
    content.RegisterTemplate(FundSettlementPopup::Prefab([] { return LinkSettings::Current().FundSettlementUrl; }));
    // Loaded on top of the home scene by UIManager::Gacha1. The gacha itself is a page of the home scene,
    // so the scene brings only its root.
    plat::SceneManager::Register(std::string(UIManager::kGachaScene),
                                 [](plat::Scene) { GameObject::Create(std::string(UIManager::kGachaScene)); });
}
