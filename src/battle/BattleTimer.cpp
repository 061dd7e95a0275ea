#include "battle/BattleManager.h"
#include "battle/PassiveValues.h"
#include "battle/UnitManager.h"
#include "platform/format/Format.h"

namespace {

constexpr float kStepSeconds = 0.1f;
constexpr float kGaugePerStep = 0.125f;

}  // namespace

plat::Task<> BattleManager::TimerCount() {
    if (auto units = UnitManager::Instance(); units && units->SkillGuage)
        units->SkillGuage->SetValue(units->SkillGuage->Value() + PassiveValues::SkillGuageRateUp() * kGaugePerStep);
    // "#" rounds to a whole number and shows nothing for a value that rounds to 0.
    if (TimerText) TimerText->SetText(plat::format::ToString(BossCountDownTimer, "#"));
    BossCountDownTimer -= kStepSeconds;
    if (BossCountDownTimer <= 0.0f) {
        if (TimerText) TimerText->SetText("0");
        StateChange(BattleState::GameOver);
    }
    co_return;
}
