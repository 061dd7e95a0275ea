/*
 * Checks how a battle changes its active unit: which taps and flicks get through, how long a
 * replaced unit stays locked, and when an entrance counts as finished. Each scenario starts from
 * Released(), because a unit whose IsChangeWait is still set drops the taps that the tests send.
 * Input goes in as gestures or as direct calls of Change(), ActiveChange() and Appear(), and the
 * outcome is read from unit flags, the battle log and the sound counts. Game time moves only as
 * far as a test advances it, so timing checks can sit just before and just after a deadline.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/FlickGesture.h"
#include "tests/battle/PartyCombatFixture.h"
#include "tests/support/battle/FakeUnitSkill.h"

using namespace plat;

namespace {

class PartySwitch : public PartyCombatFixture {
  protected:
    void SetUp() override {
        PartyCombatFixture::SetUp();
        // Has to be in place before Released() starts the fight, since SkillCalls() casts the
        // unit's skill to FakeUnitSkill.
        FakeUnitSkill::Install();
    }
    // Slot 1 active, the bench released.
    void Released() {
        Fighting(1);
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(RunUntil([&] { return !Slot(2)->IsChangeWait && !Slot(3)->IsChangeWait; }));
    }
    bool TapIcon(int slot) { return Tap(Slot(slot)->GetGameObject()); }
    // Counts entrances by their line in the battle log. The closing mark is part of the search
    // text, so a longer name that starts with the same letters is not counted.
    int SentOut(const std::string& name) const {
        const std::string log = BattleLog(), line = "いけっ！ " + name + "！";
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    // The skill's calls after its Init.
    std::vector<std::string> SkillCalls(int slot) const {
        auto* skill = dynamic_cast<FakeUnitSkill*>(Slot(slot)->UnitSkill.Get());
        EXPECT_TRUE(skill) << "the fake skill is installed";
        // The placeholder entry makes the list non-empty, so a check for "no calls" fails too
        // instead of passing for want of a skill.
        if (!skill) return {"no skill"};
        std::vector<std::string> calls;
        // rfind from position 0 can match only at the very start, so this drops the calls whose
        // text begins with "Init".
        for (const auto& call : skill->calls)
            if (call.rfind("Init", 0) != 0) calls.push_back(call);
        return calls;
    }
};

// Each case breaks one condition for a switch, apart from the first, which breaks none. Every case
// taps twice, so the first also shows that a second tap queues no second change.
TEST_F(PartySwitch, EveryGuardDropsTheTapAndAPlainIconTapQueuesOneChange) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        bool switches;
    };
    const std::vector<Case> cases = {
        {"a free bench unit", [] {}, true},
        {"change-disable", [this] { units->IsChangeDisable = true; }, false},
        {"no active unit", [this] { units->ActiveUnit = {}; }, false},
        {"a paralysed active unit", [this] { active->IsParalysis = true; }, false},
        {"a paused battle", [this] { battle->_State.SetValue(BattleState::Pause); }, false},
        {"a dead unit", [this] { Slot(2)->IsDead = true; }, false},
        {"a locked unit", [this] { Slot(2)->IsChangeWait = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once for the test, so each case first takes that
        // battle down and builds a new one. The lambdas read units, active and battle through this
        // when called, and so reach the new objects.
        TearDown();
        SetUp();
        Released();
        const bool wasLocked = c.name == "a locked unit";
        // Must follow Released(): that helper waits for slot 2 to lose its lock, which would undo
        // the point of the locked case.
        c.arrange();
        EXPECT_TRUE(TapIcon(2)) << "the icon's gesture is wired";
        TapIcon(2);
        // An accepted tap sets IsChangeWait at once. The locked unit has it set by its own
        // arrangement, so there the flag proves nothing and the log count below decides.
        EXPECT_EQ(Slot(2)->IsChangeWait, c.switches || wasLocked);
        AdvanceGameMs(3000);
        EXPECT_EQ(SentOut("Kel"), c.switches ? 1 : 0);
        if (c.switches) {
            EXPECT_EQ(units->ActiveUnit, Slot(2));
        }
    }
}

TEST_F(PartySwitch, ASkillTapFiresAReadySkillOnceAndNothingOtherwise) {
    Released();
    auto button = Slot(1)->_skill_button;
    Tap(button);
    EXPECT_TRUE(SkillCalls(1).empty()) << "not ready";
    // Set by hand in place of a filled gauge. The first tap uses the flag up, which is why the
    // second one adds neither a call nor a sound.
    Slot(1)->IsSkill = true;
    Tap(button);
    Tap(button);
    EXPECT_EQ(SkillCalls(1), (std::vector<std::string>{"Play"}));
    EXPECT_EQ(Plays("SE_014"), 1);
    EXPECT_TRUE(Slot(1)->IsSkillActive);
    EXPECT_FALSE(Slot(1)->IsSkill);
}

TEST_F(PartySwitch, FlicksBeyondTenCallInOrFireAndExactlyTenDoesNothing) {
    struct Case {
        float y;
        bool switches, fires;
    };
    const std::vector<Case> cases = {
        {10.0f, false, false}, {-10.0f, false, false}, {10.5f, true, false}, {-10.5f, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        TearDown();
        SetUp();
        Released();
        auto unit = Slot(2);
        // The skill is ready in every case, so when it does not fire the flick's distance or
        // direction is the reason.
        unit->IsSkill = true;
        auto flick = unit->GetGameObject()->AddComponent<FlickGesture>();
        flick->Flicked().Add(unit, &UnitController::FlickedHandle);
        // The large sideways part stays the same throughout, which shows that only y decides.
        Flick(unit->GetGameObject(), {300.0f, c.y});
        EXPECT_EQ(unit->IsChangeWait, c.switches);
        EXPECT_EQ(SkillCalls(2).size(), c.fires ? 1u : 0u);
    }
}

TEST_F(PartySwitch, ASwitchedOutUnitIsLockedForAFrameAndTwoSecondsWithTheFillRunningInTheSecondOne) {
    Released();
    auto first = Slot(1);
    ASSERT_TRUE(TapIcon(2));
    ASSERT_TRUE(RunUntil([&] { return units->ActiveUnit == Slot(2); }));
    EXPECT_TRUE(first->IsChangeWait);
    // The times add up from the moment slot 2 became active: 950 ms falls in the first second,
    // 1550 ms in the second one with the fill part-way, and 2150 ms after the release.
    AdvanceGameMs(950);
    EXPECT_TRUE(first->IsChangeWait);
    EXPECT_FALSE(first->ChangeCountImage->ActiveSelf());
    AdvanceGameMs(600);
    EXPECT_TRUE(first->ChangeCountImage->ActiveSelf());
    EXPECT_GT(first->WaitingImage->FillAmount(), 0.0f);
    EXPECT_LT(first->WaitingImage->FillAmount(), 1.0f);
    EXPECT_FALSE(TapIcon(1) && !first->IsChangeWait) << "still locked";
    AdvanceGameMs(600);
    EXPECT_FALSE(first->IsChangeWait);
    EXPECT_FALSE(first->ChangeCountImage->ActiveSelf());
    EXPECT_EQ(first->WaitingImage->FillAmount(), 0.0f);
}

TEST_F(PartySwitch, AUnitSwitchedBackInStartsItsAttackCycleAfresh) {
    Released();
    auto first = Slot(1);
    ASSERT_TRUE(UntilAttack());
    Ticks(15);  // half-way through its next cycle of 3.0
    ASSERT_TRUE(TapIcon(2));
    ASSERT_TRUE(RunUntil([&] { return units->ActiveUnit == Slot(2) && battle->CheckState(BattleState::Play); }));
    // The tap below would be dropped while the unit is still locked from being switched out.
    ASSERT_TRUE(RunUntil([&] { return !first->IsChangeWait; }));
    ASSERT_TRUE(TapIcon(1));
    ASSERT_TRUE(RunUntil([&] { return units->ActiveUnit == first && battle->CheckState(BattleState::Play); }));
    const size_t hits = lumo->hitsTaken.size();
    // 29 ticks lie between the two possible answers: the old cycle would have hit after 16, a
    // fresh one hits after 31.
    Ticks(29);
    EXPECT_EQ(lumo->hitsTaken.size(), hits) << "a fresh cycle needs 31 ticks, not the 16 left of the old one";
    EXPECT_TRUE(UntilAttack());
    EXPECT_EQ(lumo->hitsTaken.size(), hits + 1);
}

TEST_F(PartySwitch, TwoRequestsQueuedInOneFrameAreServedInOrderAndTheLaterUnitEndsActive) {
    Released();
    // Both calls come without a frame between them, so the second request arrives before the first
    // is served.
    Slot(2)->Change();
    Slot(3)->Change();
    ASSERT_TRUE(RunUntil([&] { return units->ActiveUnit == Slot(3) && battle->CheckState(BattleState::Play); }));
    EXPECT_EQ(SentOut("Kel"), 1);
    EXPECT_EQ(SentOut("Quim"), 1);
    EXPECT_LT(BattleLog().find("いけっ！ Kel！"), BattleLog().find("いけっ！ Quim！"));
}

TEST_F(PartySwitch, AChangeRequestPlaysTheSwitchSoundAndVoiceAlsoForALockedUnit) {
    Released();
    struct Case {
        const char* name;
        bool locked;
    };
    for (const auto& c : {Case{"a free unit", false}, Case{"a locked unit", true}}) {
        // The locked case takes slot 3, as slot 2 has already come in by then.
        auto unit = c.locked ? Slot(3) : Slot(2);
        unit->IsChangeWait = c.locked;
        // The counts run on through the whole battle, so each case compares with its own starting
        // values.
        const int se = Plays("SE_008"), voice = Plays("VoAppear");
        unit->Change();
        EXPECT_EQ(Plays("SE_008"), se + 1) << c.name;
        EXPECT_EQ(Plays("VoAppear"), voice + 1) << c.name;
        EXPECT_TRUE(unit->IsChangeWait) << c.name;
        AdvanceGameMs(3000);
    }
    EXPECT_EQ(SentOut("Kel"), 1) << "the free unit came in";
    EXPECT_EQ(SentOut("Quim"), 0) << "the locked one did not";
}

TEST_F(PartySwitch, TheFirstEntranceWaitsForTheBallAndTheModelBeforeItCounts) {
    Released();
    battle->_State.SetValue(BattleState::Wait);  // as in the opening: no tick takes the model over
    active->IsAppear = false;
    auto appear = active->Appear();
    EXPECT_EQ(SentOut("Tavi"), 2) << "once at the opening, once now";
    AdvanceGameMs(50);
    EXPECT_EQ(active->_ActiveUnitTransform->LocalScale().x, 1.0f) << "100 ms first";
    // 1350 ms in total, just short of the 1400 ms that the three steps add up to; the next 150 ms
    // pass that mark.
    AdvanceGameMs(1300);
    EXPECT_FALSE(active->IsAppear) << "100 ms, the ball's 0.8 s, the model's 0.5 s";
    AdvanceGameMs(150);
    EXPECT_TRUE(appear.IsCompleted());
    EXPECT_TRUE(active->IsAppear);
    EXPECT_EQ(active->_ActiveUnitTransform->LocalPosition(), (Vector3{1.15f, 0.5f, 0.0f}));
    EXPECT_TRUE(active->UnitAnim->GetCurrentStateInfo().IsName("Wait"));
}

TEST_F(PartySwitch, TheEntranceSetsIsAppearOnlyAfterTheModelAndBallHaveFlown) {
    Released();
    auto incoming = Slot(2);
    incoming->IsAppear = false;
    auto change = units->ActiveChange(incoming);
    Frame(2);
    EXPECT_EQ(incoming->_ActiveUnitTransform->LocalScale().x, 0.0f);
    AdvanceGameMs(700);
    EXPECT_FALSE(incoming->IsAppear) << "the ball flies 0.8 s";
    // 1100 ms in total: the ball has landed, but the switch ends only at about 0.8 + 0.7 = 1.5 s.
    AdvanceGameMs(400);
    EXPECT_FALSE(incoming->IsAppear) << "the switch runs 0.7 s after the ball";
    EXPECT_TRUE(GameObject::Find("CharacterChange(Clone)"));
    Await(change);
    EXPECT_TRUE(incoming->IsAppear);
    EXPECT_EQ(incoming->_ActiveUnitTransform->LocalScale().x, 1.0f);
    EXPECT_EQ(Slot(1)->_ActiveUnitTransform->LocalScale().x, 0.0f) << "the outgoing model is gone";
    EXPECT_FALSE(GameObject::Find("CharacterChange(Clone)")) << "the switch effect is released";
}

}  // namespace
