/*
 * Builds the passive page and its popups in code and registers them with the art names they use.
 * Register hands BuildPage to the shell and the popup builders to the content store as callbacks,
 * so widgets come into being only when a builder runs. The small helpers create named children,
 * and the builders store them in the fields of the page manager or the popup. Buttons reach their
 * owner through a reference that is tested at the click.
 */
#include "inn/PassiveContent.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "data/master/ConstData.h"
#include "foundation/PopupFrame.h"
#include "inn/PassiveListPopup.h"
#include "inn/PassiveMenuPopup.h"
#include "inn/PassiveNamePopup.h"
#include "inn/PassiveRankUpPopup.h"
#include "inn/PassiveResetCoinPopup.h"
#include "inn/PassiveResetPopup.h"
#include "inn/PassiveResetStonePopup.h"
#include "inn/PassiveTreeCompleteIcon.h"
#include "inn/PassiveTreeIcon.h"
#include "inn/PassiveUIManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Sprite.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using plat::GameObject;
using plat::Ref;

// The new object is parented at creation, so the callers below build their tree from the top down.
Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
    return GameObject::Create(name, parent->GetTransform());
}

// Makes a new child for the component instead of adding it to the parent, which keeps one named
// object per widget.
template <class W>
Ref<W> Widget(const Ref<GameObject>& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<W>();
}

Ref<plat::Text> Text(const Ref<GameObject>& parent, const std::string& name) {
    return Widget<plat::Text>(parent, name);
}

// A button that starts the popup's operation without waiting.
template <class T, class F>
Ref<plat::Button> Bound(const Ref<GameObject>& parent, const std::string& name, Ref<T> owner, F operation) {
    auto button = Widget<plat::Button>(parent, name);
    // The listener keeps a reference to the owner, not a plain pointer, and resolves it at the
    // click; once the owner is gone the click does nothing.
    button->Clicked().AddListener([owner, operation] {
        if (T* alive = owner.Get()) {
            // Operations come in two forms. A void one such as Close is simply called; one that
            // returns a task is started and let go. The choice has to be made at compile time,
            // because a void result has no Forget to call.
            if constexpr (std::is_void_v<decltype(operation(*alive))>)
                operation(*alive);
            else
                operation(*alive).Forget();
        }
    });
    return button;
}

// For parts that must not be seen until the popup's own code shows them, such as the shortage
// notices.
Ref<GameObject> Hidden(const Ref<GameObject>& parent, const std::string& name) {
    auto object = Child(parent, name);
    object->SetActive(false);
    return object;
}

// A popup template: the shared frame, then the builder's widgets under its content.
template <class T, class Fill>
plat::Template Popup(std::string name, Fill fill) {
    // The builder runs long after this function has returned, so fill is captured by value. It
    // receives the popup twice: as a plain reference for setting fields during the build, and as a
    // Ref for the button listeners, which live on afterwards.
    return {std::move(name), [fill](Ref<GameObject> root) {
                auto popup = root->AddComponent<T>();
                auto content = PopupFrame::Build(popup, "");
                fill(*popup, content, popup);
            }};
}

