#include "home/HomeBookContent.h"

#include <string>

#include "home/ProfileFavoriteChangeUnitPopUp.h"
#include "home/RankingIconData.h"
#include "home/RankingManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/nav/PopupManager.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

plat::Ref<plat::GameObject> Child(const plat::Ref<plat::GameObject>& parent, const char* name) {
    return plat::GameObject::Create(name, parent->GetTransform());
}

void Ranking(const HomePage& page) {
    if (page.Managers->GetComponent<RankingManager>()) return;
    auto manager = page.Managers->AddComponent<RankingManager>();
    manager->dropDown = Child(page.Page, "DropDown")->AddComponent<plat::Dropdown>();
    std::vector<std::string> kinds;
    for (int kind = 1; kind <= RankingManager::kKinds; ++kind) kinds.push_back("ランキング" + std::to_string(kind));
    manager->dropDown->AddOptions(kinds);
    manager->Comment = Child(page.Page, "Comment")->AddComponent<plat::Text>();
    manager->_Content = Child(page.Page, "Content")->GetTransform();
}

}  // namespace

void HomeBookContent::Register() {
    plat::PopupManager::RegisterPopup(std::string(HomeManager::kFavoriteUnitPopup),
                                      ProfileFavoriteChangeUnitPopUp::Prefab());
    auto& content = plat::assets::Content::Instance();
    for (auto path : {RankingManager::kRank1, RankingManager::kRank2, RankingManager::kRank3, RankingManager::kRankN})
        content.RegisterResource(std::string(path),
                                 RankingIconData::Prefab(std::string(path.substr(path.rfind('/') + 1))));
    ShellContent::RegisterPage(std::string(UIManager::kRanking), &Ranking);
}
