/*
 * Supplies the house page and its popups as code-built layouts. Register is the entry point: it
 * hands BuildPage to the shell and files templates, resources and sprite names with the content
 * store under the names the house classes look up. A template pairs a name with a function that
 * adds components and children to a root object, so its widgets arise per instance and not at
 * registration. Small helpers create the children and connect the buttons. BuildPage makes the one
 * HouseManager and fills its fields with the widgets that it and its sub-builders create.
 */
#include "inn/HouseContent.h"

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/master/ConstData.h"
#include "foundation/PopupFrame.h"
#include "foundation/SimplePopup.h"
#include "inn/HouseDetail.h"
#include "inn/HouseEffectPopup.h"
#include "inn/HouseExpResultPopup.h"
#include "inn/HouseFukidashi.h"
#include "inn/HouseManager.h"
#include "inn/HouseRentReleasePopup.h"
#include "inn/HouseUnitIcon.h"
#include "inn/LoginBonusOlbrin.h"
#include "inn/OlbrinBuffApplyPopup.h"
#include "inn/OlbrinBuffConfirmPopup.h"
#include "inn/OlbrinBuffSelectPopup.h"
#include "platform/anim/AnimationClip.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/ToggleGroup.h"
#include "shell/HomeManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using plat::GameObject;
using plat::Ref;

// The base of the other helpers. The object is created under its parent first and switched off
// afterwards, so an inactive part already has its place among the children.
Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name, bool active = true) {
    auto child = GameObject::Create(name, parent->GetTransform());
    child->SetActive(active);
    return child;
}

template <class W>
Ref<W> Widget(const Ref<GameObject>& parent, const std::string& name, bool active = true) {
    // Returns the component, not the object; callers that hang more children below go through
    // GetGameObject. Each call makes a new object, so a second component for the same object has
    // to come from AddComponent.
    return Child(parent, name, active)->AddComponent<W>();
}

// This helper takes the bare name, which is why the component type is written plat::Text
// throughout.
Ref<plat::Text> Text(const Ref<GameObject>& parent, const std::string& name) {
    return Widget<plat::Text>(parent, name);
}

// Starts the owner's operation without waiting.
template <class T, class F>
void Bind(const Ref<plat::Button>& button, Ref<T> owner, F operation) {
    // The button may outlive the owner or be pressed after its destruction, so the owner is
    // resolved at each press and the press is ignored when it is gone.
    button->Clicked().AddListener([owner, operation] {
        if (T* alive = owner.Get()) {
            // The operation's return type decides how it is run: void is simply called, a task is
            // started and left to itself. A lambda that calls a task method must therefore return
            // the task, because without the return its type is void and Forget is not reached.
            if constexpr (std::is_void_v<decltype(operation(*alive))>)
                operation(*alive);
            else
                operation(*alive).Forget();
        }
    });
}

template <class T, class F>
Ref<plat::Button> Bound(const Ref<GameObject>& parent, const std::string& name, Ref<T> owner, F operation) {
    // Creates the button as a new child and connects it at once. The result matters just to
    // callers that keep the button in a field or add children to it.
    auto button = Widget<plat::Button>(parent, name);
    Bind(button, owner, operation);
    return button;
}

// The fill function gets the component twice: as a plain reference for setting fields and as a Ref
// for button listeners, which need to notice its destruction. Widgets go under the content object
// that PopupFrame::Build returns, not under the root.
template <class T, class Fill>
plat::Template Popup(std::string name, Fill fill) {
    // The fill function is captured by copy, as the template is used after this call has returned.
    return {std::move(name), [fill](Ref<GameObject> root) {
                auto popup = root->AddComponent<T>();
                auto content = PopupFrame::Build(popup, "");
                fill(*popup, content, popup);
            }};
}

// A plain screen object (not a popup) with its component.
template <class T, class Fill>
plat::Template Plain(std::string name, Fill fill) {
    return {std::move(name), [fill](Ref<GameObject> root) {
                auto component = root->AddComponent<T>();
                // Created before the fill function runs, so the overlay is the root's first child
                // and the popup's own widgets follow it. The fill function receives the root
                // itself here, as there is no frame around it.
                Widget<plat::Image>(root, "Overlay")->SetBlocksScreen(true);
                fill(*component, root, component);
            }};
}

