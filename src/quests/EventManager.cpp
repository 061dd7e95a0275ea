/*
 * Fills the event page with a button for each category that is running now, and passes requests
 * for a quest list on to the linked list page. Init clears the old buttons, filters the category
 * table by date, sorts what is left and then loads and sets up one button after another. The shell
 * reaches the manager through the IEventManager registration, which lasts from Awake to OnDestroy.
 */
#include "quests/EventManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/master/ClientDailyCategoryData.h"
#include "foundation/AssetLoader.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/DateTime.h"
#include "platform/log/Log.h"
#include "quests/DailyQuestList.h"
#include "quests/DailyQuestTop.h"
#include "shell/Neighbour.h"

namespace {

using Row = ClientDailyCategoryData::Data;

// A bound in any form the general date-time reader takes; none when it cannot read it (logged, naming the row).
std::optional<plat::DateTime> Bound(const Row& row, const std::string& text, const char* field) {
    plat::DateTime value;
    if (plat::DateTime::TryParse(text, value)) return value;
    plat::log::Error(fmt::format("EventManager: category {} (\"{}\") has an unreadable {} \"{}\"; it is not shown",
                                 row.CategoryID, row.Name, field, text));
    return std::nullopt;
}

// The device's own clock decides, read anew for each bound: changing the phone's date changes the page.
bool InWindow(const Row& row) {
    // Both bounds are inclusive: a category starting at 10:00:00 shows at exactly that moment. The
    // end is read only once the start has passed, so an unreadable end of a future category is not
    // logged yet.
    const auto start = Bound(row, row.StartDate, "StartDate");
    if (!start || !(*start <= plat::DateTime::Now())) return false;
    const auto end = Bound(row, row.EndDate, "EndDate");
    return end && plat::DateTime::Now() <= *end;
}

}  // namespace

void EventManager::Awake() {
    SingletonManager::Awake();
    Neighbour<IEventManager>::Register(plat::Ref<EventManager>(this));
}

void EventManager::OnDestroy() {
    Neighbour<IEventManager>::Unregister(this);
}

plat::Task<> EventManager::Init() {
    plat::Ref<EventManager> self(this);
    const auto parent = Content ? Content->GetTransform() : GetTransform();
    for (int i = parent->ChildCount() - 1; i >= 0; --i) plat::Destroy(parent->GetChild(i)->GetGameObject());
    // Holds copies, because the loop below waits on loads and must not depend on the table staying
    // as it is.
    std::vector<Row> open;
    for (const auto& row : ClientDailyCategoryData::Instance()->list)
        if (InWindow(row)) open.push_back(row);
    // Equal order numbers keep their table order: 2, 1, 1 becomes the two 1s as listed, then the
    // 2.
    std::stable_sort(open.begin(), open.end(), [](const Row& a, const Row& b) { return a.OrderNo < b.OrderNo; });
    auto loader = AssetLoader::Instance();
    // The old buttons are already gone here, so without a loader the page stays empty.
    if (!loader) co_return;
    for (const auto& row : open) {
        auto load = loader->Load<plat::Template>(row.MenuPrefab);
        auto prefab = co_await load;
        if (!self) co_return;
        auto button = plat::Instantiate(*prefab, parent);
        loader->Release(prefab);
        auto top = button->GetComponent<DailyQuestTop>();
        if (!top) {
            plat::log::Error(
                fmt::format("EventManager: the button template \"{}\" has no DailyQuestTop", row.MenuPrefab));
            continue;
        }
        // An error from a button's Init, such as a missing player record, also ends this loop; the
        // buttons made before it remain.
        auto init = top->Init(row.CategoryID);
        co_await init;
        if (!self) co_return;
    }
}

plat::Task<> EventManager::QuestListInit(int categoryID) {
    // The page builders set this link, so it is empty until both pages have been built.
    if (!QuestList) {
        plat::log::Error("EventManager: the event page has no quest list");
        co_return;
    }
    auto init = QuestList->Init(categoryID);
    co_await init;
}
