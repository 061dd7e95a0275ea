/*
 * Waits a frame and a second, drains WaitingImage through the next second, and only then clears
 * IsChangeWait, so a switched-out unit can't be called in again until about two seconds have
 * passed.
 */
#include "battle/UnitController.h"
#include "platform/async/Delay.h"
#include "platform/tween/Ease.h"
#include "platform/tween/ui/WidgetTweens.h"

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
