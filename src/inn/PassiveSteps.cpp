/*
 * Raises and lowers the home panel, finds the page that popups are placed under, and tests whether
 * the next rank can be paid for. A missing home manager or text is passed over; a missing page or
 * rank row is logged.
 */
#include "inn/PassiveSteps.h"

#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ConstData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "platform/base/Color.h"
#include "shell/HomeManager.h"

// The guard holds the home manager it raised, so a scene that went meanwhile is not searched for.
ScopeGuard PassiveSteps::RaisePanel() {
    auto home = HomeManager::Instance();
    // An empty guard has nothing to lower, since nothing was raised.
    if (!home) return {};
    home->SetPanel(true);
    return ScopeGuard([home] {
        if (home) home->SetPanel(false);
    });
}

void PassiveSteps::SetPanel(bool raised) {
    if (auto home = HomeManager::Instance()) home->SetPanel(raised);
}

plat::Ref<plat::Transform> PassiveSteps::VelmoraPage() {
    const auto page = plat::GameObject::Find(HomeManager::kVelmoraPage);
    if (!page) {
        plat::log::Error(fmt::format("{} is nothing", HomeManager::kVelmoraPage));
        return {};
    }
    return page->GetTransform();
}

void PassiveSteps::Red(const plat::Ref<plat::Text>& text) {
    if (text) text->SetColor(plat::Color::Red());
}

bool PassiveSteps::NextRankAffordable(std::string_view who) {
    const int rank = UserManager::SkillTreeProperty->Rank;
    // Leaves before the lookup, so a player at the cap does not log a missing row. Below it, a
    // player at rank 4 is priced by row 5.
    if (rank >= ConstData::PassiveLevelCap) return false;
    const auto table = ClientPassiveLevelData::Instance();
    const auto next = table ? table->Find(rank + 1) : nullptr;
    if (!next) {
        plat::log::Error(fmt::format("{}: no passive rank row for rank {}", who, rank + 1));
        return false;
    }
    return UserManager::Player->Coin >= next->MoneyCost;
}