// Builds one training slot and gives back two things: the slot component as the result and its
// button through the reference parameter, which BuildPage points at a field of the manager.
Ref<HouseTrainingSlot> Slot(const Ref<GameObject>& page, const std::string& name, int slotNo,
                            Ref<plat::Button>& button) {
    auto object = Child(page, name);
    // Button and slot component share the slot's root object, so the whole slot is the thing
    // pressed and its pictures are children of it.
    button = object->AddComponent<plat::Button>();
    auto slot = object->AddComponent<HouseTrainingSlot>();
    slot->SlotNo = slotNo;
    slot->UnitFrame = Widget<plat::Image>(object, "UnitFrame");
    slot->UnitIcon = Widget<plat::Image>(object, "UnitIcon");
    slot->AttributeFrame = Widget<plat::Image>(object, "AttributeFrame");
    slot->AttributeIcon = Widget<plat::Image>(object, "AttributeIcon");
    slot->ExpSlide = Widget<plat::Image>(object, "ExpSlide");
    slot->ExpSlide->SetType(plat::ImageType::Filled);
    slot->LevelBg = Widget<plat::Image>(object, "LevelBg");
    slot->Level = Text(object, "Level");
    slot->Exp = Text(object, "Exp");
    // Starts inactive with its fixed text already set; showing the level-limit notice is then a
    // matter of activating this object.
    slot->Alert = Child(object, "Alert", false);
    Widget<plat::Text>(slot->Alert, "Text")->SetText("レベル上限");
    return slot;
}

void Bubble(const Ref<GameObject>& page, HouseManager& house) {
    auto object = Child(page, "Fukidashi");
    auto bubble = object->AddComponent<HouseFukidashi>();
    object->AddComponent<plat::Button>();
    // In child order: the title first, the running buff third and the default part fourth, the buff's
    // name second within it and the battles left third, as the page's scripts find them.
    bubble->TitleText = Text(object, "Title");
    bubble->NoText = Text(object, "No");
    // The running-buff part starts inactive and the default part active, so a new bubble opens on
    // the default view. The texts below hang under one part or the other and appear and vanish
    // with it.
    bubble->BuffOnObj = Child(object, "BuffOn", false);
    bubble->DefaultObj = Child(object, "Default");
    bubble->RemainText = Text(bubble->DefaultObj, "Remain");
    bubble->TicketCountText = Text(bubble->DefaultObj, "TicketCount");
    bubble->BattleText = Text(bubble->BuffOnObj, "Battle");
    bubble->BuffNameText = Text(bubble->BuffOnObj, "BuffName");
    bubble->TimeText = Text(bubble->BuffOnObj, "Time");
    // The manager gets both the component and the object that carries it.
    house.fukidashi = bubble;
    house.FukidashiObject = object;
}

void Host(const Ref<GameObject>& page, HouseManager& house) {
    auto object = Child(page, "Megami");
    auto animation = object->AddComponent<plat::Animation>();
    // Three looping clips of two seconds, each registered under its own state name, which is the
    // key for playing it.
    for (const char* state : {"Buff", "Normal", "Sleep"})
        animation->AddClip(plat::AnimationClip::Make(state, 2.0f, plat::WrapMode::Loop), state);
    // Without automatic play none of the three states starts by itself when the object appears.
    animation->SetPlayAutomatically(false);
    Widget<plat::Image>(object, "Olbrin");
    house.GoddessButton = object->AddComponent<plat::Button>();
    house.Megami = object;
}

