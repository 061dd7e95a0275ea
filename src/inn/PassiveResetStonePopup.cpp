/*
 * Offers the passive reset paid in stones: it previews both stone balances after the price, then
 * asks the server for the reset. Opening takes the price from the row of the player's current
 * rank. Accepting writes the server's points and balances to the player data and hands over to the
 * finishing step shared with the other confirmation.
 */
#include "inn/PassiveResetStonePopup.h"

#include "data/master/ClientPassiveLevelData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/SoundManager.h"
#include "inn/PassiveResetPopup.h"
#include "inn/PassiveSteps.h"
#include "net/InnService.h"
#include "net/OrFailed.h"

plat::Task<> PassiveResetStonePopup::Init(plat::Ref<PopupBase> parent) {
    co_await PopupBase::Init(parent);
    const auto table = ClientPassiveLevelData::Instance();
    const auto row = table ? table->Find(UserManager::SkillTreeProperty->Rank) : nullptr;
    // Stays off unless a price row is found and the stones cover it; without a row the popup still
    // opens.
    if (Accept) Accept->SetInteractable(false);
    if (row) {
        const int price = row->ResetCash;
        const int paid = UserManager::RealCash;
        const int free = UserManager::BonusCash;
        PassiveSteps::Write(BonusCashCurrent, free);
        // Bonus stones are spent first. With 30 bonus, 100 paid and a price of 50, the paid count
        // becomes 80 and the bonus 0; with 80 bonus the paid count stays 100 and the bonus becomes
        // 30.
        if (free < price) {
            PassiveSteps::Write(RealCashCurrent, paid);
            PassiveSteps::Write(RealCashAfter, free + paid - price);
            PassiveSteps::Write(BonusCashAfter, "0");
        } else {
            PassiveSteps::Write(RealCashCurrent, paid);
            PassiveSteps::Write(RealCashAfter, paid);
            PassiveSteps::Write(BonusCashAfter, free - price);
        }
        const bool shortage = paid + free < price;
        if (Accept) Accept->SetInteractable(!shortage);
        if (shortage) {
            PassiveSteps::Show(Shortage, true);
            PassiveSteps::Red(RealCashAfter);
            PassiveSteps::Red(BonusCashAfter);
        }
    }
    co_await OpenPopup();
}

plat::Task<> PassiveResetStonePopup::CashReset() {
    auto panel = PassiveSteps::RaisePanel();
    auto call = Service::OrFailed(Service::PassivePointResetMoney());
    const auto answer = co_await call;
    if (!PassiveSteps::Succeeded(answer)) co_return;
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(PassiveResetPopup::kResetVoice);
    // Read before the next line overwrites it, since the result shows both counts.
    const int before = UserManager::SkillTreeProperty->Point;
    UserManager::SkillTreeProperty->Point = answer.first->RemainPoint;
    // The header's stone counter follows CoinUp.
    UserManager::CoinUp(answer.first->RealCash, answer.first->BonusCash);
    auto finish = PassiveResetPopup::Finish(plat::Ref<PopupBase>(this), before, answer.first->RemainPoint);
    co_await finish;
}

void PassiveResetStonePopup::Close() {
    ClosePopup(true).Forget();
}
