/*
 * Exercises what changes a party unit's hit points: hits, misses, lethal blows, damage over time,
 * maximum-HP cuts, healing and paralysis. Most tests call Fighting first, which leaves a running
 * battle with the active unit and the enemy Lumo, then act on the unit directly or let Ticks pass.
 * Results are read from the unit's fields, the shared battle panel, the number popups, the sound
 * counts and the log. Tests that loop over cases rebuild the whole scene for each one, so no buff
 * or HP carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/DamageCalc.h"
#include "tests/battle/PartyCombatFixture.h"

using namespace plat;

namespace {

class PartyDamage : public PartyCombatFixture {
  protected:
    // The list goes into a local first, so that both iterators belong to the same object.
    bool Shows(const std::string& number) const {
        const auto shown = Numbers();
        return std::find(shown.begin(), shown.end(), number) != shown.end();
    }
    // A missing image or sprite reads as an empty name, so the comparison fails instead of
    // dereferencing null.
    static std::string SpriteOf(const Ref<Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
};

constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

TEST_F(PartyDamage, AHitIsScaledAndColouredByTheEnemysMatchup) {
    struct Case {
        std::string name;
        int slot;      // units of elements 1 to 3 against Lumo's 2
        int category;  // the cut buff of -50, 0 for none
        float factor;
        Color colour;
        float size;
    };
    const std::vector<Case> cases = {
        {"Normal", 1, 0, 1.0f, Color::Red(), 7.0f},
        {"Normal ignores both cuts", 1, 28, 1.0f, Color::Red(), 7.0f},
        {"Good halves by the lose cut", 3, 28, 0.5f, kYellow, 10.0f},
        {"Good without the cut", 3, 0, 1.0f, kYellow, 10.0f},
        {"the same element halves by the draw cut", 2, 27, 0.5f, kCyan, 5.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp before the body. Each pass therefore tears down the
        // previous scene first, and the scene of the last pass is left for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        Fighting(c.slot);
        lumo->Attack = 300;
        if (c.category) active->Buffs.Add(Permanent(c.category, -50.0f));
        // Read with the cut buff already in place, yet the factor is still applied below: the
        // expectation relies on the preview leaving the cut out.
        const int base = DamageCalc::Trainer2UnitPreview(1.0f);
        // With a base of 1 the halved cases would expect floor(0.5) = 0 damage and prove nothing.
        ASSERT_GT(base, 1);
        // Fractions are dropped: a base of 75 at 0.5 gives 37.5, so 37 points are lost.
        const int expected = static_cast<int>(std::floor(c.factor * static_cast<float>(base)));
        const int hp = active->Hp;
        active->Damage(1.0f, 0, false);
        EXPECT_EQ(active->Hp, hp - expected);
        EXPECT_EQ(units->battleUnitUI->CurrentHPText->GetText(), std::to_string(hp - expected));
        EXPECT_EQ(active->CurrentHPText->GetText(), std::to_string(hp - expected));
        EXPECT_TRUE(Shows(Number(std::to_string(expected), c.colour, c.size)));
        EXPECT_EQ(Plays("SE_009"), 1);
        AdvanceGameMs(1100);
        EXPECT_TRUE(Numbers().empty()) << "the number went back to its pool";
    }
}

TEST_F(PartyDamage, ALethalHitUsesThePartyGutsThenTheUnitsUnlessSuperDeadlyThenTheDeathCheck) {
    struct Case {
        std::string name;
        bool partyGuts, unitGuts, superDeadly;
        int hp;  // -1: the death check ran
    };
    const std::vector<Case> cases = {
        {"party guts", true, true, false, 1},
        {"party guts also beats a super-deadly hit", true, false, true, 1},
        {"the unit's guts", false, true, false, 1},
        {"the unit's guts does not hold a super-deadly hit", false, true, true, -1},
        {"no guts", false, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Fighting();
        // Large enough to exceed the unit's HP whatever the matchup, so only guts can keep it
        // alive.
        lumo->Attack = 100000;
        units->IsGuts = c.partyGuts;
        active->AbilityIsGuts = c.unitGuts;
        active->Damage(1.0f, 0, c.superDeadly);
        if (c.hp > 0) {
            EXPECT_EQ(active->Hp, c.hp);
            EXPECT_FALSE(active->IsDead);
            EXPECT_FALSE(units->IsGuts);
            // The party's guts is spent first and leaves the unit's own untouched. The flag
            // survives only where both were set, and is used up where the unit had to rely on it
            // alone.
            EXPECT_EQ(active->AbilityIsGuts, c.unitGuts && c.partyGuts);
        } else {
            EXPECT_EQ(active->Hp, 0);
            EXPECT_EQ(battle->CurrentState(), BattleState::PlayerDead);
            EXPECT_TRUE(active->IsDead);
        }
    }
}

TEST_F(PartyDamage, ABossHitAddsTheChargeBonusExceptOnItsOwnElementTable) {
    Sortie(23, {9001, 9002});
    // Queued before Playing, so that the value is waiting when the battle start makes its draw.
    Rand().PushInt(0);
    Playing();
    auto unit = units->ActiveUnit;
    auto boss = bosses->ActiveBoss;
    ASSERT_TRUE(boss);
    boss->Attack = 300;
    boss->netabareAttack = 25;
    const int hp = unit->Hp;
    // The preview leaves out the 25 of netabareAttack, which the hit adds as a flat amount when
    // the second argument is 0.
    const int base = DamageCalc::Boss2UnitPreview(1.0f, 0);
    ASSERT_GT(base, 0);
    unit->Damage(1.0f, 0, false);
    EXPECT_EQ(unit->Hp, hp - base - 25);
    // Both hits must start from the same HP for the second difference to stand alone.
    unit->Hp = hp;
    const int arashi = DamageCalc::Boss2UnitPreview(1.0f, 1);
    unit->Damage(1.0f, 1, false);
    EXPECT_EQ(unit->Hp, hp - arashi);
}

TEST_F(PartyDamage, AMissPlaysItsSoundAndARedMiss) {
    Fighting();
    const int hp = active->Hp;
    active->Miss();
    EXPECT_EQ(Plays("SE_016"), 1);
    EXPECT_TRUE(Shows(Number("Miss", Color::Red(), 7.0f)));
    EXPECT_EQ(active->Hp, hp);
}

// The limit of 30 counts as pinch from both sides: 40 - 10 = 30 starts it, 29 + 1 = 30 keeps it,
// and 31 is the first value to end it.
TEST_F(PartyDamage, PinchStartsAtThirtyPercentAndEndsOnlyAboveIt) {
    Fighting();
    active->HpMax = 100;
    active->Hp = 40;
    active->DotDamage(10, {});
    EXPECT_EQ(active->Hp, 30);
    EXPECT_TRUE(active->IsPinchAnim);
    EXPECT_EQ(Plays("SE_039"), 1);
    active->Hp = 29;
    active->Recover(1);
    EXPECT_TRUE(active->IsPinchAnim) << "30 of 100 is still pinch";
    active->Recover(1);
    EXPECT_FALSE(active->IsPinchAnim);
}

TEST_F(PartyDamage, AMaxHpDownCutsHpAndItsRemovalGivesOnlyTheMaximumBack) {
    Fighting();
    // The figures below rest on this: 20 % of 1000 is 200, which leaves a maximum of 800 and cuts
    // 950 HP down to it.
    ASSERT_EQ(active->DefaultHp, 1000);
    active->Hp = 950;
    auto down = Permanent(1008, 20.0f);
    active->Buffs.Add(down);
    EXPECT_EQ(active->HpMax, 800);
    EXPECT_EQ(active->Hp, 800);
    EXPECT_EQ(units->battleUnitUI->MaxHPText->GetText(), "800");
    EXPECT_EQ(units->battleUnitUI->HPSlider->MaxValue(), 800.0f);
    // Removal takes the same buff object that was added. The 150 HP lost to the cut stay lost.
    active->Buffs.Remove(down);
    EXPECT_EQ(active->HpMax, 1000);
    EXPECT_EQ(active->Hp, 800);
    EXPECT_EQ(units->battleUnitUI->MaxHPText->GetText(), "1000");
}

TEST_F(PartyDamage, ABenchUnitKilledByDamageOverTimeFallsWithoutADeathCheck) {
    Fighting();
    auto bench = Slot(2);
    bench->DotDamage(bench->Hp, {});
    EXPECT_TRUE(bench->IsDead);
    EXPECT_EQ(bench->Hp, 0);
    // The fall of the active unit would have moved the battle to PlayerDead.
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    // The flag and the HP change at once, while the icon and the frame colour are checked two
    // frames later.
    Frame(2);
    EXPECT_EQ(SpriteOf(bench->StateImage), "Battle_UnitIcon_Dead");
    EXPECT_EQ(bench->LifeFrameImage->GetColor(), Color::Gray());
    EXPECT_TRUE(UntilAttack()) << "the battle goes on";
}

// 5 / 100 x 777 is 38.850002 in single precision: the log quotes it in the general format.
TEST_F(PartyDamage, TheStressLogQuotesTheShareInTheGeneralFormat) {
    Fighting();
    active->Hp = 777;
    active->Buffs.Add(Permanent(1006, 5.0f));
    Ticks(10);
    EXPECT_EQ(Log().Count("StressValue : 5"), 1);
    EXPECT_EQ(Log().Count("StressValueHp : 38.85"), 1);
    // The log keeps the fraction but HP loses whole points: floor(38.85) = 38, and 777 - 38 = 739.
    EXPECT_EQ(active->Hp, 739);
}

TEST_F(PartyDamage, StressTakesItsShareOfCurrentHpEveryTenthTickAndLeavesABenchedUnit) {
    Fighting();
    active->Buffs.Add(Permanent(1006, 10.0f));
    Ticks(9);
    EXPECT_EQ(active->Hp, 1000);
    Ticks(1);
    EXPECT_EQ(active->Hp, 900);
    EXPECT_EQ(Log().Count("StressValue : 10"), 1);
    Ticks(10);
    EXPECT_EQ(active->Hp, 810) << "a share of current, not maximum, HP";
    // Thirty ticks are three more payouts, and each of them takes nothing.
    active->Hp = 1;
    Ticks(30);
    EXPECT_EQ(active->Hp, 1) << "floor(10 % of 1) is 0";

    // Stress holds only for the unit in front: on the bench the buff is dropped at the next tick,
    // long before a payout is due.
    auto bench = Slot(2);
    bench->Buffs.Add(Permanent(1006, 10.0f));
    Ticks(1);
    EXPECT_EQ(bench->Buffs.Count(), 0);
}

// The heal is 10 % of the maximum of 1000, so 100. A share of the current 500 would give only 50.
TEST_F(PartyDamage, RegenerationHealsItsShareOfMaximumHpEveryThirtyFirstTick) {
    Fighting();
    active->Hp = 500;
    active->Buffs.Add(Permanent(15, 10.0f));
    Ticks(30);
    EXPECT_EQ(active->Hp, 500);
    Ticks(1);
    EXPECT_EQ(active->Hp, 600);
}

TEST_F(PartyDamage, AHealShowsItsValueButHealsOnlyToTheMaximum) {
    Fighting();
    active->Hp = active->HpMax - 10;
    active->Recover(50);
    EXPECT_EQ(active->Hp, active->HpMax);
    const auto heals = Numbers();
    // A match at position 0 is a prefix test, since colour and size follow the value in the
    // string. The space keeps "500" from passing as 50.
    EXPECT_NE(std::find_if(heals.begin(), heals.end(), [](const std::string& s) { return s.rfind("50 ", 0) == 0; }),
              heals.end());
    EXPECT_EQ(units->battleUnitUI->CurrentHPText->GetText(), std::to_string(active->HpMax));
}

TEST_F(PartyDamage, TheBenchHealFlashesTheLifeFrameGreen) {
    Fighting();
    auto bench = Slot(2);
    bench->Hp = 100;
    bench->Recover();
    EXPECT_EQ(bench->Hp, 200) << "recovery 0.1 of 1000";
    AdvanceGameMs(200);
    const auto peak = bench->LifeFrameImage->GetColor();
    EXPECT_NEAR(peak.g, 1.0f, 0.01f);
    EXPECT_LT(peak.r, 0.1f) << "green after 0.2 s";
    // 450 ms in total, by which time the flash has faded back to white.
    AdvanceGameMs(250);
    EXPECT_EQ(bench->LifeFrameImage->GetColor(), Color::White());
}

TEST_F(PartyDamage, ParalysisFreezesTheModelWhereItIsAndADeathClearsItFirst) {
    Fighting();
    // Some ticks go by first, so that the freeze catches the model and the attack timer under way.
    Ticks(5);
    auto paralysis = Permanent(1010, 0.0f);
    active->Buffs.Add(paralysis);
    EXPECT_TRUE(active->IsParalysis);
    EXPECT_TRUE(units->ParalysisAnimation->IsPlaying("Paralysis"));
    const auto frozen = active->UnitAnim->GetCurrentStateInfo();
    const float timer = active->time;
    Ticks(10);
    EXPECT_EQ(active->UnitAnim->GetCurrentStateInfo().NormalizedTime, frozen.NormalizedTime);
    EXPECT_EQ(active->time, timer) << "the attack timer stands";
    active->Buffs.Remove(paralysis);
    EXPECT_FALSE(active->IsParalysis);
    EXPECT_FALSE(units->ParalysisAnimation->IsPlaying());
    // The model goes on in the state it was frozen in and must be given a speed above zero again,
    // or it would stay still.
    EXPECT_EQ(active->UnitAnim->GetCurrentStateInfo().Name, frozen.Name);
    EXPECT_GT(active->UnitAnim->Speed(), 0.0f);

    active->Buffs.Add(Permanent(1010, 0.0f));
    // Not awaited yet: the paralysis has to be gone and the fall playing as soon as the call
    // returns, while the badges change later in the same task.
    auto falls = active->Dead();
    EXPECT_FALSE(active->IsParalysis);
    EXPECT_TRUE(active->UnitAnim->GetCurrentStateInfo().IsName("Dead2"));
    AdvanceGameMs(800);
    EXPECT_NE(SpriteOf(active->StateImage), "Battle_UnitIcon_Dead") << "the badges wait 900 ms";
    Await(falls);
    EXPECT_EQ(SpriteOf(active->StateImage), "Battle_UnitIcon_Dead");
    EXPECT_EQ(SpriteOf(active->SkillImage), "SkillIcon_101_Off");
    EXPECT_EQ(active->SkillImage->GetColor(), (Color{0.35f, 0.35f, 0.35f, 1.0f}));
}

}  // namespace
