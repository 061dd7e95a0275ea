/*
 * Builds and refreshes the rows of the gacha page. Init clears the old rows, makes sure the row
 * template is loaded, shows the ticket and stone counts, stores the server's free-draw counters in
 * UserManager and then creates the rows, awaiting each row's own Init before the next. Refresh
 * keeps the rows and pairs them with the gachas by position. Both are coroutines that can outlive
 * the page, so they hold a Ref to it and stop when it has gone.
 */
#include "gacha/GachaManager.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <string>

#include "data/master/ClientGachaSettingData.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "gacha/GachaViewData.h"
#include "net/GachaService.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "shell/Neighbour.h"

namespace {

// The gachas of the page in page order: the open ones without the tutorial's.
std::vector<const ClientGachaSettingData::Data*> Shown() {
    std::vector<const ClientGachaSettingData::Data*> shown;
    const auto table = ClientGachaSettingData::Instance();
    if (!table) return shown;
    for (const auto* row : table->FindList())
        if (row && row->GachaID != GachaManager::kHiddenGachaID) shown.push_back(row);
    return shown;
}

}  // namespace

void GachaManager::Start() {
    Neighbour<IGachaManager>::Register(plat::Ref<GachaManager>(this));
}

void GachaManager::OnDestroy() {
    Neighbour<IGachaManager>::Unregister(this);
}

void GachaManager::Counters() {
    if (TicketCount) TicketCount->SetText(std::to_string(UserManager::ItemCheck(ConstData::GachaTicketID)));
    if (StoneCount) StoneCount->SetText(std::to_string(UserManager::RealCash + UserManager::BonusCash));
}

plat::Task<> GachaManager::Init() {
    const plat::Ref<GachaManager> self(this);
    // Runs from the last child down, so the indexes still to visit stay valid even if a child
    // leaves the list at once.
    if (Content)
        for (int i = Content->ChildCount() - 1; i >= 0; --i) plat::Destroy(Content->GetChild(i)->GetGameObject());
    Contents.clear();
    if (!CategoryPrefab) {
        auto loader = AssetLoader::Instance();
        if (!loader) co_return;
        auto load = loader->Load<plat::Template>(std::string(kCategory));
        auto prefab = co_await load;
        // The result waits in a local until this check, because assigning the member of a
        // destroyed page would write to freed memory.
        if (!self) co_return;
        CategoryPrefab = std::move(prefab);
    }
    Counters();
    // Stays empty when the call throws, which keeps a failure distinct from an answer without
    // records.
    std::optional<RecordList<GachaFreeData>> free;
    try {
        auto check = Service::GachaCheck();
        free = co_await check;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("GachaManager: GachaCheck failed: {}", e.what()));
    }
    if (!self) co_return;
    // Without the counters the rows still show, none of them free.
    if (!free) plat::log::Error("GachaManager: no free-draw counters, the rows show no free draws");
    // Set before the rows are built; on failure an empty list replaces the counters of an earlier
    // visit.
    UserManager::GachaFreeList = free ? std::move(*free) : RecordList<GachaFreeData>{};
    for (const auto* row : Shown()) {
        auto object = plat::Instantiate(*CategoryPrefab, Content);
        auto view = object->GetComponent<GachaViewData>();
        if (!view) continue;
        Contents.push_back(view);
        auto init = view->Init(*row);
        co_await init;
        if (!self) co_return;
    }
}

plat::Task<> GachaManager::Refresh() {
    const plat::Ref<GachaManager> self(this);
    Counters();
    // Only rows that exist: row k takes the k-th gacha, up to the shorter of the two lists.
    const auto shown = Shown();
    if (shown.size() != Contents.size())
        plat::log::Info(fmt::format("GachaManager.Refresh: {} rows for {} gachas", Contents.size(), shown.size()));
    // With 3 rows and 4 gachas, rows 0 to 2 are refreshed and the fourth gacha gets a row at the
    // next Init.
    for (std::size_t k = 0; k < shown.size() && k < Contents.size(); ++k) {
        if (!Contents[k]) continue;
        auto init = Contents[k]->Init(*shown[k]);
        co_await init;
        if (!self) co_return;
    }
}
