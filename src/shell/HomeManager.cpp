/*
 * Fills the home screen with the player's figures, decides which badges light up and opens the
 * popups reached from there. The figures come from the shared UserManager data and the master
 * tables; Player, House and SkillTreeProperty must be loaded before Init or BadgeCheck reads them.
 * Popups placed under the canvas mostly go through LoadUnderCanvas, which can keep Panel enabled
 * while the asset loads.
 */
#include "shell/HomeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>

#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/HouseData_1.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "platform/assets/Resources.h"
#include "platform/auth/AuthService.h"
#include "platform/auth/Credential.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/nav/PopupManager.h"
#include "platform/nav/UIPopup.h"
#include "shell/HomeSteps.h"
#include "shell/InstanceNeighbours.h"

namespace {

constexpr int kLastInnLevelWithNext = 9;
constexpr int kTopPassiveRank = 20;

void Write(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void Show(const plat::Ref<plat::Image>& badge, bool shown) {
    if (badge) badge->SetEnabled(shown);
}

// Lights up when the player's level reaches the PlayerRank asked by the next inn row: at inn level
// 3, row 4 decides. A missing table or row is logged and counts as no badge.
bool InnBadge() {
    const auto table = ClientHouseData_1::Instance();
    if (!table) {
        plat::log::Error("BadgeCheck: the inn table is not loaded");
        return false;
    }
    const int level = UserManager::House->Level;
    const auto current = table->Find(level);
    if (!current) {
        plat::log::Error(fmt::format("BadgeCheck: no inn row for level {}", level));
        return false;
    }
    // Level 9 still looks up row 10, but level 10 stops here, so a fully built inn is not logged
    // as a missing row.
    if (current->HouseLevel > kLastInnLevelWithNext) return false;
    const auto next = table->Find(level + 1);
    if (!next) {
        plat::log::Error(fmt::format("BadgeCheck: no inn row for level {}", level + 1));
        return false;
    }
    return UserManager::Player->Level >= next->PlayerRank;
}

bool PassiveBadge() {
    const int rank = UserManager::SkillTreeProperty->Rank;
    // Rank 19 still checks the cost of rank 20; from rank 20 on there is nothing to look up.
    if (rank >= kTopPassiveRank) return false;
    const auto table = ClientPassiveLevelData::Instance();
    // A missing table and a missing row both end in the null next, and so in the same error.
    const auto next = table ? table->Find(rank + 1) : nullptr;
    if (!next) {
        plat::log::Error(fmt::format("BadgeCheck: no passive rank row for rank {}", rank + 1));
        return false;
    }
    return UserManager::Player->Coin >= next->MoneyCost;
}

bool EventBadge() {
    // One open, uncleared quest is enough. Null entries are skipped, and an empty list gives no
    // badge.
    return std::any_of(UserManager::DailyQuest.begin(), UserManager::DailyQuest.end(),
                       [](const auto& quest) { return quest && quest->IsOpen && !quest->IsClear; });
}

}  // namespace

void HomeManager::SetPanel(bool isActive) {
    if (Panel) Panel->SetEnabled(isActive);
}

plat::Task<> HomeManager::Init() {
    const auto& player = *UserManager::Player;
    const auto table = ClientPlayerExpData::Instance();
    const auto row = table ? table->FindLevelToExp(player.Level) : nullptr;
    Write(Name, player.Name);
    Write(pName, player.Name);
    Write(Coin, std::to_string(player.Coin));
    Write(Stone, std::to_string(UserManager::RealCash + UserManager::BonusCash));
    Write(Rank, std::to_string(player.Level));
    Write(pRank, std::to_string(player.Level));
    // Tested after the plain texts are written, so a missing row costs only the remaining
    // experience and the bar.
    if (!row) {
        plat::log::Error(fmt::format("HomeManager: no player-exp row for rank {}", player.Level));
        co_return;
    }
    // Exp and NextExp are running totals, as is the player's Exp. With a row from 100 to 250 and a
    // player at 180, the text says 70 and the bar stands at 80 of 150.
    Write(RankExp, fmt::format("次のレベルまで {0}", row->NextExp - player.Exp));
    if (ExpSlider) {
        ExpSlider->SetMinValue(static_cast<float>(row->Exp));
        ExpSlider->SetMaxValue(static_cast<float>(row->NextExp));
        ExpSlider->SetValue(static_cast<float>(player.Exp));
    }
}

void HomeManager::CoinUse(int coin) {
    // Lowers the shared balance first, because CoinUp redraws from it.
    UserManager::Player->Coin -= coin;
    CoinUp();
}

void HomeManager::CoinUp() {
    Write(Coin, std::to_string(UserManager::Player->Coin));
}

// Writes the stone text, not the coin text, and takes the new total from its argument, where
// CoinUp reads UserManager.
void HomeManager::OnCoinUp(int32_t stones) {
    Write(Stone, std::to_string(stones));
}

// Badges are cleared and then set from their own checks; a check that cannot find its data returns
// false and leaves its badge hidden.
void HomeManager::BadgeCheck() {
    Show(BadgePassive, false);
    Show(BadgeHouse, false);
    Show(BadgeEvent, false);
    Show(BadgeHouse, InnBadge());
    Show(BadgePassive, PassiveBadge());
    Show(BadgeEvent, EventBadge());
}

plat::Task<> HomeManager::ProfileFavoriteInit() {
    auto popup = plat::PopupManager::GetPopup(kFavoriteUnitPopup);
    if (!popup) co_return;
    popup->Show();
    if (auto choice = Neighbour<IProfileFavoriteChangeUnitPopUp>::On(popup->GetGameObject())) choice->Init();
}

// A failed load is logged and not passed on, so awaiting this does not tell whether the popup
// appeared. asset is read again after the suspension, so its text must outlive the task, as a
// constant does.
plat::Task<> HomeManager::LoadUnderCanvas(std::string_view asset, bool withPanel) {
    plat::Ref<HomeManager> self(this);
    ScopeGuard panel;
    if (withPanel) {
        SetPanel(true);
        // Turns the panel off on each way out: no loader, a failed load or a placed popup. That
        // happens when the popup is placed, not when it is closed. The guard holds self because
        // the manager may be gone by then.
        panel = ScopeGuard([self] {
            if (self) self->SetPanel(false);
        });
    }
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    try {
        auto place = loader->LoadInstantiate(std::string(asset), _CanvasTransform);
        co_await place;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("HomeManager: \"{}\" could not be placed{}", asset, HomeSteps::Why(e)));
    }
}

