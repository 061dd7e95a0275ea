#include "battle/UnitController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/UnitBall.h"
#include "data/master/ClientUnitData.h"
#include "data/player/UserManager.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"

namespace {

plat::Ref<UnitBall> Ball() {
    auto battle = BattleManager::Instance();
    return battle ? battle->unitBall : plat::Ref<UnitBall>();
}

void SendOut(const std::string& name) {
    if (auto disp = DispManager::Instance()) disp->strings.Add("いけっ！ " + name + "！");
}

void ClearSpeech() {
    if (auto disp = DispManager::Instance()) disp->Clear();
}

}  // namespace

// The model's flight and the panel come with the party's own entrance; the ball and the lines are here.
plat::Task<> UnitController::Appear() {
    SendOut(UnitData->Name);
    co_await plat::Delay(100);
    if (auto ball = Ball()) co_await ball->Play();
    if (auto ball = Ball()) co_await ball->Back();
    ClearSpeech();
    IsAppear = true;
}

plat::Task<> UnitController::ChangeAppear() {
    SendOut(UnitData->Name);
    if (auto ball = Ball()) co_await ball->Play();
    if (auto ball = Ball()) co_await ball->Back();
    ClearSpeech();
    IsAppear = true;
}

void UnitController::ChangeStartCountDown() {
    StartCountDown().Forget();
}

plat::Task<> UnitController::StartCountDown() {
    co_await plat::NextFrame();
    IsChangeWait = false;
}

void UnitController::NonActiveChange(bool isFlag) {
    if (IsDead || !NonActiveImage) return;
    NonActiveImage->GetGameObject()->SetActive(isFlag);
}

plat::Task<> UnitController::PlayEffect(const ClientAbilityData::Data&, std::optional<plat::Vector3>) {
    co_return;
}
