/*
 * Registers the templates and page builders for the favourite-unit popup, the ranking page and the
 * picture book. Register hands Ranking and Library to ShellContent as callbacks, each taking a
 * HomePage to build into. Both first look for what an earlier run left behind, so running them
 * again on the same page adds nothing.
 */
#include "home/HomeBookContent.h"

#include <string>

#include "home/LibraryIcon.h"
#include "home/LibraryManager.h"
#include "home/ProfileFavoriteChangeUnitPopUp.h"
#include "home/RankingIconData.h"
#include "home/RankingManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/nav/PopupManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

// Needs a non-null parent, whose transform the new object is placed under.
plat::Ref<plat::GameObject> Child(const plat::Ref<plat::GameObject>& parent, const std::string& name) {
    return plat::GameObject::Create(name, parent->GetTransform());
}

void Ranking(const HomePage& page) {
    // The manager sits on the Managers object and its widgets on the page, so the check for an
    // earlier build looks at Managers.
    if (page.Managers->GetComponent<RankingManager>()) return;
    auto manager = page.Managers->AddComponent<RankingManager>();
    manager->dropDown = Child(page.Page, "DropDown")->AddComponent<plat::Dropdown>();
    std::vector<std::string> kinds;
    // Kinds count from 1 while the list starts at 0, so the option at index 0 is labelled with
    // kind 1 and the last one with kKinds.
    for (int kind = 1; kind <= RankingManager::kKinds; ++kind) kinds.push_back("ランキング" + std::to_string(kind));
    manager->dropDown->AddOptions(kinds);
    manager->Comment = Child(page.Page, "Comment")->AddComponent<plat::Text>();
    manager->_Content = Child(page.Page, "Content")->GetTransform();
}

// The picture book on the page "Other": hidden until the player opens it, which builds its lists.
void Library(const HomePage& page) {
    // The child object itself marks an earlier build, so its name here must match the one created
    // on the next line.
    if (page.Page->GetTransform()->Find("Library")) return;
    auto library = Child(page.Page, "Library");
    // Switched off before the components are added, so neither is attached to an active object.
    library->SetActive(false);
    auto manager = library->AddComponent<LibraryManager>();
    auto select = library->AddComponent<PictureBookListSelect>();
    // Pointers to members let one loop wire all three lists. For "EnemyList" the new object goes
    // into select's EnemyList, its "Content" and "ActiveImage" children into the manager's
    // EnemyContent and EnemyActiveImage, and a button named "EnemyListButton" calls SelectEnemy.
    struct List {
        const char* name;
        plat::Ref<plat::GameObject> PictureBookListSelect::*list;
        plat::Ref<plat::Transform> LibraryManager::*content;
        plat::Ref<plat::Image> LibraryManager::*image;
        void (PictureBookListSelect::*select)();
    };
    const List lists[] = {
        {"CharacterList", &PictureBookListSelect::CharacterList, &LibraryManager::UnitContent,
         &LibraryManager::UnitActiveImage, &PictureBookListSelect::SelectCharacter},
        {"WeaponList", &PictureBookListSelect::WeaponList, &LibraryManager::WeaponContent,
         &LibraryManager::WeaponActiveImage, &PictureBookListSelect::SelectWeapon},
        {"EnemyList", &PictureBookListSelect::EnemyList, &LibraryManager::EnemyContent,
         &LibraryManager::EnemyActiveImage, &PictureBookListSelect::SelectEnemy},
    };
    for (const auto& list : lists) {
        auto object = Child(library, list.name);
        (*select).*list.list = object;
        (*manager).*list.content = Child(object, "Content")->GetTransform();
        (*manager).*list.image = Child(object, "ActiveImage")->AddComponent<plat::Image>();
        auto button = Child(library, std::string(list.name) + "Button")->AddComponent<plat::Button>();
        const plat::Ref<PictureBookListSelect> self = select;
        // The member pointer is copied out, so the listener does not refer to the local lists
        // array, which is gone when the button is tapped.
        const auto handler = list.select;
        button->Clicked().AddListener([self, handler] {
            if (self) ((*self).*handler)();
        });
    }
    // Comes after the loop, when all three lists are assigned, and makes the characters the
    // starting choice.
    select->SelectCharacter();
}

}  // namespace

void HomeBookContent::Register() {
    plat::PopupManager::RegisterPopup(std::string(HomeManager::kFavoriteUnitPopup),
                                      ProfileFavoriteChangeUnitPopUp::Prefab());
    auto& content = plat::assets::Content::Instance();
    // Each card is registered under its full path, but its template is named by the part after the
    // last slash: "a/b/card" gives "card". Without a slash, rfind returns npos, adding 1 wraps to
    // 0, and the whole path is the name.
    for (auto path : {RankingManager::kRank1, RankingManager::kRank2, RankingManager::kRank3, RankingManager::kRankN})
        content.RegisterResource(std::string(path),
                                 RankingIconData::Prefab(std::string(path.substr(path.rfind('/') + 1))));
    ShellContent::RegisterPage(std::string(UIManager::kRanking), &Ranking);
    content.RegisterTemplate(LibraryUnitIcon::Prefab());
    content.RegisterTemplate(LibraryWeaponIcon::Prefab());
    content.RegisterTemplate(LibraryEnemyIcon::Prefab());
    // The builder creates the book's objects, while its cells come from the three templates
    // registered just above.
    ShellContent::RegisterPage(std::string(UIManager::kOther), &Library);
}
