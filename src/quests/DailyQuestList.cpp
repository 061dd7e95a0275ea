/*
 * Fills the quest list page of one event category and slides the page away again. Init works
 * through banner, plays-left text, old rows, master rows with their player records, and last the
 * row templates. The sorted rows and the records in `list` share one index, which is how a new row
 * object gets its record. Both coroutines keep the home panel up while they run, through a guard
 * in the coroutine frame that outlives each wait.
 */
#include "quests/DailyQuestList.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/MasterError.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TweenExt.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "quests/DailyQuestData1.h"
#include "quests/QuestReward.h"
#include "shell/HomeManager.h"

namespace {

void Panel(bool up) {
    if (auto home = HomeManager::Instance()) home->SetPanel(up);
}

}  // namespace

plat::Task<> DailyQuestList::Init(int categoryID) {
    Panel(true);
    ScopeGuard lower([] { Panel(false); });
    // The page can be destroyed while a load is pending, so this reference is tested after each
    // wait before a member is touched.
    plat::Ref<DailyQuestList> self(this);
    const auto category = ClientDailyCategoryData::Instance()->Find(categoryID);
    if (!category) throw QuestReward::Error(fmt::format("event category {} is not in the category table", categoryID));
    const std::string banner = category->Banner;
    auto sprite = AtlasManager::Get(kBannerAtlas, banner);
    auto loaded = co_await sprite;
    if (!self) co_return;
    if (Banner) Banner->SetSprite(loaded);
    std::shared_ptr<DailyCategoryData> state;
    // Null entries are passed over and the first record with the id wins.
    for (const auto& record : UserManager::DailyCategory)
        if (record && record->CategoryID == categoryID) {
            state = record;
            break;
        }
    if (!state) throw QuestReward::Error(fmt::format("no record of event category {}", categoryID));
    if (RemainCountText) RemainCountText->SetText("残り" + std::to_string(state->RemainCount) + "回");
    list.clear();
    const auto parent = Content ? Content->GetTransform() : GetTransform();
    // Counting down keeps the remaining indices valid even if a child leaves the parent at once.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) plat::Destroy(parent->GetChild(i)->GetGameObject());
    // Copies: a row template loads while the table could be reloaded.
    std::vector<ClientDailyQuestData::Data> rows;
    try {
        for (const auto* row : ClientDailyQuestData::Instance()->FindQuestList(categoryID)) rows.push_back(*row);
    } catch (const MasterLookupError&) {
        throw QuestReward::Error(fmt::format("event category {} has no quests", categoryID));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.QuestID < b.QuestID; });
    // Records are looked up for the whole category before the first template loads, so a missing
    // one throws while the page has no new rows, not halfway through them.
    for (const auto& row : rows) {
        auto record = UserManager::DailyQuestFind(row.QuestID);
        if (!record) throw QuestReward::Error(fmt::format("no record of event quest {}", row.QuestID));
        list.push_back(record);
    }
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        auto load = loader->Load<plat::Template>(rows[k].Prefab);
        auto prefab = co_await load;
        if (!self) co_return;
        auto object = plat::Instantiate(*prefab, parent);
        // The template is given back only after the row has been made from it.
        loader->Release(prefab);
        auto component = object->GetComponent<DailyQuestData1>();
        if (!component) {
            plat::log::Error(
                fmt::format("DailyQuestList: the row template \"{}\" has no DailyQuestData1", rows[k].Prefab));
            // The index still advances, so the rows after this one keep their own records.
            continue;
        }
        // Rows are finished one at a time: the next template starts loading once this row's Init
        // is done.
        auto init = component->Init(list[k]);
        co_await init;
        if (!self) co_return;
    }
}

plat::Task<> DailyQuestList::Back() {
    Panel(true);
    ScopeGuard lower([] { Panel(false); });
    auto move = plat::Tweens::MoveX(GetTransform(), kBackX, kBackSeconds);
    co_await TweenExt::GetAwaiter(move);
}
