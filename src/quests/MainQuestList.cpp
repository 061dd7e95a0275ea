/*
 * Builds the stage rows of one area, sets the area's background and then switches to the area
 * page. Rows are created one by one as their templates load, while their Init tasks are collected
 * and awaited together afterwards. The home panel covers the whole rebuild and also the slide
 * back. Leaving early, for want of a loader or because the list was destroyed during a load, skips
 * the page switch.
 */
#include "quests/MainQuestList.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientMainWorldData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TweenExt.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Sprite.h"
#include "shell/HomeManager.h"
#include "shell/UIManager.h"

namespace {

// Does nothing when there is no home manager, so the coroutines here also run without one.
void Panel(bool up) {
    if (auto home = HomeManager::Instance()) home->SetPanel(up);
}

}  // namespace

plat::Task<> MainQuestList::Init(int worldID, int areaID) {
    Panel(true);
    ScopeGuard lower([] { Panel(false); });
    plat::Ref<MainQuestList> self(this);
    if (Content) {
        auto content = Content->GetTransform();
        for (int i = content->ChildCount() - 1; i >= 0; --i) plat::Destroy(content->GetChild(i)->GetGameObject());
    }
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    // A copy: a row template loads while the table could be reloaded.
    const auto rows = ClientMainQuestData::Instance()->FindAreaList(areaID);
    list.clear();
    std::vector<plat::Task<>> inits;
    // Walks the table backwards: stages 1, 2, 3 appear as 3, 2, 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const ClientMainQuestData::Data row = **it;
        // Tested before the load, so no template is fetched for a stage the player has no record
        // of.
        if (!UserManager::MainQuestFind(row.StageID)) continue;
        auto load = loader->Load<plat::Template>(row.Prefab);
        auto prefab = co_await load;
        if (!self) co_return;
        auto rowObject = plat::Instantiate(*prefab, Content ? Content->GetTransform() : GetTransform());
        loader->Release(prefab);
        auto component = rowObject->GetComponent<QuestData1>();
        if (!component) {
            plat::log::Error(fmt::format("MainQuestList: the row template \"{}\" has no QuestData1", row.Prefab));
            continue;
        }
        list.push_back(component);
        inits.push_back(component->Init(row));
    }
    for (auto& init : inits) co_await init;
    auto world = ClientMainWorldData::Instance()->Find(worldID, areaID);
    // Three cases: a named background is loaded, an empty name leaves the current picture, and a
    // missing row is logged. The page opens in each of them.
    if (world && !world->BackGround.empty()) {
        auto load = loader->Load<plat::Sprite>(world->BackGround);
        auto sprite = co_await load;
        if (!self) co_return;
        if (BackGround) BackGround->SetSprite(sprite);
    } else if (!world) {
        plat::log::Error(fmt::format("MainQuestList: no world row for world {} area {}", worldID, areaID));
    }
    // Comes last so that the page is shown with its rows in place. The switch is not awaited, so
    // the panel may come down before it has finished.
    if (auto ui = UIManager::Instance()) ui->MainMenu_Area().Forget();
}

plat::Task<> MainQuestList::Back() {
    Panel(true);
    ScopeGuard lower([] { Panel(false); });
    auto move = plat::Tweens::MoveX(GetTransform(), kBackX, kBackSeconds);
    // Waiting for the slide keeps the panel up until the page has reached its end position.
    co_await TweenExt::GetAwaiter(move);
}
