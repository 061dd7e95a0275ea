/*
 * Carries a present receipt's answer into the local player state and the header. Apply works
 * through items, weapons and units in turn and awaits each follow-up addition before taking the
 * next entry, so the steps never overlap. RankStep handles rank and experience separately: it
 * waits for the rank-up popup, stores the new values and then redraws the gauge from them. The
 * home screen, the pick lists and the catalogs are looked up when they are needed, and their share
 * is skipped when they are absent.
 */
#include "home/PresentReceipt.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientItemData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/player/ObjectType.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "home/HomeSeams.h"
#include "party/HenseiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"
#include "shell/Neighbour.h"

namespace PresentReceipt {
namespace {

// The answer carries just an id and a count, so the item table decides where the count goes. An
// unknown id is logged and dropped; a kind without a case below changes nothing and logs nothing.
void ApplyItem(const std::shared_ptr<ItemData>& item) {
    if (!item) return;
    const auto items = ClientItemData::Instance();
    const auto row = items ? items->Find(item->ItemID) : nullptr;
    if (!row) {
        plat::log::Error(fmt::format("PresentReceipt: item {} is not in the item table", item->ItemID));
        return;
    }
    switch (static_cast<ObjectType>(row->ObjectType)) {
        case ObjectType::Item:
        case ObjectType::BreakThrogh:
        case ObjectType::GachaTicket:
            UserManager::ItemUp(item);
            break;
        case ObjectType::Cash:
            // The count is added to the running amount before the label is rewritten, because the
            // label shows the total read back from UserManager.
            UserManager::BonusCash += item->Count;
            if (auto home = HomeManager::Instance(); home && home->Stone)
                home->Stone->SetText(std::to_string(UserManager::TotalCash()));
            break;
        case ObjectType::Coin:
            UserManager::Player->Coin += item->Count;
            if (auto home = HomeManager::Instance()) home->CoinUp();
            break;
        default:
            break;
    }
}

// The catalogs are another screen's; their absence is logged once.
IGainedCatalogs* Catalogs() {
    if (Neighbour<IGainedCatalogs>::IsRegistered()) return Neighbour<IGainedCatalogs>::Find();
    static bool logged = false;
    if (!logged) Neighbour<IGainedCatalogs>::LogMissing();
    logged = true;
    return nullptr;
}

// A plain function, so that RankStep's guard can hold its address and run it on every exit.
void Lower() {
    if (auto home = HomeManager::Instance()) home->SetPanel(false);
}

// Opens the rank-up popup under the home canvas and waits until it is open; a failure is logged.
plat::Task<> OpenRankUp(int before, int after) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::string(IPlayerRankUp::kTemplate));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader logged the address
    }
    // Without the canvas the popup is still created, with an empty parent.
    auto canvas = plat::GameObject::Find(HomeManager::kVelmoraPage);
    auto popup = plat::Instantiate(*prefab, canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>());
    if (auto rankUp = Neighbour<IPlayerRankUp>::On(popup)) {
        try {
            auto init = rankUp->Init(before, after);
            co_await init;
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("PresentReceipt: the rank-up popup failed: {}", e.what()));
        }
    }
    // Reached after a popup failure too, since the catch above swallows it; a failed load has
    // returned earlier with nothing to release.
    loader->Release(prefab);
}

}  // namespace

// The answer is held by reference across the awaits, so the caller must keep it alive until the
// task ends. An absent list and a null entry are both skipped.
plat::Task<> Apply(const ReceivedPresents& res) {
    if (res.Items)
        for (const auto& item : *res.Items) ApplyItem(item);
    if (res.Weapons)
        for (const auto& weapon : *res.Weapons) {
            if (!weapon) continue;
            UserManager::Weapons.push_back(weapon);
            // Looked up again for each weapon instead of being held across the awaits, during
            // which the instance could change.
            if (auto hensei = HenseiManager::Instance()) {
                auto add = hensei->WeaponAdd(weapon);
                co_await add;
            }
            if (auto* catalogs = Catalogs()) {
                auto add = catalogs->WeaponCatalogAdd(weapon);
                co_await add;
            }
        }
    if (res.Units)
        for (const auto& unit : *res.Units) {
            if (!unit) continue;
            UserManager::Units.push_back(unit);
            if (auto hensei = HenseiManager::Instance()) {
                auto add = hensei->UnitAdd(unit);
                co_await add;
            }
            if (auto* catalogs = Catalogs()) {
                auto add = catalogs->UnitCatalogAdd(unit);
                co_await add;
            }
        }
}

// Reads rank and experience from the player, so both must be stored before the call. With a row
// from 100 to 250 and 180 experience, the gauge runs 100 to 250 at 180 and the text shows 70.
void RefreshHeaderExp() {
    const auto& player = *UserManager::Player;
    const auto table = ClientPlayerExpData::Instance();
    const auto row = table ? table->FindLevelToExp(player.Level) : nullptr;
    if (!row) {
        plat::log::Error(fmt::format("PresentReceipt: no player-exp row for rank {}", player.Level));
        return;
    }
    auto home = HomeManager::Instance();
    if (!home) return;
    if (home->ExpSlider) {
        home->ExpSlider->SetMinValue(static_cast<float>(row->Exp));
        home->ExpSlider->SetMaxValue(static_cast<float>(row->NextExp));
        home->ExpSlider->SetValue(static_cast<float>(player.Exp));
    }
    if (home->RankExp) home->RankExp->SetText(fmt::format("次のレベルまで {0}", row->NextExp - player.Exp));
}

plat::Task<> RankStep(const ReceivedPresents& res) {
    ScopeGuard lower(&Lower);  // however the step ends
    if (!res.IsPlayerLevelUp) {
        // Zero counts as nothing reported and leaves the stored experience as it is.
        if (res.PlayerExp != 0) {
            UserManager::Player->Exp = res.PlayerExp;
            RefreshHeaderExp();
        }
        co_return;
    }
    // The popup needs the old rank beside the new one, so it opens before the player's rank is
    // overwritten.
    auto open = OpenRankUp(UserManager::Player->Level, res.PlayerLevel);
    co_await open;
    UserManager::Player->Level = res.PlayerLevel;
    UserManager::Player->Exp = res.PlayerExp;
    if (auto home = HomeManager::Instance(); home && home->Rank) home->Rank->SetText(std::to_string(res.PlayerLevel));
    // Must follow the two assignments above: the gauge's limits come from the row of the new rank.
    RefreshHeaderExp();
}

}  // namespace PresentReceipt
