/*
 * Provides a scripted unit skill that records its calls and checks their order: Init must come
 * before Play, and one Play must end before the next.
 */
#include "tests/support/battle/FakeUnitSkill.h"

#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "platform/async/Delay.h"
#include "platform/time/Time.h"

plat::Task<> FakeUnitSkill::Init(plat::Ref<UnitController> unit, int id) {
    calls.push_back("Init " + std::to_string(id));
    unit_ = unit;
    skillID = id;
    co_return;
}

plat::Task<> FakeUnitSkill::Play() {
    calls.push_back("Play");
    if (!unit_) ADD_FAILURE() << "Play before Init";
    if (playing_) ADD_FAILURE() << "Play while the skill plays";
    playing_ = true;
    auto battle = BattleManager::Instance();
    // Read before the change below, so a battle running at 2 drops to 1 for the skill and returns
    // to 2.
    const float saved = plat::Time::TimeScale();
    battle->StateChange(BattleState::SkillActivation);
    plat::Time::SetTimeScale(1.0f);
    co_await plat::Delay(holdMs);
    battle->StateBack();
    plat::Time::SetTimeScale(saved);
    playing_ = false;
    // The unit is released last, once state and time scale are back.
    if (unit_) unit_->IsSkillActive = false;
}

void FakeUnitSkill::DeadFinish() {
    calls.push_back("DeadFinish");
    playing_ = false;
    if (unit_) unit_->IsSkillActive = false;
}

void FakeUnitSkill::Install() {
    // The maker adds the skill to the unit's own object, so each unit gets its own call list.
    UnitSkillMaker::Register(
        [](plat::GameObject& unitObject) -> plat::Ref<IUnitSkill> { return unitObject.AddComponent<FakeUnitSkill>(); });
}
