#include "battle/AbilityManager.h"
#include "battle/PassiveValues.h"
#include "battle/UnitController.h"
#include "battle/UnitSound.h"
#include "platform/async/Delay.h"
#include "platform/base/Mathf.h"
#include "platform/tween/Ease.h"
#include "platform/tween/ui/WidgetTweens.h"

void UnitController::Recover() {
    const float rateUp = AbilityManager::GetUnitValue(*this, AbilityCategory::RecoverRateUp) / 100.0f + 1.0f;
    const float amount = PassiveValues::RecoverUp() * (rateUp * (Recovery * static_cast<float>(HpMax)));
    Recover(plat::Mathf::FloorToInt(amount));
}

plat::Task<> UnitController::ChangeCountDown() {
    plat::Ref<UnitController> self(this);
    co_await plat::NextFrame();
    co_await plat::Delay(1000);
    if (!self) co_return;
    if (WaitingImage) {
        WaitingImage->SetFillAmount(1.0f);
        plat::Tweens::Fill(WaitingImage, 0.0f, 1.0f).SetEase(plat::Ease::Linear);
    }
    if (ChangeCountImage) ChangeCountImage->SetActive(true);
    co_await plat::Delay(1000);
    if (!self) co_return;
    if (ChangeCountImage) ChangeCountImage->SetActive(false);
    if (UnitChangeEffect) UnitChangeEffect->Play();
    IsChangeWait = false;
}

plat::Task<> UnitController::Dead() {
    IsDead = true;
    Hp = 0;
    if (Sound) Sound->VoiceDead();
    co_return;
}