// Loads and instantiates by hand where LoadUnderCanvas would do it in one step, because the new
// instance is needed to call Init on its notices.
plat::Task<> HomeManager::ViewOshirase() {
    plat::Ref<HomeManager> self(this);
    SetPanel(true);
    ScopeGuard panel([self] {
        if (self) self->SetPanel(false);
    });
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    try {
        auto load = loader->Load<plat::Template>(std::string(kNoticePopUp));
        const auto prefab = co_await load;
        auto instance = plat::Instantiate(*prefab, _CanvasTransform);
        if (auto notices = Neighbour<INoticeFirstViewPopup>::On(instance)) notices->Init();
        // Released only after the instance has been made from it.
        loader->Release(prefab);
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("HomeManager: the notices could not open{}", HomeSteps::Why(e)));
    }
}

plat::Task<> HomeManager::SNSPopupView_Other() {
    bool linked = false;
    if (const auto user = plat::auth::AuthService::DefaultInstance().CurrentUser()) {
        for (const auto& provider : user->providerIds) {
            plat::log::Info("Provider : " + provider);
            // The loop runs on after a match so that every provider is logged. With nobody signed
            // in, linked stays false and kSNSPopup opens.
            linked = linked || provider == plat::auth::kGoogleProviderId ||
                     provider == plat::auth::kTwitterProviderId || provider == plat::auth::kAppleProviderId;
        }
    }
    co_await LoadUnderCanvas(linked ? kSNSPopupTemp : kSNSPopup, true);
}

plat::Task<> HomeManager::CopyRightListPopupView() {
    return LoadUnderCanvas(kCopyRightListPopup, true);
}

plat::Task<> HomeManager::ContactPopupView() {
    return LoadUnderCanvas(kContactPopUp, true);
}

plat::Task<> HomeManager::PlayerNameChangeView() {
    // Passes false, so Panel is left as it is.
    return LoadUnderCanvas(kPlayerNameChange, false);
}

// Uses Resources and a canvas looked up by name instead of AssetLoader and the manager's own
// _CanvasTransform, so it depends on neither. Without a canvas the popup is created with no
// parent.
void HomeManager::AuthError() {
    const auto prefab = plat::assets::Resources::Load<plat::Template>(kAuthPopupError);
    if (!prefab) {
        plat::log::Error(fmt::format("The template \"{}\" is not packaged", kAuthPopupError));
        return;
    }
    const auto canvas = plat::GameObject::Find(kCanvas);
    plat::Instantiate(*prefab, canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>());
}
