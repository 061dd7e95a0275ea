/*
 * Checks how ability rows become buffs on a unit, a trainer or a boss, and how those buffs are
 * totalled, spent and deleted. BuffManager's functions work on the combatant passed in: the row
 * found by ability ID decides whether an add stores a timed or counted buff in its Buffs or acts
 * at once. The totals read that same collection, and GetUnitValue also spends charges of
 * count-limited cuts, which PreviewUnitValue leaves alone. The matchup sums differ in taking a
 * list of buffs and judging it by the active unit and trainer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BuffManager.h"
#include "data/master/MasterError.h"
#include "platform/reactive/Subscription.h"
#include "tests/battle/BattleRulesFixture.h"

namespace {

using battle_test::BattleRulesFixture;
using C = AbilityCategory;

constexpr int kAttackUp = 100;  // timed AttackUp 10 for 5 s
constexpr int kDebuff = 200;    // timed AttackDown 40, a debuff
constexpr int kHeal = 300;      // instant heal of 25 %
// Instant like the heal but of category 1, so it shows that an instant row outside the heal
// category neither heals nor is stored.
constexpr int kInstantOther = 400;
constexpr int kCutTwice = 500;  // DamageCutCount 30 for two hits
// Same category and numbers as kCutTwice under its own ID. An add with an ID already held
// refreshes that buff, so a second ID is needed to have two cuts side by side.
constexpr int kCutOther = 501;
const plat::Vector3 kAt{1, 2, 3};

class BuffManagerTest : public BattleRulesFixture {
  protected:
    plat::Ref<UnitController> unit;
    plat::Ref<battle_test::FakeTrainer> trainer;
    plat::Ref<battle_test::FakeBoss> boss;

    void SetUp() override {
        BattleRulesFixture::SetUp();
        // KeepValue feeds two fields: an add of kAttackUp starts with Time 5, and the forms that
        // take charges from the row also start with Count 5. The Arg1 of 7 reaches the buff
        // through the unit's row form; the trainer's and the boss's row forms leave 0.
        LoadRows<ClientAbilityData>({
            {{"AbilityID", kAttackUp},
             {"Category", 1},
             {"Value", 10.0},
             {"KeepType", 1},
             {"KeepValue", 5},
             {"Arg1", 7}},
            {{"AbilityID", kDebuff}, {"Category", 1001}, {"BuffType", 2}, {"Value", 40.0}, {"KeepValue", 5}},
            {{"AbilityID", kHeal}, {"Category", 10}, {"IsInstance", true}, {"Value", 25.0}},
            {{"AbilityID", kInstantOther}, {"Category", 1}, {"IsInstance", true}, {"Value", 25.0}},
            {{"AbilityID", kCutTwice}, {"Category", 12}, {"Value", 30.0}, {"KeepValue", 2}},
            {{"AbilityID", kCutOther}, {"Category", 12}, {"Value", 30.0}, {"KeepValue", 2}},
        });
        unit = MakeActiveUnit(1);
        // A quarter of 1001 is 250.25, so the expected heal of 250 also shows that the fraction is
        // dropped. A round maximum would hide that.
        unit->HpMax = 1001;
        trainer = MakeActiveTrainer(1);
        trainer->HpMax = 1001;
        boss = MakeActiveBoss(1);
        boss->HpMax = 1001;
    }
};

// What one owner's collection said while an add ran twice.
struct Notices {
    int Adds = 0, Replaces = 0;
};

TEST_F(BuffManagerTest, EveryAddFormMakesOneBuffAndRefreshesItInPlace) {
    using Add = std::function<void()>;
    // Before the second add the buff is set to Value 99, Time 1 and Count 3, and the expected
    // numbers tell what the refresh did. Value 99 was kept, 45 replaced, and 144 is 99 + 45. Time
    // 5 was reset and 1 kept. Count stays 3 in all forms. Arg1 is not refreshed either: the form
    // that passes 2.5 and then 9 ends with 2.5.
    const struct {
        const char* Name;
        Combatant* Owner;
        Add First, Second;
        float Value, Time;
        int Count;
        float Arg1;
    } cases[] = {
        {"unit from the row keeps Value and Count, resets Time", unit.Get(),
         [&] { BuffManager::Add(*unit, kAttackUp); }, [&] { BuffManager::Add(*unit, kAttackUp); }, 99, 5, 3, 7},
        {"unit value form replaces Value", unit.Get(), [&] { BuffManager::Add(*unit, kAttackUp, 30.0f, kAt); },
         [&] { BuffManager::Add(*unit, kAttackUp, 45.0f, kAt); }, 45, 5, 3, 0},
        {"unit value form with Arg1", unit.Get(), [&] { BuffManager::Add(*unit, kAttackUp, 30.0f, 2.5f, kAt); },
         [&] { BuffManager::Add(*unit, kAttackUp, 45.0f, 9.0f, kAt); }, 45, 5, 3, 2.5f},
        {"trainer value form adds up and keeps Time", trainer.Get(),
         [&] { BuffManager::Add(*trainer, kAttackUp, 30.0f, kAt); },
         [&] { BuffManager::Add(*trainer, kAttackUp, 45.0f, kAt); }, 144, 1, 3, 0},
        {"trainer from the row", trainer.Get(), [&] { BuffManager::Add(*trainer, kAttackUp); },
         [&] { BuffManager::Add(*trainer, kAttackUp); }, 99, 5, 3, 0},
        {"boss from the row", boss.Get(), [&] { BuffManager::Add(*boss, kAttackUp); },
         [&] { BuffManager::Add(*boss, kAttackUp); }, 99, 5, 3, 0},
        {"boss adding to Value", boss.Get(), [&] { BuffManager::Add(*boss, kAttackUp, 30.0f, true, kAt); },
         [&] { BuffManager::Add(*boss, kAttackUp, 45.0f, true, kAt); }, 144, 5, 3, 0},
        {"boss replacing Value", boss.Get(), [&] { BuffManager::Add(*boss, kAttackUp, 30.0f, false, kAt); },
         [&] { BuffManager::Add(*boss, kAttackUp, 45.0f, false, kAt); }, 45, 5, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        while (c.Owner->Buffs.Count() > 0) c.Owner->Buffs.RemoveAt(0);
        // The observers are attached after the owner's old buffs are gone, so the counters see
        // nothing but this case's two adds. Several cases share an owner, which makes the emptying
        // necessary.
        Notices seen;
        auto adds = c.Owner->Buffs.ObserveAdd().Subscribe([&](const auto&) { ++seen.Adds; });
        auto replaces = c.Owner->Buffs.ObserveReplace().Subscribe([&](const auto&) { ++seen.Replaces; });
        c.First();
        ASSERT_EQ(c.Owner->Buffs.Count(), 1);
        // Refers to the stored buff itself and not to a copy, so the values written below are what
        // the second add finds. The later address comparison shows that the refresh kept this
        // object.
        BuffData& buff = *c.Owner->Buffs[0];
        EXPECT_EQ(buff.AbilityID, kAttackUp);
        EXPECT_EQ(buff.Category, 1);
        EXPECT_EQ(buff.KeepType, 1);
        EXPECT_EQ(buff.Time, 5.0f);
        // Made distinct so the second add shows what it keeps.
        buff.Value = 99.0f;
        buff.Time = 1.0f;
        buff.Count = 3;
        c.Second();
        ASSERT_EQ(c.Owner->Buffs.Count(), 1);
        EXPECT_EQ(c.Owner->Buffs[0].get(), &buff);
        EXPECT_EQ(buff.Value, c.Value);
        EXPECT_EQ(buff.Time, c.Time);
        EXPECT_EQ(buff.Count, c.Count);
        EXPECT_EQ(buff.Arg1, c.Arg1);
        // The second add changes the buff in place yet is still announced, as a replace and not as
        // another add. Whoever shows buffs from these notices depends on that.
        EXPECT_EQ(seen.Adds, 1);
        EXPECT_EQ(seen.Replaces, 1);
    }
}

// The unit's row form takes its 5 charges from KeepValue, while the value forms of unit and
// trainer start at 0. The boss's value form takes the 5 from the row as well.
TEST_F(BuffManagerTest, NewBuffsTakeTheirChargesFromTheRowOnlyInTheRowForms) {
    BuffManager::Add(*unit, kAttackUp);
    BuffManager::Add(*trainer, kAttackUp, 30.0f);
    BuffManager::Add(*boss, kAttackUp, 30.0f, false);
    EXPECT_EQ(unit->Buffs[0]->Count, 5);
    EXPECT_EQ(trainer->Buffs[0]->Count, 0);
    EXPECT_EQ(boss->Buffs[0]->Count, 5);
    // The old buff has to go first: with it still there, the next add would be a refresh and keep
    // its Count of 5, and the start value of a new buff would stay unseen.
    BuffManager::Del(*unit, kAttackUp);
    BuffManager::Add(*unit, kAttackUp, 30.0f);
    EXPECT_EQ(unit->Buffs[0]->Count, 0);
}

// The two resistances add up to 50 %, so 40 becomes 20; applied one after the other they would
// give 22.4. The trainer's add at the end stores the full 40.
TEST_F(BuffManagerTest, EveryUnitAddWeakensADebuffByTheUnitsResistance) {
    unit->Abilities = {AbilityRow(C::SuperDeadlyDebuffLessEffective, 30),
                       AbilityRow(C::SuperDeadlyDebuffLessEffective, 20)};
    const std::function<void()> adds[] = {
        [&] { BuffManager::Add(*unit, kDebuff); },
        [&] { BuffManager::Add(*unit, kDebuff, 40.0f); },
        [&] { BuffManager::Add(*unit, kDebuff, 40.0f, 1.0f); },
    };
    for (const auto& add : adds) {
        while (unit->Buffs.Count() > 0) unit->Buffs.RemoveAt(0);
        add();
        ASSERT_EQ(unit->Buffs.Count(), 1);
        EXPECT_EQ(unit->Buffs[0]->Value, 20.0f);
    }
    BuffManager::Add(*trainer, kDebuff, 40.0f);
    EXPECT_EQ(trainer->Buffs[0]->Value, 40.0f);
}

TEST_F(BuffManagerTest, InstantRowsHealAPercentOfMaxHpAndAreNotStored) {
    BuffManager::Add(*unit, kHeal, 25.0f, kAt);
    EXPECT_EQ(unit->Hp, 250);
    // The second instant row must leave Hp at 250, and neither of the two rows may end up in
    // Buffs.
    BuffManager::Add(*unit, kInstantOther, 25.0f);
    EXPECT_EQ(unit->Hp, 250);
    EXPECT_EQ(unit->Buffs.Count(), 0);

    BuffManager::Add(*trainer, kHeal, 25.0f, kAt);
    BuffManager::Add(*trainer, kHeal);
    BuffManager::Add(*trainer, kInstantOther, 25.0f);
    // Two equal entries: the value form and the row form both heal the trainer, and the third add,
    // outside the heal category, sends no heal.
    EXPECT_EQ(trainer->Calls.Heals, (std::vector<int>{250, 250}));
    EXPECT_EQ(trainer->Buffs.Count(), 0);

    BuffManager::Add(*boss, kHeal);
    BuffManager::Add(*boss, kHeal, 25.0f, false, kAt);
    // Two heal adds leave a single heal here, unlike the trainer's, although both of them play
    // their effect.
    EXPECT_EQ(boss->Calls.Heals, (std::vector<int>{250}));
    EXPECT_EQ(boss->Buffs.Count(), 0);
    // Every add still plays the row's effect, at the position when one is given.
    ASSERT_EQ(boss->Calls.Effects.size(), 2u);
    // The second member of a recorded effect is an optional position: unset for the row form, and
    // the given kAt for the form that takes one.
    EXPECT_FALSE(boss->Calls.Effects[0].second);
    EXPECT_EQ(boss->Calls.Effects[1].second->x, kAt.x);
}

// The row is looked up before anything is stored or shown, so a failed add leaves no buff on any
// of the three and no effect on the trainer.
TEST_F(BuffManagerTest, AnIdWithoutARowFailsEveryAddAndAddsNothing) {
    constexpr int kMissing = 999;
    EXPECT_THROW(BuffManager::Add(*unit, kMissing), MasterLookupError);
    EXPECT_THROW(BuffManager::Add(*unit, kMissing, 1.0f), MasterLookupError);
    EXPECT_THROW(BuffManager::Add(*unit, kMissing, 1.0f, 1.0f), MasterLookupError);
    EXPECT_THROW(BuffManager::Add(*trainer, kMissing), MasterLookupError);
    EXPECT_THROW(BuffManager::Add(*trainer, kMissing, 1.0f), MasterLookupError);
    EXPECT_THROW(BuffManager::Add(*boss, kMissing), MasterLookupError);
    EXPECT_THROW(BuffManager::Add(*boss, kMissing, 1.0f, true), MasterLookupError);
    // Counts cannot be negative, so a sum of zero means that all three collections are empty.
    EXPECT_EQ(unit->Buffs.Count() + trainer->Buffs.Count() + boss->Buffs.Count(), 0);
    EXPECT_TRUE(trainer->Calls.Effects.empty());
}

TEST_F(BuffManagerTest, UnitTotalsFollowTheirCategorysRule) {
    GiveBuff(*unit, C::AttackUp, 10);
    GiveBuff(*unit, C::AttackUp, 15);
    GiveBuff(*unit, C::AttributeWinDamageUp, 10);
    GiveBuff(*unit, C::AttributeWinDamageUp, 30);
    GiveBuff(*unit, C::AttributeDrawLoseDamageDown, 50);
    GiveBuff(*unit, C::AttributeDrawLoseDamageDown, 50);
    GiveBuff(*unit, C::PenetrateUp, 50);
    // Plain categories add: 10 + 15. The win bonus is a factor built from 30 alone, 1 + 30 / 100,
    // where a sum would give 1.4. The draw and lose cut multiplies what each buff leaves, 0.5 x
    // 0.5.
    EXPECT_EQ(BuffManager::GetUnitValue(*unit, C::AttackUp), 25.0f);
    EXPECT_FLOAT_EQ(BuffManager::GetUnitValue(*unit, C::AttributeWinDamageUp), 1.3f);
    EXPECT_EQ(BuffManager::GetUnitValue(*unit, C::AttributeDrawLoseDamageDown), 0.25f);
    // Without a buff the answer is 0, not a neutral factor of 1, so a caller that multiplies has
    // to treat 0 as no buff.
    EXPECT_EQ(BuffManager::GetUnitValue(*unit, C::AttributeLoseDamageDown), 0.0f);
    // A buff of 50 is held, yet this category has no total. Its presence is what counts, and
    // CheckBuff is the way to ask for it.
    EXPECT_EQ(BuffManager::GetUnitValue(*unit, C::PenetrateUp), 0.0f);
    EXPECT_TRUE(BuffManager::CheckBuff(*unit, C::PenetrateUp));
    EXPECT_FALSE(BuffManager::CheckBuff(*unit, C::AttackDown));
    // Returns the matching buffs themselves, in the order in which they were added.
    auto found = BuffManager::GetUnitValues(*unit, C::AttributeWinDamageUp);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Value, 10.0f);
    EXPECT_EQ(found[1]->Value, 30.0f);
}

TEST_F(BuffManagerTest, EnemyTotalsSumOnlyTheirListedCategories) {
    GiveBuff(*trainer, C::AttackUp, 10);
    GiveBuff(*trainer, C::AttackUp, 15);
    GiveBuff(*trainer, C::StressDebuff, 15);
    GiveBuff(*boss, C::EnemySkillProbDown, 4);
    GiveBuff(*boss, C::AttributeWinDamageUp, 30);
    EXPECT_EQ(BuffManager::GetEnemyValue(*trainer, C::AttackUp), 25.0f);
    // The trainer does hold a StressDebuff of 15; the total is 0 because the category is not among
    // those summed for enemies. The boss's AttributeWinDamageUp of 30 reads 0 for the same reason,
    // though a unit gets a factor from it.
    EXPECT_EQ(BuffManager::GetEnemyValue(*trainer, C::StressDebuff), 0.0f);
    EXPECT_EQ(BuffManager::GetEnemyValue(*trainer, C::DefenceDown), 0.0f);
    EXPECT_EQ(BuffManager::GetEnemyValue(*boss, C::EnemySkillProbDown), 4.0f);
    EXPECT_EQ(BuffManager::GetEnemyValue(*boss, C::AttributeWinDamageUp), 0.0f);
}

TEST_F(BuffManagerTest, CountLimitedCutsSpendOneChargePerQueryAndGoAtExactlyZero) {
    BuffManager::Add(*unit, kCutTwice);
    BuffManager::Add(*unit, kCutOther, 5.0f);  // a value form: no charges
    for (int i = 0; i < 100; ++i) ASSERT_EQ(BuffManager::PreviewUnitValue(*unit, C::DamageCutCount), 35.0f);
    // The charges start at 2 and 0, since the hundred previews took none. The first query gives 30
    // + 5 and leaves 1 and -1; the second gives 35 again and leaves 0 and -2, which removes the
    // first buff; the third gives 5 and leaves -3.
    EXPECT_EQ(BuffManager::GetUnitValue(*unit, C::DamageCutCount), 35.0f);
    EXPECT_EQ(BuffManager::GetUnitValue(*unit, C::DamageCutCount), 35.0f);
    ASSERT_EQ(unit->Buffs.Count(), 1);
    EXPECT_EQ(BuffManager::GetUnitValue(*unit, C::DamageCutCount), 5.0f);
    EXPECT_EQ(unit->Buffs[0]->AbilityID, kCutOther);
    // Removal tests for exactly zero after the decrement. A buff that starts at 0 steps past it to
    // -1 and so is never used up.
    EXPECT_EQ(unit->Buffs[0]->Count, -3);
}

// The last argument of GiveBuff is the ability ID. Two buffs share ID 7, and two share a category
// under different IDs, so both ways of deleting have an earlier match that they must leave.
TEST_F(BuffManagerTest, DeletionRemovesOnlyTheLatestMatch) {
    GiveBuff(*unit, C::AttackUp, 1, 0, 7);
    GiveBuff(*unit, C::DefenceUp, 2, 0, 8);
    GiveBuff(*unit, C::AttackUp, 3, 0, 7);
    GiveBuff(*unit, C::DefenceUp, 4, 0, 9);
    // Takes the buff of value 3, the later of the two with ID 7. The category delete then takes
    // value 4 although its ID is 9, and the ID 42, which no buff has, changes nothing.
    BuffManager::Del(*unit, 7);
    BuffManager::DelCategory(*unit, C::DefenceUp);
    BuffManager::Del(*unit, 42);
    std::vector<float> left;
    for (const auto& buff : unit->Buffs) left.push_back(buff->Value);
    EXPECT_EQ(left, (std::vector<float>{1, 2}));
}

TEST_F(BuffManagerTest, MatchupListsSumValueAndArg1ByTheFightingPairsMatchups) {
    auto a = std::make_shared<BuffData>(), b = std::make_shared<BuffData>();
    a->Value = 10, a->Arg1 = 1;
    b->Value = 20, b->Arg1 = 2;
    const std::vector<BuffManager::Buff> list{a, b};
    // Unit 1 beats trainer 2; the trainer's hit on it is Normal.
    MakeActiveUnit(1);
    MakeActiveTrainer(2);
    // The first number sums Value, 10 + 20, when the unit's attack is Good. The second sums Arg1,
    // 1 + 2, and goes by the trainer's matchup against the unit.
    EXPECT_EQ(BuffManager::AttributeAttackDamageCutUp(list), std::make_pair(30.0f, 3.0f));
    EXPECT_EQ(BuffManager::AttributeProbWinDamageUpEtcDown(list), std::make_pair(30.0f, 3.0f));
    // Same elements: no Good, and the trainer's hit is Weak, which only the second list counts.
    MakeActiveTrainer(1);
    EXPECT_EQ(BuffManager::AttributeAttackDamageCutUp(list), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(BuffManager::AttributeProbWinDamageUpEtcDown(list), std::make_pair(0.0f, 3.0f));
    // Sums Value whatever the matchup: still 30 with the pair that turned the other two Value sums
    // to 0.
    EXPECT_EQ(BuffManager::CriticalDamageUpProbUp_2(list), 30.0f);
}

}  // namespace
