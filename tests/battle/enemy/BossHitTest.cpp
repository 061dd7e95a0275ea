/*
 * Checks what a hit does to a boss: the HP it takes, the number it shows, and the follow-ups such
 * as reflected damage, attack gain, life steal and death. Fight builds the sortie, puts the first
 * boss on stage and gives the unit an attack of 1000, so expected values can be worked out from
 * that number. Numbers on screen are read while they rise, and cases that share one battle let
 * them run out before the next hit. Cases that need a fresh battle call TearDown and SetUp at the
 * end of each round, which leaves the fixture set up for the closing TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/AbilityCategory.h"
#include "platform/anim/Animation.h"
#include "platform/assets/Content.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

using C = AbilityCategory;

class BossHitTest : public BossFixture {
  protected:
    // Bosses of these ids with boss 1 on stage in Play, and a unit whose plain hit deals 1000 at a matchup of
    // rate 1 (unit element 2 against boss element 1 is Normal).
    void Fight(const std::vector<int>& ids, int unitElement = 2) {
        // The boss must exist before it can be made active, and it is active before Play begins.
        // Clearing the recorded passes at the end leaves only those caused by the test itself.
        Build(ids);
        MakeActive(0);
        unit->Attack = 1000;
        unit->HpMax = unit->Hp = 100000;
        SetUnitElement(unitElement);
        SetState(BattleState::Play);
        routines->passes.clear();
    }

    void AddUnitBuff(C category, float value) {
        auto buff = std::make_shared<BuffData>();
        // The value is a percentage whose meaning depends on the category: 80 in
        // AttributeDrawLoseDamageDown leaves 80% of a hit, while 20 in AttributeWinDamageDown
        // takes 20% away.
        buff->Category = static_cast<int32_t>(category);
        buff->Value = value;
        buff->KeepType = BuffData::kKeepPermanent;
        unit->Buffs.Add(buff);
    }

    // The one number rising over the stage now.
    plat::Ref<plat::TextMesh> Number() {
        auto texts = RisingTexts();
        // Records a failure if there are none or several, yet still returns, so callers check the
        // result with ASSERT_TRUE before using it.
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? plat::Ref<plat::TextMesh>() : texts.back();
    }
};

// The flags build up one after another: the first two open a counter phase, the third closes it
// and the fourth opens the second. The buff lowers the hit from 1000 to 800, but the share is
// taken from the raw 1000: 20% gives 200 in the first phase and 50% gives 500 in the second. Taken
// from 800 it would be 160 and 400.
TEST_F(BossHitTest, TheCounterBossReflectsAShareOfTheRawHitInItsTwoCounterPhases) {
    struct Case {
        const char* name;
        std::vector<bool> flags;  // IsAttackMode .. IsAttackMode_3
        int reflected;
    };
    const Case cases[] = {
        {"no phase", {false, false, false, false}, 0},
        {"first counter phase", {true, true, false, false}, 200},
        {"between the phases", {true, true, true, false}, 0},
        {"second counter phase", {true, true, true, true}, 500},
    };
    Fight({1001});
    AddUnitBuff(C::AttributeDrawLoseDamageDown, 80.0f);
    BossController& boss = Boss(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on the same boss and unit, so both start each one at full HP.
        boss.Hp = boss.HpMax;
        unit->Hp = unit->HpMax;
        boss.IsAttackMode = c.flags[0];
        boss.IsAttackMode_1 = c.flags[1];
        boss.IsAttackMode_2 = c.flags[2];
        boss.IsAttackMode_3 = c.flags[3];
        routines->passes.clear();
        // The hit is started without waiting for its end; after one frame the HP has moved and the
        // numbers are up to be read.
        boss.Damage().Forget();
        Frame();
        // The boss's number in red, and the unit's blue one for what it took back.
        std::vector<std::string> shown;
        for (const auto& text : RisingTexts()) {
            if (text->GetColor() == plat::Color::Red()) {
                EXPECT_EQ(text->CharacterSize(), 7.0f);
            }
            shown.push_back(text->GetText() + (text->GetColor() == plat::Color::Red() ? " red" : " blue"));
        }
        std::vector<std::string> expected{"800 red"};
        if (c.reflected > 0) expected.push_back(std::to_string(c.reflected) + " blue");
        // Both lists are sorted because the order in which the two numbers are found is not part
        // of the rule.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(boss.Hp, boss.HpMax - 800);
        EXPECT_EQ(unit->Hp, unit->HpMax - c.reflected);
        EXPECT_EQ(routines->Of("No1").size(), c.reflected > 0 ? 1u : 0u);
        // Lets the numbers disappear, so the next case finds only its own.
        AdvanceGameMs(1100);
    }
}

// The expected value is a running total on one boss: types 2, 4 and 6 add 30 each, while 3 and 1
// leave it at 60 and 90. Five hits of 1000 use up the 5000 HP, which leaves none for a sixth case.
TEST_F(BossHitTest, TheChargingBossGainsAttackOnlyDuringEvenWindUps) {
    Fight({1004});
    BossController& boss = Boss(0);
    struct Case {
        int attackType;
        int gained;
    };
    for (const Case c : {Case{2, 30}, Case{4, 60}, Case{3, 60}, Case{6, 90}, Case{1, 90}}) {
        SCOPED_TRACE(c.attackType);
        boss.attackType = c.attackType;
        draws->PushFloat(1.0f);  // no life steal
        Await(boss.Damage());
        EXPECT_EQ(boss.netabareAttack, c.gained);
    }
}

// Both sides of the limit: 1000 HP minus 1000 is 0 and kills, 1001 leaves 1 and does not. The boss
// is alone in its sortie, so its death also clears the stage.
TEST_F(BossHitTest, AHitThatEmptiesTheHpRunsTheDeathCheckAndOneThatLeavesOneDoesNot) {
    for (int hp : {1000, 1001}) {
        SCOPED_TRACE(hp);
        Fight({1000});
        Boss(0).Hp = hp;
        draws->PushFloat(1.0f);  // no life steal
        Await(Boss(0).Damage());
        EXPECT_EQ(Boss(0).Hp, hp - 1000);
        EXPECT_EQ(Boss(0).IsDead, hp == 1000);
        EXPECT_EQ(battle->CurrentState(), hp == 1000 ? BattleState::StageClear : BattleState::Play);
        TearDown();
        SetUp();
    }
}

// The life-steal draw comes with every hit, as on the trainer side, so a scripted draw after it stays in
// step whether or not the unit steals.
TEST_F(BossHitTest, EveryHitDrawsForLifeStealAndOnlyAUnitThatStealsHeals) {
    struct Case {
        float steal, draw;
        int healed;  // 5% of the 1000 dealt
    };
    // The limit is inclusive: with a rate of 40 a draw of 0.4 steals and 0.41 does not. With a
    // rate of 0 the draw is still used up.
    for (const Case& c : {Case{0.0f, 0.5f, 0}, Case{40.0f, 0.41f, 0}, Case{40.0f, 0.4f, 50}}) {
        SCOPED_TRACE(c.steal);
        Fight({1000});
        Boss(0).Hp = Boss(0).HpMax = 100000;
        unit->Abilities.clear();
        if (c.steal > 0.0f) {
            ClientAbilityData::Data steal;
            steal.Category = static_cast<int32_t>(C::LifeSteelUp);
            steal.Value = c.steal;
            steal.ActivateType = 1;
            unit->Abilities = {steal};
        }
        // Far below the maximum, so the 50 healed cannot be cut off by it.
        unit->Hp = 500;
        // The 0.75 left unused by the previous case is still queued, because the draws outlive
        // TearDown, and it would be taken as this case's steal draw.
        draws->ClearScript();
        draws->PushFloat(c.draw).PushFloat(0.75f);
        Await(Boss(0).Damage());
        EXPECT_EQ(Boss(0).Hp, 100000 - 1000);
        EXPECT_EQ(unit->Hp - 500, c.healed);
        EXPECT_EQ(draws->Pending(), 1u) << "one draw for the steal, the next one left";
        TearDown();
        SetUp();
    }
}

// With several buffs the last one counts alone: 50 then 20 gives 1500 less 20%, so 1200, where the
// first alone would give 750. A reduction of 150% would turn the hit into -750, and it stops at 0
// instead.
TEST_F(BossHitTest, AWinningHitIsLoweredByTheUnitsLastWinDamageDownButNeverHeals) {
    struct Case {
        std::vector<float> downs;
        int shown;
    };
    // Unit element 1 beats boss element 1's neighbour 2: a Good hit of 1500.
    const Case cases[] = {{{}, 1500}, {{20.0f}, 1200}, {{50.0f, 20.0f}, 1200}, {{150.0f}, 0}};
    AddEnemyRow(1001, 2);
    Fight({1001}, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        unit->Buffs.Clear();
        for (float v : c.downs) AddUnitBuff(C::AttributeWinDamageDown, v);
        Boss(0).Hp = Boss(0).HpMax;
        Boss(0).Damage().Forget();
        Frame();
        auto shown = Number();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetText(), std::to_string(c.shown));
        EXPECT_EQ(shown->CharacterSize(), 10.0f);
        EXPECT_EQ(Boss(0).Hp, Boss(0).HpMax - c.shown);
        AdvanceGameMs(1100);
    }
}

// On the active boss both the shared display and the boss's own text follow the HP. The benched
// boss takes 9000 with 5000 HP and stops at 0; its number hangs from its own transform, the shared
// display stays at 4700 and the battle stays in Play.
TEST_F(BossHitTest, FixedDamageShowsBlueOnTheActiveBossAndASlotNumberOnABenchedOneWithoutADeathCheck) {
    Fight({1000, 1000});
    Await(Boss(0).Damage(300));
    auto shown = Number();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetText(), "300");
    EXPECT_EQ(shown->GetColor(), plat::Color::Blue());
    EXPECT_EQ(manager->battleBossUI->CurrentHPText->GetText(), "4700");
    EXPECT_EQ(Boss(0).CurrentHPText->GetText(), "4700");
    AdvanceGameMs(1100);

    Await(Boss(1).Damage(9000));
    EXPECT_EQ(Boss(1).Hp, 0);
    EXPECT_EQ(Boss(1).CurrentHPText->GetText(), "0");
    EXPECT_EQ(manager->battleBossUI->CurrentHPText->GetText(), "4700");
    shown = Number();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetTransform()->Parent().Get(), Boss(1).GetTransform().Get());
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
}

// 4900 plus 300 would be 5200, which is cut to 5000, and the display shows the cut value.
TEST_F(BossHitTest, AHealNeverRaisesHpAboveItsMaximum) {
    Fight({1000});
    Boss(0).Hp = 4900;
    Boss(0).Recover(300);
    EXPECT_EQ(Boss(0).Hp, 5000);
    EXPECT_EQ(manager->battleBossUI->CurrentHPText->GetText(), "5000");
}

TEST_F(BossHitTest, AMissShowsMissInGray) {
    Fight({1000});
    Await(Boss(0).Miss());
    auto shown = Number();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetText(), "Miss");
    EXPECT_EQ(shown->GetColor(), plat::Color::Gray());
}

TEST_F(BossHitTest, ADeathPlaysItsFallThenMarksTheSlotAndTheLastOfTheTrioMarksTheFirst) {
    struct Case {
        int id;
        int marked;
    };
    // Both sorties start with 1005 and 1006, so only the third id decides. 1601 marks its own slot
    // at index 2; 1007 marks the slot at index 0 instead.
    for (const Case c : {Case{1601, 2}, Case{1007, 0}}) {
        SCOPED_TRACE(c.id);
        Fight({1005, 1006, c.id});
        BossController& boss = Boss(2);
        // Called directly, without a hit before it. The dead flag, the lower enemy count and the
        // animation are there after one frame, while the icon waits for the end of the fall,
        // somewhere between 850 and 950 ms.
        auto task = boss.Dead();
        Frame();
        EXPECT_TRUE(boss.IsDead);
        EXPECT_EQ(battle->CurrentEnemyCount.Value(), 2);
        EXPECT_TRUE(boss.BossAnim->IsPlaying("Dead2"));
        AdvanceGameMs(850);
        EXPECT_FALSE(Boss(c.marked).DeadIconImage->Enabled());
        AdvanceGameMs(100);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_TRUE(Boss(c.marked).DeadIconImage->Enabled());
        EXPECT_EQ(SpriteOf(Boss(c.marked).DeadIconImage), "Battle_EHensei_Dead");
        TearDown();
        SetUp();
    }
}

}  // namespace

namespace {

TEST_F(BossHitTest, ABrokenEffectCostsOnlyTheEffectNeitherTheHitNorTheEntry) {
    auto& content = plat::assets::Content::Instance();
    // Both templates throw while their object is being built, and they are registered before the
    // fight begins. The error must end in the log and go no further: the hit still takes its 1000
    // HP and adds the 30 of an even wind-up, and the change still brings the second boss on stage
    // in Play.
    for (const char* name : {"Buff_AttackUp", "CharacterChange"})
        content.RegisterTemplate(
            plat::Template{name, [](plat::Ref<plat::GameObject>) { throw std::runtime_error("broken effect"); }});
    Fight({1004, 1000});
    Boss(0).attackType = 2;
    draws->PushFloat(1.0f);  // no life steal
    Await(Boss(0).Damage());
    EXPECT_EQ(Boss(0).netabareAttack, 30);
    EXPECT_EQ(Boss(0).Hp, Boss(0).HpMax - 1000);
    EXPECT_TRUE(log->Contains("Boss effect skipped"));

    Await(manager->ActiveChange(manager->Bosses[1]));
    EXPECT_EQ(manager->ActiveBoss.Get(), &Boss(1));
    EXPECT_TRUE(Boss(1).IsAppear);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
}

}  // namespace
