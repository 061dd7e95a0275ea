/*
 * Offers the next passive rank, buys it and shows the result. Init computes the values before and
 * after from the player store and the next rank's row, and keeps the old rank and points for
 * later. RankUp stores what the server returns, refreshes the screens and badges that depend on
 * it, and opens the result popup with this one as its parent. Closing the result then takes down
 * the chain beneath it.
 */
#include "inn/PassiveRankUpPopup.h"

#include <string>

#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ConstData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/SoundManager.h"
#include "inn/PassiveMenuPopup.h"
#include "inn/PassiveSteps.h"
#include "inn/PassiveUIManager.h"
#include "net/InnService.h"
#include "net/OrFailed.h"
#include "shell/HomeManager.h"

plat::Task<> PassiveRankUpPopup::Init(plat::Ref<PopupBase> parent) {
    co_await PopupBase::Init(parent);
    const int rank = UserManager::SkillTreeProperty->Rank;
    const int points = UserManager::SkillTreeProperty->Point;
    const int coins = UserManager::Player->Coin;
    const bool atCap = rank == ConstData::PassiveLevelCap;
    const auto table = ClientPassiveLevelData::Instance();
    // Null at the rank cap, where no further row is expected and no error is logged, and also when
    // the table or row is missing. Each value below then falls back to the current one.
    const auto next = atCap || !table ? nullptr : table->Find(rank + 1);
    if (!atCap && !next) plat::log::Error(fmt::format("PassiveRankUpPopup: no passive rank row for rank {}", rank + 1));

    PassiveSteps::Write(CurrentRank, rank);
    PassiveSteps::Write(NextRank, atCap ? rank : rank + 1);
    PassiveSteps::Write(CurrentPoint, points);
    // With 5 points, 1000 coins and a next row giving 2 points for 400 coins, the popup shows 5 to
    // 7 points and 1000 to 600 coins. With 300 coins the later amount would be -100, written in
    // red with the button off.
    PassiveSteps::Write(NextPoint, next ? points + next->Point : points);
    PassiveSteps::Write(CurrentMoney, coins);
    PassiveSteps::Write(AfterMoney, next ? coins - next->MoneyCost : coins);
    PassiveSteps::Write(NeedMoney, next ? std::to_string(next->MoneyCost) : std::string("0"));
    // Kept because RankUp replaces the stored property, while the result popup needs the values
    // from before the purchase.
    tempCurrentRank = rank;
    tempCurrentPoint = points;

    // Without the next rank's row nothing can be bought.
    const bool affordable = next && coins >= next->MoneyCost;
    if (RankUpButton) RankUpButton->SetInteractable(affordable);
    if (!affordable) {
        PassiveSteps::Show(Shortage, true);
        PassiveSteps::Red(AfterMoney);
    }
    co_await OpenPopup();
}

plat::Task<> PassiveRankUpPopup::RankUp() {
    auto panel = PassiveSteps::RaisePanel();
    auto call = Service::OrFailed(Service::PassiveRankUp());
    const auto answer = co_await call;
    if (!PassiveSteps::Succeeded(answer)) co_return;
    const auto& res = *answer.first;
    // Checked before anything is stored, since the store's property is dereferenced without a null
    // test here and in the other passive popups.
    if (!res.SkillTreeProperty) {
        plat::log::Error("PassiveRankUp: the answer holds no rank");
        co_return;
    }
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(kRankUpVoice);
    // Replaces the whole object, so a pointer to the old one taken earlier would not show the new
    // rank.
    UserManager::SkillTreeProperty = res.SkillTreeProperty;
    auto screen = PassiveUIManager::Instance();
    if (screen) {
        screen->SkillTreePropertyRefresh();
        auto refresh = screen->ContentRefresh();
        co_await refresh;
    }
    UserManager::Player->Coin = res.RemainCoin;
    auto home = HomeManager::Instance();
    if (home) home->CoinUp();
    panel.Lower();

    // The badge checks wait until both rank and coins are stored, because either can change
    // whether another rank is affordable.
    if (home) home->BadgeCheck();
    if (screen) screen->BadgeCheck();
    // The menu is found by the name of its copy, the popup's address plus "(Clone)"; if it is not
    // there, its badge is skipped.
    if (const auto page = PassiveSteps::VelmoraPage())
        if (const auto menu = page->Find(std::string(PassiveUIManager::kMenuPopUp) + "(Clone)"))
            if (auto popup = menu->GetGameObject()->GetComponent<PassiveMenuPopup>()) popup->BadgeCheck();

    auto place = PassiveSteps::Place<PassiveRankUpCompletePopup>(std::string(kCompletePopUp));
    auto result = co_await place;
    if (!result) co_return;
    const auto& now = *UserManager::SkillTreeProperty;
    auto init = result->Init(plat::Ref<PopupBase>(this), tempCurrentRank, now.Rank, tempCurrentPoint, now.Point);
    co_await init;
}

void PassiveRankUpPopup::Close() {
    ClosePopup(true).Forget();
}

plat::Task<> PassiveRankUpCompletePopup::Init(plat::Ref<PopupBase> parent, int prevRank, int newRank, int prevPoint,
                                              int newPoint) {
    co_await PopupBase::Init(parent);
    PassiveSteps::Write(PrevRank, prevRank);
    PassiveSteps::Write(NewRank, newRank);
    PassiveSteps::Write(PrevPoint, prevPoint);
    PassiveSteps::Write(NewPoint, newPoint);
    co_await OpenPopup();
}

void PassiveRankUpCompletePopup::Close() {
    // Parents first, then this popup, whose own closing is started without being awaited.
    AllClosePopupParentsFast(false);
    ClosePopup(true).Forget();
}