void Picker(const Ref<GameObject>& page, const Ref<HouseManager>& manager) {
    auto& house = *manager;
    house.UnitList = Child(page, "UnitList");
    // Hidden by a zero scale and not by deactivation, so the list object stays active while it
    // cannot be seen. Code that shows the list has to restore the scale; activating it would
    // change nothing.
    house.UnitList->GetTransform()->SetLocalScale({0, 0, 0});
    auto scrollObject = Child(house.UnitList, "Scroll");
    house.UnitListScrollRect = scrollObject->AddComponent<plat::ScrollRect>();
    // The scrollbar is a child of the list, beside the scroll object and not inside it, so it does
    // not move with the content.
    house.UnitListScrollRect->SetVerticalScrollbar(Widget<plat::Scrollbar>(house.UnitList, "Scrollbar"));
    house.UnitListContent = Child(scrollObject, "Content");
    // The layout's first cell empties the slot.
    Bound(house.UnitListContent, "Remove", manager, [](HouseManager& m) { return m.SlotRemove(); });
    Bound(house.UnitList, "Close", manager, [](HouseManager& m) { m.Close(); });
    auto sort = Widget<plat::Button>(house.UnitList, "Sort");
    // The image sits on the sort button's own object, so changing its sprite changes the button's
    // look.
    house.SortImage = sort->GetGameObject()->AddComponent<plat::Image>();
    // A local copy for the listener to capture: HouseUnitSort takes the image as an argument, and
    // Bind passes the operation nothing but the manager.
    auto image = house.SortImage;
    Bind(sort, manager, [image](HouseManager& m) { m.HouseUnitSort(image); });
}

// The manager lives on the page's Managers object while its widgets hang under Page. The builders
// write into the manager's fields directly, so a field not assigned here or in Slot, Host, Bubble
// or Picker gets no widget from this function.
void BuildPage(const HomePage& page) {
    auto manager = page.Managers->AddComponent<HouseManager>();
    // Two handles to one object: the plain reference fills fields during this call, and the Ref
    // goes into listeners that live on after it.
    auto& house = *manager;
    house._transform = page.Page->GetTransform();
    house.BackGroundImage = Widget<plat::Image>(page.Page, "BackGround");
    house.BuildButton = Widget<plat::Button>(page.Page, "BuildButton");
    // Both captions and the badge are children of the build button, so they move and hide along
    // with it.
    auto build = house.BuildButton->GetGameObject();
    house.KaichikuTextOn = Child(build, "KaichikuTextOn");
    Widget<plat::Text>(house.KaichikuTextOn, "Text")->SetText("改築");
    // The counterpart of KaichikuTextOn starts inactive. The cost text is its child, so the cost
    // shows just while this caption is active.
    house.KaichikuTextOff = Child(build, "KaichikuTextOff", false);
    house.BuildCost = Text(house.KaichikuTextOff, "BuildCost");
    house.Badge = Widget<plat::Image>(build, "Badge");
    // The image component is disabled while its object stays active, so the badge is shown by
    // enabling the component.
    house.Badge->SetEnabled(false);
    auto rent = Bound(page.Page, "RentButton", manager, [](HouseManager& m) { return m.RentPopup(); });
    // The manager keeps the button's object and not the button itself; the listener was already
    // connected by Bound.
    house.RentButton = rent->GetGameObject();
    house.RentFilter = Child(page.Page, "RentFilter");
    house.RentRemainTime = Text(page.Page, "RentRemainTime");
    Bound(page.Page, "EffectButton", manager, [](HouseManager& m) { return m.HouseEffectPopup(); });
    // Pointers to the numbered fields let the loops below assign them by index: n = 3 builds
    // "Resident3" with SlotNo 3 and stores its button through residents[2] in ResidentButton3.
    Ref<plat::Button>* residents[] = {&house.ResidentButton1, &house.ResidentButton2, &house.ResidentButton3,
                                      &house.ResidentButton4};
    Ref<plat::Button>* rents[] = {&house.RentButton1, &house.RentButton2, &house.RentButton3, &house.RentButton4};
    for (int n = 1; n <= 4; ++n)
        house.TrainingSlot.push_back(Slot(page.Page, fmt::format("Resident{}", n), n, *residents[n - 1]));
    // Rent slots are numbered 1 to 4 again, so SlotNo alone does not tell a rent slot from a
    // resident slot; the list that holds it does. In both lists slot n is at index n - 1.
    for (int n = 1; n <= 4; ++n)
        house.TrainingRentSlot.push_back(Slot(page.Page, fmt::format("Rent{}", n), n, *rents[n - 1]));
    Host(page.Page, house);
    Bubble(page.Page, house);
    // The picker takes the Ref where Host and Bubble take a plain reference, because its buttons
    // need it for their listeners.
    Picker(page.Page, manager);
    house.TGroup = Widget<plat::ToggleGroup>(page.Page, "RoomToggles");
    house.CardBoardMaskSprite = plat::Sprite::Create("MyHouse_CardBoardMask", 256, 256);
}

