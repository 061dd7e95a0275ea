/*
 * Carries a rank and experience from a server answer into the player state and the home header.
 * Apply opens the rank-up popup while the player still holds the old rank, then writes the rank,
 * then the experience, and ends in HeaderExp. HeaderExp takes no values: it reads both back from
 * the player, so it has to run after the writes.
 */
#include "shell/PlayerRankStep.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

#include "data/master/ClientPlayerExpData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"
#include "shell/PlayerRankUp.h"

namespace {

// An absent table counts as no row. Apply asks this for both ranks before it opens the popup,
// whose Init uses the table unchecked.
bool HasRow(int level) {
    const auto table = ClientPlayerExpData::Instance();
    return table && table->FindLevelToExp(level);
}

plat::Task<> OpenRankUp(int before, int after) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(std::string(PlayerRankUp::kTemplate));
    const auto prefab = co_await load;
    const auto parent = plat::GameObject::Find(HomeManager::kVelmoraPage);
    auto instance = plat::Instantiate(*prefab, parent ? parent->GetTransform() : plat::Ref<plat::Transform>());
    if (auto popup = instance->GetComponent<PlayerRankUp>()) {
        auto init = popup->Init(before, after);
        co_await init;
    }
    loader->Release(prefab);
}

}  // namespace

plat::Task<> PlayerRankStep::Apply(bool isLevelUp, int level, int exp, bool skipZeroExp) {
    auto& player = UserManager::Player;
    if (!player) co_return;
    if (isLevelUp) {
        // Read before the new rank overwrites it below; the popup needs both.
        const int before = player->Level;
        if (!HasRow(before) || !HasRow(level)) {
            plat::log::Error(fmt::format("PlayerRankUp: no player-rank row for rank {} or {}", before, level));
        } else {
            // A failed load or popup ends here, so the rank and the experience are still written.
            try {
                auto open = OpenRankUp(before, level);
                co_await open;
            } catch (const std::exception& e) {
                plat::log::Error(fmt::format("PlayerRankUp: {}", e.what()));
            }
        }
        player->Level = level;
        if (auto home = HomeManager::Instance())
            if (home->Rank) home->Rank->SetText(std::to_string(level));
    }
    if (!(skipZeroExp && exp == 0)) player->Exp = exp;
    HeaderExp();
}

void PlayerRankStep::HeaderExp() {
    const auto& player = UserManager::Player;
    auto home = HomeManager::Instance();
    if (!player || !home) return;
    const auto table = ClientPlayerExpData::Instance();
    const auto row = table ? table->FindLevelToExp(player->Level) : nullptr;
    if (!row) {
        plat::log::Error(fmt::format("HomeManager: no player-exp row for rank {}", player->Level));
        return;
    }
    if (home->ExpSlider) {
        // With a row from 100 to 250 and 180 experience, the slider runs from 100 to 250 and
        // stands at 180, and the text below shows 70.
        home->ExpSlider->SetMinValue(static_cast<float>(row->Exp));
        home->ExpSlider->SetMaxValue(static_cast<float>(row->NextExp));
        home->ExpSlider->SetValue(static_cast<float>(player->Exp));
    }
    if (home->RankExp) home->RankExp->SetText(fmt::format("次のレベルまで {0}", row->NextExp - player->Exp));
}