// Puts the manager on the page's Managers object while the visible widgets go under Page. The
// manager owns no layout of its own; it finds the widgets only through the fields filled here.
void BuildPage(const HomePage& page) {
    auto manager = page.Managers->AddComponent<PassiveUIManager>();
    auto& ui = *manager;
    ui.Rank = Text(page.Page, "Rank");
    ui.Point = Text(page.Page, "Point");
    // These tables let one loop fill the manager's numbered fields: category 1 goes to index 0.
    // They hold four entries, so kPages can't be raised above 4 without adding fields and entries
    // here.
    Ref<GameObject>* contents[] = {&ui.Content1, &ui.Content2, &ui.Content3, &ui.Content4};
    std::vector<Ref<PassiveTree>>* categories[] = {&ui.Category1, &ui.Category2, &ui.Category3, &ui.Category4};
    Ref<PassiveTreeCompleteIcon>* marks[] = {&ui.Complete1, &ui.Complete2, &ui.Complete3, &ui.Complete4};
    for (int category = 1; category <= PassiveUIManager::kPages; ++category) {
        auto content = Child(page.Page, fmt::format("Content{}", category));
        *contents[category - 1] = content;
        for (int id = 1; id <= PassiveUIManager::kNodes; ++id) {
            auto node = Child(content, fmt::format("Node{}", id));
            auto tree = node->AddComponent<PassiveTree>();
            // Category 2, node 3 gives 2030. The ids stay distinct as long as a category has fewer
            // than 100 nodes, since id * 10 then remains below the next thousand.
            tree->PassiveID = category * 1000 + id * 10;
            for (int level = 1; level <= 4; ++level) {
                auto levelObject = Child(node, fmt::format("Level{}", level));
                auto icon = levelObject->AddComponent<PassiveTreeIcon>();
                icon->icon = levelObject->AddComponent<plat::Image>();
                icon->button = levelObject->AddComponent<plat::Button>();
                // Pushed in rising order, so TreeIcons[0] is level 1 and TreeIcons[3] is level 4.
                tree->TreeIcons.push_back(icon);
            }
            categories[category - 1]->push_back(tree);
        }
        auto markObject = Child(content, "Complete");
        auto mark = markObject->AddComponent<PassiveTreeCompleteIcon>();
        mark->icon = markObject->AddComponent<plat::Image>();
        mark->button = markObject->AddComponent<plat::Button>();
        // The completion mark takes its id from the list popup's table instead of the node
        // formula. The table is indexed from 0, while PassiveCategory keeps the number counted
        // from 1.
        mark->PassiveID = PassiveListPopup::kCompletePassives[category - 1];
        mark->PassiveCategory = category;
        *marks[category - 1] = mark;
    }
    // Left and Right are handed to the manager without a listener; Menu is the one button of this
    // page that is bound here.
    ui.Left = Widget<plat::Button>(page.Page, "Left");
    ui.Right = Widget<plat::Button>(page.Page, "Right");
    ui.Badge = Widget<plat::Image>(page.Page, "Badge");
    // Off from the start, so no badge shows before the manager has decided on one.
    ui.Badge->SetEnabled(false);
    Bound(page.Page, "Menu", manager, [](PassiveUIManager& m) { return m.MenuPopup(); });
}

