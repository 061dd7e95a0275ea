/*
 * Builds the mission screen the first time it is enabled: it ties the tabs to their pages, loads
 * the row template and copies it once per daily mission and achievement in UserManager. The three
 * tab builders read childObj, so Init loads it before calling them. The template is held until
 * OnDestroy releases it.
 */
#include "home/AchievementManager.h"

#include <exception>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "home/AchieveDetail.h"
#include "platform/async/WhenAll.h"
#include "platform/reactive/Reactive.h"

// Runs again on later enables, where built_ makes it do nothing.
void AchievementManager::OnEnable() {
    if (!built_) Init().Forget();
}

void AchievementManager::ToggleInit() {
    const plat::Ref<plat::Toggle> toggles[] = {DailyToggle, AchieveToggle, EventToggle};
    const plat::Ref<plat::GameObject> pages[] = {DailyObj, AchieveObj, EventObj};
    for (int i = 0; i < 3; ++i) {
        // A tab lacking its toggle or page is skipped, and the others still work.
        if (!toggles[i] || !pages[i]) continue;
        plat::ObserveEveryValueChanged(toggles[i], [](plat::Toggle& toggle) { return toggle.IsOn(); })
            .Subscribe([page = pages[i]](bool on) {
                if (page) page->SetActive(on);
            })
            .AddTo(this);
    }
}

void AchievementManager::OnDestroy() {
    // The null test covers a screen destroyed before the template was loaded.
    if (childObj)
        if (auto loader = AssetLoader::Instance()) loader->Release(childObj);
    childObj.reset();
}

plat::Task<> AchievementManager::Init() {
    // A second build would add a second set of rows.
    if (built_) co_return;
    // Set before the first wait, so an enable that comes during the load cannot start a second
    // build.
    built_ = true;
    ToggleInit();
    auto self = plat::Ref<AchievementManager>(this);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    try {
        auto load = loader->Load<plat::Template>(std::string(AchieveDetail::kTemplate));
        childObj = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader logged the address
    }
    // The load may outlast the screen; the builders below use its members.
    if (!self) co_return;
    auto daily = DailyMissionInit();
    auto achievements = AchievementInit();
    auto events = EventMissionInit();
    // Init finishes only when all three tabs have.
    auto all = plat::WhenAll(std::move(daily), std::move(achievements), std::move(events));
    co_await all;
}

plat::Task<> AchievementManager::DailyMissionInit() {
    // The loop places the rows in list order and collects their tasks, which are then awaited
    // together. An empty list leaves nothing to wait for.
    std::vector<plat::Task<>> rows;
    for (const auto& data : UserManager::DailyMission) {
        auto row = plat::Instantiate(*childObj, DailyContent)->GetComponent<AchieveDetail>();
        rows.push_back(row->DailyMissionInit(data));
    }
    auto all = plat::WhenAll(std::move(rows));
    co_await all;
}

plat::Task<> AchievementManager::AchievementInit() {
    std::vector<plat::Task<>> rows;
    for (const auto& data : UserManager::Achievement) {
        auto row = plat::Instantiate(*childObj, AchieveContent)->GetComponent<AchieveDetail>();
        // Achievements use the row's Init, which reads another record type and master table than
        // the daily missions.
        rows.push_back(row->Init(data));
    }
    auto all = plat::WhenAll(std::move(rows));
    co_await all;
}

plat::Task<> AchievementManager::EventMissionInit() {
    co_return;  // the event tab has no rows
}
