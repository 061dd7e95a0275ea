/*
 * Steps the routine of boss 1101 and its related ids through game time and checks when it winds
 * up, strikes, misses and plays its cut-in. The routine works in ticks of 100 ms: the entry tick
 * picks an attack, later ticks add to `time`, and the strike resets the cycle. Random draws are
 * scripted, so each is queued before the tick that takes it. A few extra frames usually follow a
 * strike before its result is read. Tests with several cases rebuild the fixture between them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "battle/AbilityCategory.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "foundation/AtlasManager.h"
#include "platform/assets/Content.h"
#include "platform/time/Time.h"
#include "tests/battle/enemy/routines/RoutineFixture.h"

namespace {

constexpr int kSpeedDown = static_cast<int>(AbilityCategory::AttackSpeedDown);
constexpr int kAccDown = static_cast<int>(AbilityCategory::AttackAccDown);

class KingVelmoraTest : public RoutineFixture {
  protected:
    // Game (and real) ms from the entry tick to the first hit, the strike drawn as a hit.
    std::pair<double, double> EntryToHit() {
        // Queued before the run because the strike takes it. With no accuracy-down on the boss,
        // even 0.99 is a hit.
        draws->PushFloat(0.99f);
        // `time` leaves zero on the entry tick, so the measured span holds the 30 ticks after it:
        // 30 x 100 ms = 3000 ms.
        RunUntil([&] { return Boss(0).time > 0.0f; });
        // Both clocks are read on the same frame, so the two results cover the same span and
        // differ only by the time scale.
        const int64_t game = plat::Time::GameMicros(), real = plat::Time::RealMicros();
        RunUntil([&] { return Hit(); });
        return {static_cast<double>(plat::Time::GameMicros() - game) / 1000.0,
                static_cast<double>(plat::Time::RealMicros() - real) / 1000.0};
    }
};

TEST_F(KingVelmoraTest, TheEntryTickWindsUpAndTheStrikeFallsOnTheThirtyFirstTickThenRepeatsWithTheSecondState) {
    BossController& king = Start(1101);
    AdvanceGameMs(100);
    EXPECT_TRUE(Playing("WaitAttack"));
    // isFirst is true while a pick is due; the entry tick makes the pick and clears it.
    EXPECT_FALSE(king.isFirst);
    EXPECT_EQ(king.attackType, 1);
    // The wind-up lasts 3 s here, and the animation is scaled to fill it.
    EXPECT_FLOAT_EQ(king.animationSpeed, king.BaseAnimationTime / 3.0f);
    AdvanceGameMs(2900);
    EXPECT_FALSE(Hit());
    // Thirty float additions of 0.1 end just short of 3, so the 30th tick does not strike and the
    // 31st does.
    EXPECT_FLOAT_EQ(king.time, 2.9999993f);
    draws->PushFloat(0.5f);
    AdvanceGameMs(100);
    Frame(3);
    EXPECT_TRUE(Hit());
    // The strike sets isFirst and zeroes `time`, which makes the next tick an entry tick again.
    EXPECT_TRUE(king.isFirst);
    EXPECT_EQ(king.time, 0.0f);
    // Restores the unit's HP, so that the next Hit() can only come from the second strike.
    Heal();
    AdvanceGameMs(100);
    EXPECT_TRUE(Playing("WaitAttack2"));
    AdvanceGameMs(2900);
    EXPECT_FALSE(Hit());
    draws->PushFloat(0.5f);
    AdvanceGameMs(100);
    Frame(3);
    EXPECT_TRUE(Hit());
}

TEST_F(KingVelmoraTest, TheStrikeTickIsTheSameAtEveryFrameStepAndHalvesInRealTimeAtDoubleSpeed) {
    for (int64_t step : {10'000, 16'000, 33'333}) {
        SCOPED_TRACE(step);
        SetFrameStep(step);
        Start(1199);
        const auto [game, real] = EntryToHit();
        // A hit is noticed only at the end of a frame, so the tolerance is one frame step, for
        // example 33.333 ms at the longest one.
        EXPECT_NEAR(game, 3000.0, static_cast<double>(step) / 1000.0);
        // The test framework has already called SetUp once and will call TearDown at the end, so
        // each pass tears down first and then sets up again to keep the calls paired.
        TearDown();
        SetUp();
    }
    SetFrameStep(10'000);
    Start(1101);
    // At double speed 3000 ms of game time pass in 1500 ms of real time. The scale is global
    // state, so it is put back to 1 below.
    plat::Time::SetTimeScale(2.0f);
    const auto [game, real] = EntryToHit();
    EXPECT_NEAR(game, 3000.0, 20.0);
    EXPECT_NEAR(real, 1500.0, 10.0);
    plat::Time::SetTimeScale(1.0f);
}

TEST_F(KingVelmoraTest, AttackSpeedDownSlowsTheSliderAndTheWindUpAndAtOneHundredStopsTheStrike) {
    BossController& king = Start(1101);
    // A slow-down of 50 % halves what each tick adds, 0.1 to 0.05, and stretches the 3 s wind-up
    // to 6 s for the animation. The last argument, 0, makes the buff permanent.
    AddBuff(king, kSpeedDown, 50.0f, 0.0f);
    AdvanceGameMs(100);
    EXPECT_FLOAT_EQ(king.time, 0.05f);
    EXPECT_FLOAT_EQ(king.animationSpeed, king.BaseAnimationTime / 6.0f);
    AdvanceGameMs(100);
    EXPECT_FLOAT_EQ(king.time, 0.1f);
    // The two buffs add up to 100 %, so `time` stops growing and even 10 s bring no strike. No
    // draw is queued, as none is due.
    AddBuff(king, kSpeedDown, 50.0f, 0.0f);
    AdvanceGameMs(10000);
    EXPECT_FALSE(Hit());
}

TEST_F(KingVelmoraTest, OneDrawDecidesTheMissAgainstTheBossesAccuracyDown) {
    struct Case {
        const char* what;
        // In percent, and compared with a draw from 0 to 1. The strike misses when the draw is
        // below avoid / 100: 0.29 misses against 30, while 0.3 already hits.
        float avoid;  // the boss's AttackAccDown total
        float draw;
        bool hit;
    };
    const Case cases[] = {
        {"just inside", 30.0f, 0.29f, false}, {"on the edge", 30.0f, 0.3f, true}, {"none", 0.0f, 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BossController& king = Start(1101);
        if (c.avoid > 0.0f) AddBuff(king, kAccDown, c.avoid, 0.0f);
        // Thirty ticks bring the boss to the brink of its strike; the tick after the push is the
        // one that takes the draw.
        AdvanceGameMs(3000);
        draws->PushFloat(c.draw);
        AdvanceGameMs(100);
        Frame(3);
        EXPECT_EQ(Hit(), c.hit);
        // The draw is taken on a miss as well, and even when there is no accuracy-down to test it
        // against.
        EXPECT_EQ(draws->Pending(), 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(KingVelmoraTest, TheCutInFreezesForItsGameTimeHitsWithPairOneOnEveryUseAndReturnsToPlay) {
    LoadRows<ClientAbilityData>({{{"AbilityID", 55}, {"Category", 13}, {"KeepType", 1}, {"KeepValue", 30}}});
    BossController& king = Start(1101);
    LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1},
                                           {"RateID", 1},
                                           {"DamageRate1", 2.0},
                                           {"Speed1", 3.0},
                                           {"AbilityID1", 55},
                                           {"DamageRate2", 1.0},
                                           {"Speed2", 2.0},
                                           {"AbilityID2", 0},
                                           {"CutinTime", 1500}}});
    king.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
    // The wind-up of a special is Speed divided by the pair's speed: 6 / 3 = 2 s for pair 1 and 6
    // / 2 = 3 s for pair 2.
    king.Speed = 6.0f;
    king.HpMax = 5000;
    // 1500 of 5000 is 30 %, so both triggers are met at once and the second special follows
    // without further loss of HP.
    king.Hp = 1500;  // below the 70 % and the 40 % triggers
    AdvanceGameMs(100);
    // AttackRate holds the attack number, with 0 for the special, then its damage rate and its
    // wind-up in seconds.
    EXPECT_EQ(std::get<0>(king.AttackRate), 0);
    EXPECT_FLOAT_EQ(std::get<2>(king.AttackRate), 2.0f);
    EXPECT_TRUE(Playing("Wait"));
    AdvanceGameMs(1900);
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    // The cut-in starts about 2000 ms in and lasts 1500 ms. At 3400 ms the battle is still frozen;
    // at 3600 ms it is back in play and the hit has landed.
    AdvanceGameMs(1400);
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    EXPECT_FALSE(Hit());
    AdvanceGameMs(200);
    Frame(3);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_TRUE(Hit());
    ASSERT_EQ(unit->Buffs.Count(), 1);
    EXPECT_EQ(unit->Buffs[0]->AbilityID, 55);
    EXPECT_EQ(king.SpecialSkillUseCount, 1);
    // The second use is timed by pair 2 but strikes with pair 1 again.
    const int first = unit->HpMax - unit->Hp;
    Heal();
    EXPECT_EQ(std::get<0>(king.AttackRate), 0);
    EXPECT_FLOAT_EQ(std::get<2>(king.AttackRate), 3.0f);
    ASSERT_TRUE(RunUntil([&] { return king.SpecialSkillUseCount == 2 && Hit(); }));
    // DamageRate2 is half of DamageRate1 and AbilityID2 is 0, so the same damage and the same
    // ability show that pair 1 was used again.
    EXPECT_EQ(unit->HpMax - unit->Hp, first);
    EXPECT_EQ(unit->Buffs[0]->AbilityID, 55);
}

TEST_F(KingVelmoraTest, ACutInWhoseUnitIsGoneStillEndsInPlayWithOneErrorLine) {
    BossController& king = Start(1101);
    LoadRows<ClientBossSpecialSkillData>(
        {{{"SpecialSkillID", 1}, {"RateID", 1}, {"DamageRate1", 2.0}, {"Speed1", 3.0}, {"CutinTime", 1000}}});
    king.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
    king.HpMax = 5000;
    // 60 % of the HP passes only the 70 % trigger, so a single special is due.
    king.Hp = 3000;
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::SkillActivation; }));
    // Taken away only after the cut-in has begun, so the routine finds no unit when the freeze
    // ends. The battle must still leave SkillActivation, and isFirst must be set for the next
    // pick.
    units->ActiveUnit = nullptr;
    AdvanceGameMs(1100);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(log->Count("Boss routine failed: no active unit for the cut-in"), 1);
    EXPECT_TRUE(king.isFirst);
    units->ActiveUnit = unit;
}

TEST_F(KingVelmoraTest, EachKindOfThisSetRunsItsRoutineOverItsWholeRangeAndTheIdBetweenRunsNone) {
    struct Case {
        int id;
        bool runs;
    };
    // Both ends of the ranges 1101-1199, 1301-1400 and 1701-1800 are tried, with the single ids
    // 1002 and 1004. 1200 lies between two ranges, so no pick is made and isFirst stays set.
    const Case cases[] = {{1101, true}, {1199, true}, {1002, true}, {1301, true}, {1400, true},
                          {1004, true}, {1701, true}, {1800, true}, {1200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        draws->SetStrict(false);
        enemyRows.clear();
        BossController& boss = Start(c.id);
        AdvanceGameMs(200);
        // The entry tick of a routine makes its pick and winds up.
        EXPECT_EQ(!boss.isFirst, c.runs);
        EXPECT_EQ(Playing("WaitAttack") || Playing("WaitAttack4"), c.runs);
        TearDown();
        SetUp();
    }
}

TEST_F(KingVelmoraTest, ASpecialWhoseAbilityNamesNoRowStrikesOnceAndTheCycleGoesOn) {
    BossController& king = Start(1101);
    LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1},
                                           {"RateID", 1},
                                           {"DamageRate1", 1.0},
                                           {"Speed1", 3.0},
                                           {"AbilityID1", 999},
                                           {"CutinTime", 100}}});
    king.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
    king.HpMax = 5000;
    king.Hp = 3000;
    draws->SetStrict(false);
    AdvanceGameMs(5000);
    EXPECT_EQ(king.SpecialSkillUseCount, 1);
    EXPECT_EQ(log->Count("Boss ability 999 has no row"), 1);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    // A nonzero attack number means that the next pick was an ordinary attack, so the cycle went
    // on after the special.
    EXPECT_NE(std::get<0>(king.AttackRate), 0);
}

TEST_F(KingVelmoraTest, ThePreviewShowsTheComingHitColouredByTheMatchup) {
    struct Case {
        int unitElement;
        plat::Color colour;
    };
    const Case cases[] = {{1, {0.196f, 0.431f, 1.0f, 1.0f}},  // the same element: weak
                          {3, {1.0f, 0.784f, 0.196f, 1.0f}},  // the boss loses: normal
                          {2, {1.0f, 0.117f, 0.215f, 1.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitElement);
        // Set before the start because the entry tick already works out the preview and its
        // colour.
        SetUnitElement(c.unitElement);
        BossController& king = Start(1101);
        AdvanceGameMs(100);
        ASSERT_TRUE(manager->battleBossUI);
        const auto& text = *manager->battleBossUI->TargetTempDamageText;
        EXPECT_EQ(text.GetText(), std::to_string(king.targetTempDamage));
        EXPECT_GT(king.targetTempDamage, 0);
        EXPECT_FLOAT_EQ(text.GetColor().r, c.colour.r);
        EXPECT_FLOAT_EQ(text.GetColor().g, c.colour.g);
        EXPECT_FLOAT_EQ(text.GetColor().b, c.colour.b);
        TearDown();
        SetUp();
    }
}

TEST_F(KingVelmoraTest, AGaugeSpriteThatLoadsSlowlyAtTheCycleEndGivesNoSecondStrike) {
    BossController& king = Start(1101);
    AdvanceGameMs(3000);
    // Dropped right before the strike tick, so that the gauge sprite has to be loaded again and
    // meets the delay set below.
    AtlasManager::ReleaseAll();
    plat::assets::Content::Instance().SetLatency("CommonIconAtlas", std::chrono::milliseconds(150));
    draws->PushFloat(0.5f);  // one strike, one draw
    AdvanceGameMs(100);
    Frame(3);
    ASSERT_TRUE(Hit());
    const int once = unit->HpMax - unit->Hp;
    // Four more ticks outlast the 150 ms load. A strike repeated while the sprite was loading
    // would show as further damage.
    AdvanceGameMs(400);
    EXPECT_EQ(unit->HpMax - unit->Hp, once);
    EXPECT_FALSE(log->Contains("Boss routine failed"));
    EXPECT_FALSE(king.isFirst);  // the next cycle has wound up
    plat::assets::Content::Instance().SetLatency("CommonIconAtlas", std::chrono::milliseconds(0));
}

TEST_F(KingVelmoraTest, AWaitingKingCountsItsTimedBuffsDownAndAFallenOneDoesNot) {
    Build({1101, 1102});
    MakeActive(0);
    SetState(BattleState::Play);
    auto waiting = AddBuff(Boss(1), 13, 1.0f, 0.1f);
    auto lasting = AddBuff(Boss(1), 13, 1.0f, 0.0f);
    // Two buffs that run out on the same tick stand on either side of the permanent one, so
    // removing the first must not make the pass skip or drop another.
    AddBuff(Boss(1), 13, 1.0f, 0.1f);
    auto fallen = AddBuff(Boss(0), 13, 1.0f, 0.5f);
    Boss(0).IsDead = true;
    AdvanceGameMs(100);
    ASSERT_EQ(Boss(1).Buffs.Count(), 1);
    EXPECT_EQ(Boss(1).Buffs[0], lasting);
    EXPECT_FLOAT_EQ(fallen->Time, 0.5f);
    (void)waiting;
}

}  // namespace

namespace {

// A waiting king counts its timed buffs down by 100 ms on every tick, from the first one on, while the active
// king winds up and strikes.
TEST_F(KingVelmoraTest, AWaitingKingCountsItsBuffsDownOnEveryTickBesideAStrikingOne) {
    Build({1101, 1102});
    for (int id : {1101, 1102}) {
        auto row = attack;
        row["EnemyID"] = id;
        LoadRows<ClientBossAttackData>({row});
    }
    for (int i = 0; i < 2; ++i) {
        Boss(i).BossAttackRateData = ClientBossAttackData::Instance()->Find(1101 + i);
        // The AI keeps its own pointer to the rate data, so it has to be changed together with the
        // boss's.
        if (Boss(i).BossAI) Boss(i).BossAI->rateData = Boss(i).BossAttackRateData;
    }
    MakeActive(0);
    Boss(0).IsChangeFirst = true;
    auto buff = AddBuff(Boss(1), 13, 10.0f, 5.0f);
    SetState(BattleState::Play);
    std::vector<float> seen;
    for (int tick = 1; tick <= 4; ++tick) {
        AdvanceGameMs(100);
        seen.push_back(buff->Time);
    }
    // Each tick takes 0.1 s off: 5.0 becomes 4.9 on the first tick and 4.6 on the fourth.
    EXPECT_NEAR(seen[0], 4.9f, 1e-4f);
    EXPECT_NEAR(seen[1], 4.8f, 1e-4f);
    EXPECT_NEAR(seen[3], 4.6f, 1e-4f);
    draws->PushFloat(0.5f);
    // With the 400 ms above this makes 3100 ms, or 31 ticks: the active king strikes on the last,
    // and the waiting one's buff stands at 5.0 - 3.1 = 1.9.
    AdvanceGameMs(2700);
    Frame(3);
    EXPECT_EQ(draws->Pending(), 0u) << "the active king drew for its strike on its 31st tick";
    EXPECT_NEAR(buff->Time, 1.9f, 1e-3f) << "31 ticks of the waiting king";
}

}  // namespace