// A building per look of the sample levels; the unit of resident slot 1 stands at its first child's first
// child.
plat::Template Building(std::string name) {
    return {std::move(name), [](Ref<GameObject> root) {
                // The unit's picture is found by position, so nothing may be created ahead of Unit
                // under the root, or ahead of Standing under Unit.
                auto unit = Child(root, "Unit");
                Widget<plat::Image>(unit, "Standing")->SetEnabled(false);
            }};
}

// Registers the popups for training results, rebuilding, the house's effects and renting, and the
// result row that stands alone as a template. A popup's fields are filled by its builder, so a new
// text needs both a field in the class and a line here.
void ResultTemplates(plat::assets::Content& content) {
    using C = Ref<GameObject>;
    content.RegisterTemplate(Popup<HouseExpResultPopup>(
        std::string(HouseManager::kExpResultPopup), [](HouseExpResultPopup& p, C c, Ref<HouseExpResultPopup> self) {
            // An extra object inside the frame's own content, which keeps whatever is placed in it
            // apart from the Close button.
            p.content = Child(c, "content");
            Bound(c, "Close", self, [](HouseExpResultPopup& r) { return r.Close(); });
        }));
    // A row and not a popup: it has neither frame nor overlay, and its component sits on the root
    // with the widgets as direct children.
    content.RegisterTemplate(plat::Template{std::string(HouseExpResultUnit::kTemplate), [](Ref<GameObject> root) {
                                                auto row = root->AddComponent<HouseExpResultUnit>();
                                                row->TypeIcon = Widget<plat::Image>(root, "TypeIcon");
                                                row->UnitFrame = Widget<plat::Image>(root, "UnitFrame");
                                                row->UnitIcon = Widget<plat::Image>(root, "UnitIcon");
                                                row->AttributeFrame = Widget<plat::Image>(root, "AttributeFrame");
                                                row->AttributeIcon = Widget<plat::Image>(root, "AttributeIcon");
                                                row->LevelBefore = Text(root, "LevelBefore");
                                                row->LevelAfter = Text(root, "LevelAfter");
                                                row->Exp = Text(root, "Exp");
                                            }});
    // This notice needs no class of its own; a message and a single closing button are enough for
    // SimplePopup.
    content.RegisterTemplate(SimplePopup::Prefab(std::string(HouseExpResultPopup::kRentFinish),
                                                 "レンタル期間が終了しました",
                                                 {{"Close", SimplePopup::Action::Close}}));
    content.RegisterTemplate(
        Popup<HouseLevelUpResultPopup>(std::string(HouseManager::kLevelUpPopup),
                                       [](HouseLevelUpResultPopup& p, C c, Ref<HouseLevelUpResultPopup> self) {
                                           p.BeforeHouseName = Text(c, "BeforeHouseName");
                                           p.AfterHouseName = Text(c, "AfterHouseName");
                                           p.BeforeResident = Text(c, "BeforeResident");
                                           p.AfterResident = Text(c, "AfterResident");
                                           p.BeforeRent = Text(c, "BeforeRent");
                                           p.AfterRent = Text(c, "AfterRent");
                                           p.BeforeExp = Text(c, "BeforeExp");
                                           p.AfterExp = Text(c, "AfterExp");
                                           Bound(c, "Close", self, [](HouseLevelUpResultPopup& r) { r.Close(); });
                                       }));
    content.RegisterTemplate(Popup<HouseEffectPopup>(
        std::string(HouseManager::kEffectPopup), [](HouseEffectPopup& p, C c, Ref<HouseEffectPopup> self) {
            p.HouseName = Text(c, "HouseName");
            p.Resident = Text(c, "Resident");
            p.Rent = Text(c, "Rent");
            p.Exp = Text(c, "Exp");
            Bound(c, "Close", self, [](HouseEffectPopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(Popup<HouseRentReleasePopup>(
        std::string(HouseManager::kRentPopup), [](HouseRentReleasePopup& p, C c, Ref<HouseRentReleasePopup> self) {
            p.StoneCount = Text(c, "StoneCount");
            p.RealCashCurrent = Text(c, "RealCashCurrent");
            p.RealCashAfter = Text(c, "RealCashAfter");
            p.BonusCashCurrent = Text(c, "BonusCashCurrent");
            p.BonusCashAfter = Text(c, "BonusCashAfter");
            // Accept is kept in a field as well as connected, so the popup can reach the button
            // later; Close is just connected. The lambda returns RentOpen's result for Bind to
            // start if it is a task.
            p.Accept = Bound(c, "Accept", self, [](HouseRentReleasePopup& r) { return r.RentOpen(); });
            Bound(c, "Close", self, [](HouseRentReleasePopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(
        Popup<HouseRentCompletePopup>(std::string(HouseRentReleasePopup::kCompletePopup),
                                      [](HouseRentCompletePopup& p, C c, Ref<HouseRentCompletePopup> self) {
                                          p.CurrentStone = Text(c, "CurrentStone");
                                          Bound(c, "Close", self, [](HouseRentCompletePopup& r) { r.Close(); });
                                      }));
}

// Registers the first selection road: the choice itself, eight check popups, four payment popups
// and the stone notice, and also the login bonus. The variants share a class and differ in the
// numbers their builders store.
void BuffTemplates(plat::assets::Content& content) {
    using C = Ref<GameObject>;
    content.RegisterTemplate(Plain<OlbrinBuffSelectPopup>(
        std::string(HouseFukidashi::kBuffSelect),
        [](OlbrinBuffSelectPopup& p, C root, Ref<OlbrinBuffSelectPopup> self) {
            // The position gives the buff's number: "Equipment" calls EffectSelect(1) and "Ticket"
            // calls EffectSelect(4). Reordering the names would change what the buttons choose,
            // and toggles follows the same order.
            const char* kinds[] = {"Equipment", "Money", "EXP", "Ticket"};
            Ref<plat::Toggle>* toggles[] = {&p.Toggle1, &p.Toggle2, &p.Toggle3, &p.Toggle4};
            // The listener captures no by value, since it runs long after the loop variable is
            // gone. The toggle is placed on a child of the button, so each choice carries its own
            // mark.
            for (int no = 1; no <= 4; ++no) {
                auto button =
                    Bound(root, kinds[no - 1], self, [no](OlbrinBuffSelectPopup& s) { return s.EffectSelect(no); });
                *toggles[no - 1] = Widget<plat::Toggle>(button->GetGameObject(), "Toggle");
            }
            Bound(root, "Cancel", self, [](OlbrinBuffSelectPopup& s) { s.Cancel(); });
        }));
    // Four types with and without doubling make eight templates. Their names come from
    // CheckTemplate, the same function for all of them, and the type and the doubling are copied
    // into the builder.
    for (int type = 1; type <= 4; ++type)
        for (bool isDouble : {false, true})
            content.RegisterTemplate(Plain<HouseBffSelectCheckPopup>(
                HouseBffSelectCheckPopup::CheckTemplate(type, isDouble),
                [type, isDouble](HouseBffSelectCheckPopup& p, C root, Ref<HouseBffSelectCheckPopup> self) {
                    p.BuffType = type;
                    // The doubled popup confirms with Ok(2) and offers no further doubling. The
                    // plain one confirms with Ok(1) and has a second button that leads to Double.
                    if (isDouble) {
                        Bound(root, "Ok", self, [](HouseBffSelectCheckPopup& c) { return c.Ok(2); });
                    } else {
                        Bound(root, "Ok", self, [](HouseBffSelectCheckPopup& c) { return c.Ok(1); });
                        Bound(root, "Double", self, [](HouseBffSelectCheckPopup& c) { return c.Double(); });
                    }
                    Bound(root, "Cancel", self, [](HouseBffSelectCheckPopup& c) { c.Cancel(); });
                }));
    // Each name is tied to the payment number its popup works with. The doubled forms lie ten
    // above the plain ones: 1 becomes 11 and 2 becomes 12.
    const std::pair<const char*, int> payments[] = {{"Olbrinbuff_FreeCheck", 1},
                                                    {"Olbrinbuff_TicketCheck", 2},
                                                    {"Olbrinbuff_FreeCheck_Double", 11},
                                                    {"Olbrinbuff_TicketCheck_Double", 12}};
    // The capture copies payType into a variable of its own: a structured binding could not be
    // captured by its bare name before C++20, and the builder runs after the loop has ended.
    for (const auto& [name, payType] : payments)
        content.RegisterTemplate(Plain<OlbrinBuffApplyPopup>(
            name, [payType = payType](OlbrinBuffApplyPopup& p, C root, Ref<OlbrinBuffApplyPopup> self) {
                // Both numbers start out equal and are set per instance, before any button of the
                // popup can be pressed.
                p.PayType = payType;
                p.BuyType = payType;
                p.BeforeTicket = Text(root, "BeforeTicket");
                p.AfterTicket = Text(root, "AfterTicket");
                p.CurrentBonus = Text(root, "CurrentBonus");
                p.AfterBonus = Text(root, "AfterBonus");
                p.CurrentReal = Text(root, "CurrentReal");
                p.AfterReal = Text(root, "AfterReal");
                Bound(root, "Apply", self, [](OlbrinBuffApplyPopup& a) { return a.Apply(); });
                Bound(root, "Cancel", self, [](OlbrinBuffApplyPopup& a) { a.Cancel(); });
            }));
    // There is no component on this notice, so Popup, Plain and Bound do not fit: the overlay and
    // the close listener are made by hand.
    content.RegisterTemplate(plat::Template{std::string(OlbrinBuffApplyPopup::kStoneAlert), [](Ref<GameObject> root) {
                                                Widget<plat::Image>(root, "Overlay")->SetBlocksScreen(true);
                                                Text(root, "Message")->SetText("石が足りません");
                                                auto close = Widget<plat::Button>(root, "Close");
                                                // The listener keeps a reference to the root object
                                                // itself and tests it, as there is no popup
                                                // component to ask for closing.
                                                Ref<GameObject> self = root;
                                                close->Clicked().AddListener([self] {
                                                    if (self) plat::Destroy(self);
                                                });
                                            }});
    // Built as a bare template because Plain would add the screen-blocking overlay.
    content.RegisterTemplate(plat::Template{std::string(HomeManager::kLoginBonus), [](Ref<GameObject> root) {
                                                // No screen blocker: the home start goes on beneath it.
                                                auto bonus = root->AddComponent<LoginBonusOlbrin>();
                                                Text(root, "Message")->SetText("オルブリンの加護");
                                                Bound(root, "Button", bonus,
                                                      [](LoginBonusOlbrin& b) { b.BackToTitle(); });
                                            }});
}

// The second selection road's popups, as resources: an overlay first and the panel that opens second.
void SecondRoad(plat::assets::Content& content) {
    using C = Ref<GameObject>;
    // Filed as a resource under the manager's path, while the template inside has its own shorter
    // name. The class is the one used by the first road's selection, but here the toggles are
    // chosen directly and then confirmed with Ok.
    content.RegisterResource(std::string(HouseManager::kSecondSelect),
                             Plain<OlbrinBuffSelectPopup>("OlbrinBuffSelectPopup", [](OlbrinBuffSelectPopup& p, C root,
                                                                                      Ref<OlbrinBuffSelectPopup> self) {
                                 auto panel = Child(root, "Panel");
                                 // The panel starts at zero scale while the overlay is already in
                                 // place, so the screen is blocked before the panel can be seen.
                                 // Whatever opens the popup has to scale the panel up.
                                 panel->GetTransform()->SetLocalScale({0, 0, 0});
                                 auto group = panel->AddComponent<plat::ToggleGroup>();
                                 // Allows the group to have no toggle on, so a choice can be taken
                                 // back by tapping it again.
                                 group->SetAllowSwitchOff(true);
                                 Ref<plat::Toggle>* toggles[] = {&p.Toggle1, &p.Toggle2, &p.Toggle3, &p.Toggle4};
                                 // All four toggles join one group, which makes them exclude one
                                 // another. The pointers store them in Toggle1 to Toggle4 in the
                                 // order of their names.
                                 for (int no = 1; no <= 4; ++no) {
                                     *toggles[no - 1] = Widget<plat::Toggle>(panel, fmt::format("Toggle{}", no));
                                     (*toggles[no - 1])->SetGroup(group);
                                 }
                                 Bound(panel, "Ok", self, [](OlbrinBuffSelectPopup& s) { return s.Ok(); });
                                 Bound(panel, "Cancel", self, [](OlbrinBuffSelectPopup& s) { s.Cancel(); });
                             }));
    // The component parameter has no name because the builder sets no field on it; the popup gets
    // no references to these widgets from here. The child names and their order are all that
    // identifies them.
    content.RegisterResource(
        std::string(HouseManager::kSecondConfirm),
        Plain<OlbrinBuffConfirmPopup>(
            "OlbrinBuffPopup_Confirm", [](OlbrinBuffConfirmPopup&, C root, Ref<OlbrinBuffConfirmPopup> self) {
                auto panel = Child(root, "Panel");
                Widget<plat::Image>(panel, "Frame");
                Text(panel, "BuffName");
                Text(panel, "Message")->SetText("オルブリンの加護を受けますか？");
                Bound(panel, "Fix", self, [](OlbrinBuffConfirmPopup& c) { return c.FixButton(); });
                Bound(panel, "Cancel", self, [](OlbrinBuffConfirmPopup& c) { c.Cancel(); });
                // The two captions are plain texts, and the pressable part is the separate
                // PremiumButton below.
                Text(panel, "Normal")->SetText("通常");
                Text(panel, "Premium")->SetText("プレミアム");
                Bound(panel, "PremiumButton", self, [](OlbrinBuffConfirmPopup& c) { c.PremiumButton(); });
            }));
    // Another popup without a component, so its overlay and closing are written out here. Close
    // destroys the root and with it both the overlay and the panel.
    content.RegisterResource(std::string(HouseManager::kSecondPremium),
                             plat::Template{"OlbrinBuffPremiumPopup", [](Ref<GameObject> root) {
                                                Widget<plat::Image>(root, "Overlay")->SetBlocksScreen(true);
                                                auto panel = Child(root, "Panel");
                                                panel->GetTransform()->SetLocalScale({0, 0, 0});
                                                Text(panel, "Message")->SetText("プレミアム加護");
                                                Ref<GameObject> self = root;
                                                Widget<plat::Button>(panel, "Close")->Clicked().AddListener([self] {
                                                    if (self) plat::Destroy(self);
                                                });
                                            }});
}

// Declares which sprite names belong to which atlas. A picture newly used from one of these
// atlases needs its name added to the matching list.
void Atlases(plat::assets::Content& content) {
    std::vector<std::string> house = {"MyHouse_Icon_Resident", "MyHouse_Icon_Rent"};
    // Five backgrounds, House_BG_1 to House_BG_5, as many as the building templates that Register
    // creates; a further level needs both.
    for (int n = 1; n <= 5; ++n) house.push_back(fmt::format("House_BG_{}", n));
    // The earlier room widget: each sample room's picture and its two marks.
    for (int n = 1; n <= 3; ++n) house.push_back(fmt::format("HouseToggle_{}", n));
    // emplace_back constructs the std::string from the constant in place, which also works for a
    // string_view, where push_back would need an explicit conversion.
    house.emplace_back(HouseDetail::kNoticeSprite);
    house.emplace_back(HouseDetail::kSelectSprite);
    content.AddAtlasSprites(std::string(HouseManager::kHouseAtlas), house);
    content.AddAtlasSprites(std::string(HouseDetail::kUnitAtlas), {std::string(HouseDetail::kUnitSprite)});
    // The marks for a locked and an empty training slot come from the common atlas and not from
    // the house's own, so they are listed with the attribute icons.
    std::vector<std::string> common = {std::string(HouseTrainingSlot::kLocked), std::string(HouseTrainingSlot::kEmpty)};
    for (int element = 1; element <= 4; ++element) common.emplace_back(ConstData::AttributeIcon(element));
    content.AddAtlasSprites(std::string(ConstData::CommonIconAtlas), common);
}

}  // namespace

// Has to run before the house page or one of its popups is asked for by name. The steps do not
// depend on one another, as they just file builders and names.
void HouseContent::Register() {
    ShellContent::RegisterPage(std::string(UIManager::kHouse), &BuildPage);
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(HouseUnitIcon::Prefab());
    content.RegisterTemplate(HouseDetail::Prefab());
    // Creates House_Lv1 to House_Lv5 from one layout; n is used for the name alone, so the five
    // buildings are otherwise alike.
    for (int n = 1; n <= 5; ++n) content.RegisterTemplate(Building(fmt::format("House_Lv{}", n)));
    ResultTemplates(content);
    BuffTemplates(content);
    SecondRoad(content);
    Atlases(content);
}
