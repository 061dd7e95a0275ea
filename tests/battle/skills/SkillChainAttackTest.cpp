/*
 * Checks skill routine 6, which strikes the active enemy ten times, in both trainer and boss
 * battles. StartOn prepares the battle and points enemy and calls at the side in play, so it has
 * to run before any other helper that reads them. One test scripts every random draw and runs the
 * routine alone; the other fires the skill as in play and follows it to the enemy's fall. Damage
 * stems from the striker's normal hit of 999 and a strength of Rate times ComboCount.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/DamageCalc.h"
#include "battle/skills/SkillRoutines.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Slot 2 (element 2, rarity 3 unless said) strikes the active enemy, also of element 2, for a normal hit of 999.
class SkillChainAttackTest : public SkillFixture {
  protected:
    // Stage 23 is the boss battle and other stages are treated as trainer battles. The unit rows
    // are loaded before Sortie and Start, so that the striker enters with the requested rarity.
    void StartOn(int stage, int rarity = 3) {
        auto striker = Unit(102, 2);
        striker["Rarerity"] = rarity;
        LoadRows<ClientUnitData>({Unit(101, 1), striker, Unit(103, 3)});
        Sortie(stage);
        Start(2);
        battle->BossCountDownTimer = 180;
        enemy = stage == 23 ? static_cast<EnemyCombatant*>(bosses->ActiveBoss.Get())
                            : static_cast<EnemyCombatant*>(trainers->ActiveTrainer.Get());
        calls = stage == 23 ? &bosses->calls : &trainers->calls;
        Slot(2)->Attack = 1332;  // a normal hit of 999 on a like element
        // Far more than ten hits can remove, so the enemy survives unless a test lowers its Hp.
        enemy->HpMax = enemy->Hp = 100000;
        // The hit chance: a draw of 50 still lands and 51 misses.
        SkillOf(2)->skillData->Arg5 = "50";
    }
    int Base() const {
        return battle->questData->BattleType == 2 ? DamageCalc::Unit2Boss(*Slot(2))
                                                  : DamageCalc::Unit2Trainer(*Slot(2));
    }
    // The hits and misses the enemy has shown.
    Lines Strikes() const {
        Lines strikes;
        // rfind with position 0 tests for a prefix. It filters out other recorded calls, such as
        // DeadCheck.
        for (const auto& call : *calls)
            if (call.rfind("Hit ", 0) == 0 || call.rfind("Miss ", 0) == 0) strikes.push_back(call);
        return strikes;
    }
    static int Sparks() {
        int n = 0;
        for (auto& fx : plat::FindObjectsOfType<plat::ParticleSystem>())
            if (fx->GetGameObject()->Name() == "UnitSkill_Enemy_ChainAttack(Clone)") ++n;
        return n;
    }

    // Borrowed from the battle's managers and null until StartOn. A new SetUp replaces the battle,
    // so StartOn must run again before either pointer is used.
    EnemyCombatant* enemy = nullptr;
    std::vector<std::string>* calls = nullptr;
};

TEST_F(SkillChainAttackTest, TenHitsLandOrMissByTheirDrawsOnTheActiveEnemyOfEitherBattle) {
    struct Case {
        int stage;
        int combo;  // strength = 15 x combo
        Lines strikes;
        int rarity = 3;  // of the striker; one without columns neither hits nor misses
    };
    // With combo 10 the strength is 150 percent: 999 x 1.5 / 10 = 149.85, cut to 149 per hit.
    // Combo 0 still shows its hits, with 0 damage.
    const Case cases[] = {
        {3,
         10,
         {"Hit Lumo 149", "Miss Lumo", "Hit Lumo 149", "Miss Lumo", "Hit Lumo 149", "Miss Lumo", "Hit Lumo 149",
          "Miss Lumo", "Hit Lumo 149", "Miss Lumo"}},
        {23,
         10,
         {"Hit Lumo 149", "Miss Lumo", "Hit Lumo 149", "Miss Lumo", "Hit Lumo 149", "Miss Lumo", "Hit Lumo 149",
          "Miss Lumo", "Hit Lumo 149", "Miss Lumo"}},
        {3,
         0,
         {"Hit Lumo 0", "Miss Lumo", "Hit Lumo 0", "Miss Lumo", "Hit Lumo 0", "Miss Lumo", "Hit Lumo 0", "Miss Lumo",
          "Hit Lumo 0", "Miss Lumo"}},
        {3, 10, {}, 4},
    };
    for (const auto& c : cases) {
        StartOn(c.stage, c.rarity);
        ASSERT_EQ(Base(), 999);
        battle->StateChange(BattleState::SkillActivation);
        GameOf(2)->Rate = 15.0f;
        GameOf(2)->ComboCount = c.combo;
        // Calls and draws left by the battle's start are dropped, so both lists hold only what the
        // routine does.
        calls->clear();
        Rand().ClearDraws();
        // Each hit takes one int and two floats in this order. Alternating 50 and 51 makes the
        // hits land and miss in turn.
        for (int i = 0; i < 10; ++i) Rand().PushInt(i % 2 == 0 ? 50 : 51).PushFloat(-1.0f).PushFloat(0.5f);
        const int64_t before = plat::Time::GameMicros();
        Await(SkillRoutines::Run(6, *SkillOf(2)));
        const int64_t tookMs = (plat::Time::GameMicros() - before) / 1000;
        EXPECT_GE(tookMs, 1500) << c.stage;
        EXPECT_LT(tookMs, 1600) << c.stage;
        EXPECT_EQ(Strikes(), c.strikes) << c.stage << " " << c.combo;
        // r, then x in [-1.8, -0.7], then y in [-1.5, 1], for each hit.
        const auto& draws = Rand().Draws();
        // Ten hits at three draws each. This holds for rarity 4 too, where no strike is shown.
        ASSERT_EQ(draws.size(), 30u);
        for (size_t i = 0; i < draws.size(); i += 3) {
            EXPECT_EQ(draws[i].Kind, plat::RandomDrawKind::Int);
            EXPECT_EQ(draws[i].Max, 100);
            EXPECT_FLOAT_EQ(static_cast<float>(draws[i + 1].Min), -1.8f);
            EXPECT_FLOAT_EQ(static_cast<float>(draws[i + 1].Max), -0.7f);
            EXPECT_FLOAT_EQ(static_cast<float>(draws[i + 2].Min), -1.5f);
            EXPECT_FLOAT_EQ(static_cast<float>(draws[i + 2].Max), 1.0f);
        }
        EXPECT_GT(Sparks(), 0);
        Frame(120);
        EXPECT_EQ(Sparks(), 0) << "the sparks remove themselves";
        // Rebuilds the fixture by hand so each case gets a fresh battle. The last SetUp is matched
        // by the TearDown that the framework runs after the test.
        TearDown();
        SetUp();
    }
}

// A full use: the hits bring the monster to 0 and it falls once, at the dead check after the routine.
TEST_F(SkillChainAttackTest, AnEnemyBroughtToZeroFallsOnceAtTheUsesDeadCheck) {
    StartOn(3);
    auto& row = *Slot(2)->UnitSkillData;
    row.EffectType = 11;
    row.Arg4 = "6";
    row.Arg5 = "99";
    // Seven hits of 149 make 1043, so the enemy reaches 0 on the seventh. The last three still
    // land, Hp stays at 0, and only one dead check follows.
    enemy->Hp = 1000;
    calls->clear();
    const float scale = plat::Time::TimeScale();
    Fire(2);
    ASSERT_TRUE(RunUntil([&] { return Log().Contains(plat::log::Level::Info, "Video Finish"); }, 400'000));
    // Set once the video has finished but before the routine strikes, so the ten hits use a
    // strength of 15 x 10.
    GameOf(2)->Rate = 15.0f;
    GameOf(2)->ComboCount = 10;
    UntilUseEnds(2);
    EXPECT_EQ(enemy->Hp, 0);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "DeadCheck"), 1);
    EXPECT_EQ(std::count(calls->begin(), calls->end(), "Hit Lumo 149"), 10);
    // Whatever the use does to the time scale, the value from before Fire must be back at its end.
    EXPECT_EQ(plat::Time::TimeScale(), scale);
}

}  // namespace
