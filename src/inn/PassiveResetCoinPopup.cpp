/*
 * Confirms and performs the reset that is paid in coins. Init shows the balance before and after
 * the price of the current rank's row; CashReset sends the request, stores the returned points and
 * coins, and hands over to the reset popup's shared finishing step.
 */
#include "inn/PassiveResetCoinPopup.h"

#include "data/master/ClientPassiveLevelData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/SoundManager.h"
#include "inn/PassiveResetPopup.h"
#include "inn/PassiveSteps.h"
#include "net/InnService.h"
#include "net/OrFailed.h"
#include "shell/HomeManager.h"

plat::Task<> PassiveResetCoinPopup::Init(plat::Ref<PopupBase> parent) {
    co_await PopupBase::Init(parent);
    const auto table = ClientPassiveLevelData::Instance();
    const auto row = table ? table->Find(UserManager::SkillTreeProperty->Rank) : nullptr;
    // Off until a row proves the price can be paid, so a missing row leaves it off. With a price
    // of 800, 800 coins enable it and leave 0; 500 show -300 in red.
    if (Accept) Accept->SetInteractable(false);
    if (row) {
        const int coins = UserManager::Player->Coin;
        PassiveSteps::Write(CurrentCoin, coins);
        PassiveSteps::Write(AfterCoin, coins - row->ResetMoney);
        const bool shortage = coins < row->ResetMoney;
        if (Accept) Accept->SetInteractable(!shortage);
        if (shortage) {
            PassiveSteps::Show(Shortage, true);
            PassiveSteps::Red(AfterCoin);
        }
    }
    co_await OpenPopup();
}

plat::Task<> PassiveResetCoinPopup::CashReset() {
    auto panel = PassiveSteps::RaisePanel();
    auto call = Service::OrFailed(Service::PassivePointResetCoin());
    const auto answer = co_await call;
    if (!PassiveSteps::Succeeded(answer)) co_return;
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(PassiveResetPopup::kResetVoice);
    // Read before the next line overwrites it; the result popup shows both values.
    const int before = UserManager::SkillTreeProperty->Point;
    UserManager::SkillTreeProperty->Point = answer.first->RemainPoint;
    UserManager::Player->Coin = answer.first->RemainCoin;
    if (auto home = HomeManager::Instance()) home->CoinUp();
    auto finish = PassiveResetPopup::Finish(plat::Ref<PopupBase>(this), before, answer.first->RemainPoint);
    co_await finish;
}

void PassiveResetCoinPopup::Close() {
    ClosePopup(true).Forget();
}
