/*
 * Carries out steps shared by the page changes and the home start: switching music, refreshing the
 * daily quests and placing templates. The sound steps do nothing when there is no sound manager,
 * so callers need no test of their own. The refresh leaves its result in UserManager, while
 * placing a template returns the new object.
 */
#include "shell/HomeSteps.h"

#include <fmt/format.h>

#include <utility>

#include "data/player/UserManager.h"
#include "foundation/SoundManager.h"
#include "net/OrFailed.h"
#include "net/QuestService.h"
#include "platform/assets/Resources.h"
#include "platform/core/Template.h"

namespace {

constexpr int kPageChangeSE = 7;
constexpr int kHomeTrack = 0;
constexpr int kMenuTrack = 1;

void Music(int play) {
    auto sound = SoundManager::Instance();
    if (!sound) return;
    // The wanted track is started before the others are stopped: Music(1) plays 1, then stops 0, 2
    // and 3.
    sound->PlayBGM(play);
    for (int track : {0, 1, 2, 3})
        if (track != play) sound->StopBGM(track);
}

}  // namespace

void HomeSteps::HomeMusic() {
    Music(kHomeTrack);
}

void HomeSteps::MenuMusic() {
    Music(kMenuTrack);
}

void HomeSteps::PageSound() {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(kPageChangeSE);
}

void HomeSteps::StopMusic(int track) {
    if (auto sound = SoundManager::Instance()) sound->StopBGM(track);
}

void HomeSteps::PlayMusic(int track) {
    if (auto sound = SoundManager::Instance()) sound->PlayBGM(track);
}

plat::Task<bool> HomeSteps::DailyQuestRefresh() {
    auto call = Service::OrFailed(Service::DailyQuestGet());
    const auto res = co_await call;
    if (!res) co_return false;
    // No await lies between these writes, so a coroutine on the same thread cannot see one list
    // new and the other old.
    UserManager::DailyCategory.clear();
    UserManager::DailyQuest.clear();
    UserManager::DailyCategory = res->DailyCategoryList;
    UserManager::DailyQuest = res->DailyQuestList;
    co_return true;
}

plat::Ref<plat::GameObject> HomeSteps::PlaceUnderVelmoraPage(std::string_view path) {
    const auto prefab = plat::assets::Resources::Load<plat::Template>(path);
    if (!prefab) {
        plat::log::Error(fmt::format("The template \"{}\" is not packaged", path));
        return {};
    }
    const auto parent = plat::GameObject::Find("VelmoraPage");
    // Without the page the instance is still created, with an empty parent.
    return plat::Instantiate(*prefab, parent ? parent->GetTransform() : plat::Ref<plat::Transform>());
}