// Registers the popups and the list row under names taken from constants of the passive classes,
// so a name changed there carries over here. Within this function Content is short for a game
// object reference, the parent that the builders receive, and not the content store passed in.
// Buttons that the popup has to reach later are kept in its fields; the Close buttons are bound
// and not kept.
void RegisterTemplates(plat::assets::Content& content) {
    using Content = Ref<GameObject>;
    content.RegisterTemplate(Popup<PassiveMenuPopup>(
        std::string(PassiveUIManager::kMenuPopUp), [](PassiveMenuPopup& p, Content c, Ref<PassiveMenuPopup> self) {
            p.RankUp = Bound(c, "RankUp", self, [](PassiveMenuPopup& m) { return m.RankUpPopUp(); });
            p.Reset = Bound(c, "Reset", self, [](PassiveMenuPopup& m) { return m.ResetPopUp(); });
            p.List = Bound(c, "List", self, [](PassiveMenuPopup& m) { return m.ListPopUp(); });
            Bound(c, "Close", self, [](PassiveMenuPopup& m) { m.Close(); });
            p.Badge = Widget<plat::Image>(c, "Badge");
            p.Badge->SetEnabled(false);
        }));
    content.RegisterTemplate(Popup<PassiveRankUpPopup>(
        std::string(PassiveMenuPopup::kRankUpPopUp),
        [](PassiveRankUpPopup& p, Content c, Ref<PassiveRankUpPopup> self) {
            p.CurrentRank = Text(c, "CurrentRank");
            p.NextRank = Text(c, "NextRank");
            p.CurrentPoint = Text(c, "CurrentPoint");
            p.NextPoint = Text(c, "NextPoint");
            p.CurrentMoney = Text(c, "CurrentMoney");
            p.AfterMoney = Text(c, "AfterMoney");
            p.NeedMoney = Text(c, "NeedMoney");
            // Created inactive, so the popup opens without the notice unless its own code turns it
            // on.
            p.Shortage = Hidden(c, "Shortage");
            p.RankUpButton = Bound(c, "RankUpButton", self, [](PassiveRankUpPopup& r) { return r.RankUp(); });
            Bound(c, "Close", self, [](PassiveRankUpPopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(Popup<PassiveRankUpCompletePopup>(
        std::string(PassiveRankUpPopup::kCompletePopUp),
        [](PassiveRankUpCompletePopup& p, Content c, Ref<PassiveRankUpCompletePopup> self) {
            p.PrevRank = Text(c, "PrevRank");
            p.NewRank = Text(c, "NewRank");
            p.PrevPoint = Text(c, "PrevPoint");
            p.NewPoint = Text(c, "NewPoint");
            Bound(c, "Close", self, [](PassiveRankUpCompletePopup& r) { r.Close(); });
        }));
    // The node popup wires its own buttons.
    content.RegisterTemplate(Popup<PassiveNamePopup>(std::string(PassiveTreeIcon::kNamePopUp),
                                                     [](PassiveNamePopup& p, Content c, Ref<PassiveNamePopup>) {
                                                         p.Title = Text(c, "Title");
                                                         p.Desc = Text(c, "Desc");
                                                         p.Condition = Text(c, "Condition");
                                                         p.Point = Text(c, "Point");
                                                         // Plain buttons on purpose of the popup's own
                                                         // wiring: a listener bound here as well would make
                                                         // one tap run two operations.
                                                         p.Cancel = Widget<plat::Button>(c, "Cancel");
                                                         p.Open = Widget<plat::Button>(c, "Open");
                                                     }));
    content.RegisterTemplate(Popup<PassiveResetPopup>(
        std::string(PassiveMenuPopup::kResetPopUp), [](PassiveResetPopup& p, Content c, Ref<PassiveResetPopup> self) {
            p.CurrentPoint = Text(c, "CurrentPoint");
            p.RemainPoint = Text(c, "RemainPoint");
            p.NeedCash = Text(c, "NeedCash");
            // This label and the coin one are fixed texts, written once at build time; the figures
            // next to them are left for the popup to fill.
            p.NeedCash->SetText("消費する石");
            p.NeedCoin = Text(c, "NeedCoin");
            p.NeedCoin->SetText("消費するコイン");
            p.CurrentCash = Text(c, "CurrentCash");
            p.CurrentCoin = Text(c, "CurrentCoin");
            // The reset popup offers two ways to pay, and these two operations belong to the popup
            // itself. The coin and stone confirmations are separate templates, registered below
            // with their own accept buttons.
            Bound(c, "CoinReset", self, [](PassiveResetPopup& r) { return r.CoinReset(); });
            Bound(c, "CashReset", self, [](PassiveResetPopup& r) { return r.CashReset(); });
            Bound(c, "Close", self, [](PassiveResetPopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(Popup<PassiveResetCoinPopup>(
        std::string(PassiveResetPopup::kCoinPopUp),
        [](PassiveResetCoinPopup& p, Content c, Ref<PassiveResetCoinPopup> self) {
            p.Shortage = Hidden(c, "Shortage");
            p.CurrentCoin = Text(c, "CurrentCoin");
            p.AfterCoin = Text(c, "AfterCoin");
            // The accept operation is called CashReset on the coin popup too; it is that class's
            // own method and not the one of the stone popup.
            p.Accept = Bound(c, "Accept", self, [](PassiveResetCoinPopup& r) { return r.CashReset(); });
            Bound(c, "Close", self, [](PassiveResetCoinPopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(Popup<PassiveResetStonePopup>(
        std::string(PassiveResetPopup::kStonePopUp),
        [](PassiveResetStonePopup& p, Content c, Ref<PassiveResetStonePopup> self) {
            p.Shortage = Hidden(c, "Shortage");
            p.RealCashCurrent = Text(c, "RealCashCurrent");
            p.RealCashAfter = Text(c, "RealCashAfter");
            p.BonusCashCurrent = Text(c, "BonusCashCurrent");
            p.BonusCashAfter = Text(c, "BonusCashAfter");
            p.Accept = Bound(c, "Accept", self, [](PassiveResetStonePopup& r) { return r.CashReset(); });
            Bound(c, "Close", self, [](PassiveResetStonePopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(Popup<PassiveResetCompletePopup>(
        std::string(PassiveResetPopup::kCompletePopUp),
        [](PassiveResetCompletePopup& p, Content c, Ref<PassiveResetCompletePopup> self) {
            p.BeforeText = Text(c, "BeforeText");
            p.AfterText = Text(c, "AfterText");
            Bound(c, "Close", self, [](PassiveResetCompletePopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(Popup<PassiveListPopup>(
        std::string(PassiveMenuPopup::kListPopUp), [](PassiveListPopup& p, Content c, Ref<PassiveListPopup> self) {
            // An empty container. The rows are a template of their own, registered at the end of
            // this function, so the list can hold as many as it needs.
            p.Content = Child(c, "Content");
            Bound(c, "Close", self, [](PassiveListPopup& r) { r.Close(); });
        }));
    content.RegisterTemplate(
        Popup<PassiveCompletePopup>(std::string(PassiveTreeCompleteIcon::kCompletePopUp),
                                    [](PassiveCompletePopup& p, Content c, Ref<PassiveCompletePopup> self) {
                                        p.Title = Text(c, "Title");
                                        p.Desc = Text(c, "Desc");
                                        Bound(c, "Close", self, [](PassiveCompletePopup& r) { r.Close(); });
                                    }));
    // Registered as a bare template and not through Popup, because a row stands inside the list
    // and needs no frame or close button.
    content.RegisterTemplate(plat::Template{std::string(PassiveListPopup::kRow), [](Ref<GameObject> root) {
                                                auto row = root->AddComponent<PassiveListDetail>();
                                                row->icon = Widget<plat::Image>(root, "icon");
                                                // A default picture, so the row has something to
                                                // show before its own icon is set.
                                                row->icon->SetSprite(
                                                    plat::Sprite::Create("Passive_List_Default", 64, 64));
                                                row->title = Text(root, "title");
                                                row->detail = Text(root, "detail");
                                            }});
}

// Lists the sprite names the tree's atlas has to offer: for each of four levels one per node and
// three locked forms, then an on and an off form per category. That makes 4 * (kNodes + 3) + 2 *
// kPages names, so the list grows with the page constants.
std::vector<std::string> AtlasSprites() {
    std::vector<std::string> names;
    for (int level = 1; level <= 4; ++level) {
        // The level's text comes from PassiveTreeIcon, the class that stands for a level on the
        // page, so both sides spell the names alike.
        const auto text = PassiveTreeIcon::LevelText(level);
        for (int id = 1; id <= PassiveUIManager::kNodes; ++id)
            names.push_back(fmt::format("PassiveTree_Button_{0}{1}", text, id));
        for (const char* locked : {"_Off1", "_Off2", "_Off"}) names.push_back("PassiveTree_Button_" + text + locked);
    }
    // Category 2 adds PassiveTree_Button_Complete2_On and PassiveTree_Button_Complete2_Off.
    for (int category = 1; category <= PassiveUIManager::kPages; ++category)
        for (const char* state : {"On", "Off"})
            names.push_back(fmt::format("PassiveTree_Button_Complete{0}_{1}", category, state));
    return names;
}

}  // namespace

// Has to run before the passive page or one of its popups is asked for, since their builders and
// art are known to the stores only from here on.
void PassiveContent::Register() {
    ShellContent::RegisterPage(std::string(UIManager::kPassive), &BuildPage);
    auto& content = plat::assets::Content::Instance();
    RegisterTemplates(content);
    content.RegisterAtlas(std::string(ConstData::PassiveIconAtlas), AtlasSprites());
    for (int category = 1; category <= PassiveUIManager::kPages; ++category)
        for (int id = 1; id <= PassiveUIManager::kNodes; ++id) {
            // Category 2, node 3 becomes Passive_23. The resource is stored under the icon path
            // plus that name, while the sprite itself carries the name alone, so a lookup has to
            // include the path.
            const auto name = fmt::format("Passive_{}{}", category, id);
            content.RegisterResource(std::string(PassiveListDetail::kIconPath) + name,
                                     plat::Sprite::Create(name, 64, 64));
        }
}
