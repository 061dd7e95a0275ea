/*
 * Builds the event screens in code and registers them by name. Register hands page builders to the
 * shell and templates to the content registry; the managers later load those templates by the
 * names in the master tables. A page builder first looks for what an earlier run left behind and
 * returns if it finds it. The event page and the quest list page can be built in either order, and
 * whichever comes second makes the link in EventManager::QuestList.
 */
#include "quests/EventContent.h"

#include <string>

#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "quests/DailyQuestData1.h"
#include "quests/DailyQuestList.h"
#include "quests/DailyQuestTop.h"
#include "quests/EventManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

using plat::GameObject;
using plat::Ref;

// The parent is used unchecked, so it must be a live object.
Ref<GameObject> Child(const Ref<GameObject>& parent, std::string name) {
    return GameObject::Create(std::move(name), parent->GetTransform());
}

template <class T>
Ref<T> Widget(const Ref<GameObject>& parent, std::string name) {
    return Child(parent, std::move(name))->AddComponent<T>();
}

// For parts that start switched off; DailyQuestTop::Init, for one, turns on the covers that apply
// and never turns them off.
Ref<GameObject> Hidden(const Ref<GameObject>& parent, std::string name) {
    auto object = Child(parent, std::move(name));
    object->SetActive(false);
    return object;
}

void EventPage(const HomePage& page) {
    // The manager sits on the shared managers object and doubles as the mark that this page is
    // built, which prevents a second "Categories" tree.
    if (page.Managers->GetComponent<EventManager>()) return;
    auto manager = page.Managers->AddComponent<EventManager>();
    // EventManager::Init destroys the children of this object on each rebuild, so nothing
    // permanent may be placed under it.
    manager->Content = Child(Child(page.Page, "Categories"), "Content");
    // The quest list page may have been built first.
    if (auto pages = page.Page->GetTransform()->Parent()) {
        // If the list page exists but is not built yet, this yields an empty reference, and
        // QuestListPage fills it in later.
        if (auto list = pages->Find(std::string(UIManager::kEventQuestList)))
            manager->QuestList = list->GetGameObject()->GetComponent<DailyQuestList>();
    }
}

void QuestListPage(const HomePage& page) {
    // Here the list component on the page itself is the mark of an earlier build.
    if (page.Page->GetComponent<DailyQuestList>()) return;
    auto list = page.Page->AddComponent<DailyQuestList>();
    list->BackGround = Widget<plat::Image>(page.Page, "BackGround");
    list->Banner = Widget<plat::Image>(page.Page, "Banner");
    list->RemainCountText = Widget<plat::Text>(page.Page, "RemainCountText");
    auto viewport = Child(Child(page.Page, "QuestList"), "Viewport");
    // The mask on the viewport clips the rows, which are placed under its child "Content".
    viewport->AddComponent<plat::Mask>();
    list->Content = Child(viewport, "Content");
    list->BackButton = Widget<plat::Button>(page.Page, "BackButton");
    // The listener keeps a checked reference, so a tap after the list is gone does nothing.
    Ref<DailyQuestList> self = list;
    list->BackButton->Clicked().AddListener([self] {
        if (self) self->Back().Forget();
    });
    // The other half of the link: needed when the event page was built first and found no list
    // component. If there is no manager yet, EventPage looks for this list itself.
    if (auto manager = page.Managers->GetComponent<EventManager>()) manager->QuestList = list;
}

// The quest page's way to the event page.
void EventButton(const HomePage& page) {
    // No component is added to this page, so the button's own name serves as the mark.
    if (page.Page->GetTransform()->Find("EventButton")) return;
    Widget<plat::Button>(page.Page, "EventButton")->Clicked().AddListener([] {
        if (auto ui = UIManager::Instance()) ui->EventList().Forget();
    });
}

// Pairs a name with a function that builds onto the root it is given. The function captures
// nothing, so buttons made from one template share no objects.
plat::Template Menu(std::string name) {
    return {std::move(name), [](Ref<GameObject> root) {
                auto top = root->AddComponent<DailyQuestTop>();
                top->btn = root->AddComponent<plat::Button>();
                top->LockObj = Hidden(root, "Lock");
                top->KeyObj = Hidden(root, "Key");
                top->FinishObj = Hidden(root, "Finish");
                // The text has to sit under the finish cover, because RefreshFinishText searches
                // only there.
                Widget<plat::Text>(top->FinishObj, "FinishText")->SetText("終了");
                top->PlayRemainText = Widget<plat::Text>(root, "PlayRemainText");
                // Stands until DailyQuestTop::Init writes a number of plays over it.
                top->PlayRemainText->SetText("何度でも");
                top->OpenStageText = Widget<plat::Text>(root, "OpenStageText");
            }};
}

plat::Template Row(std::string name) {
    return {std::move(name), [](Ref<GameObject> root) {
                auto row = root->AddComponent<DailyQuestData1>();
                row->QuestButton = root->AddComponent<plat::Button>();
                row->New = Hidden(root, "New");
                row->Boss = Hidden(root, "Boss");
                row->Clear = Hidden(root, "Clear");
                row->Lock = Hidden(root, "Lock");
                row->Number = Widget<plat::Text>(root, "Number");
                row->Name = Widget<plat::Text>(root, "Name");
                row->Level = Widget<plat::Text>(root, "Level");
                // Both stage texts are children of the lock, so they appear and vanish with it.
                row->LockStage1 = Widget<plat::Text>(row->Lock, "LockStage1");
                row->LockStage2 = Widget<plat::Text>(row->Lock, "LockStage2");
            }};
}

}  // namespace

void EventContent::Register() {
    auto& content = plat::assets::Content::Instance();
    ShellContent::RegisterPage(std::string(UIManager::kEventList), &EventPage);
    ShellContent::RegisterPage(std::string(UIManager::kEventQuestList), &QuestListPage);
    ShellContent::RegisterPage(std::string(UIManager::kQuestList), &EventButton);
    content.RegisterTemplate(Menu(std::string(kMenuTemplate)));
    content.RegisterTemplate(Row(std::string(kRowTemplate)));
    // The shipped categories name their own button and row templates and banners.
    for (const char* code : {"Aw", "Co", "Ev"}) {
        // "Aw" gives "DailyCategory_Aw" and "DailyQuestCell_Aw". The names must match the
        // MenuPrefab and Prefab columns, since EventManager and DailyQuestList load by those.
        content.RegisterTemplate(Menu(std::string("DailyCategory_") + code));
        content.RegisterTemplate(Row(std::string("DailyQuestCell_") + code));
    }
    // DailyQuestList::Init asks this atlas for the category's Banner, so a new banner name in the
    // table needs an entry here.
    content.AddAtlasSprites(DailyQuestList::kBannerAtlas,
                            {"EventBanner_1", "EventBanner_2", "EventBanner_3", "Event_Aw", "Event_Co", "Event_Ev"});
}
