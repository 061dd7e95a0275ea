/*
 * Runs the numbered effect routines of the skill directly, without cut-in, video or notes, and
 * compares every buff then held with an expected list. StartWith builds a battle with chosen
 * rarities and puts it into the SkillActivation state; Run fills in the skill's arguments,
 * strength and targets and awaits the routine. Chance comes from scripted draws, so both outcomes
 * of a threshold can be tested. Buffs, arguments and fallen fighters outlast a Run, and for that
 * reason the loops clear the buffs before each case.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/skills/SkillRoutines.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The skill's ability 501 names 502 and 504 as its second and third; 505 is the upgrade row (its second
// 506), 507 the lottery's lowest tier.
class SkillRoutineTest : public SkillFixture {
  protected:
    void SetUp() override {
        // The base set-up loads its own ability rows, so the ones below must come after it.
        SkillFixture::SetUp();
        // Extends the fixture's row with Arg1 and Arg2, which link an ability to its second and
        // third.
        auto row = [](int id, int category, float value, int arg1 = 0, int arg2 = 0) {
            auto r = AbilityRow(id, category, value);
            r["Arg1"] = arg1;
            r["Arg2"] = arg2;
            return r;
        };
        Ability({row(501, 1, 0, 502, 504), row(502, 13, 4), row(504, 11, 7), row(505, 1, 0, 506), row(506, 13, 9),
                 row(507, 11, 0)});
    }
    // Slots 1 to 3 of the given rarities; slot 1 active; the battle held as a use holds it.
    void StartWith(std::vector<int> rarities, int stage = 3) {
        // Slot i gets the i-th rarity: {3, 5, 7} gives unit 101 rarity 3, 102 rarity 5 and 103
        // rarity 7. At least three values are needed. The unit table is replaced before Start so
        // that the party is built from it.
        std::vector<nlohmann::ordered_json> rows;
        for (int i = 0; i < 3; ++i) {
            auto unit = Unit(101 + i, i + 1);
            unit["Rarerity"] = rarities[static_cast<size_t>(i)];
            rows.push_back(unit);
        }
        LoadRows<ClientUnitData>(rows);
        Sortie(stage);
        Start(1);
        battle->BossCountDownTimer = 180;
        // A routine normally runs inside a use, so the state is set directly instead of firing the
        // skill.
        battle->StateChange(BattleState::SkillActivation);
    }
    // Runs routine n of the slot's skill with strength 10 (rate 2.5, 4 hits) on party slots 1 to 3 (slot 3
    // fallen) and both enemies (the second fallen).
    void Run(int n, int slot, const std::vector<std::pair<int, std::string>>& args) {
        auto skill = SkillOf(slot);
        for (const auto& [field, text] : args) {
            // The arguments are written into the skill's own row and stay there. A later run of
            // the same slot that leaves out a column therefore still sees the earlier value.
            auto& row = *skill->skillData;
            // Column n sits at index n - 1. Columns 2 to 4 have no entry, so args may name 1 or 5
            // to 10 and nothing else.
            std::string* fields[] = {&row.Arg1, nullptr,   nullptr,   nullptr,   &row.Arg5,
                                     &row.Arg6, &row.Arg7, &row.Arg8, &row.Arg9, &row.Arg10};
            *fields[field - 1] = text;
        }
        // The strength is the rate times the combo, 2.5 * 4 = 10, which is the 10 in most expected
        // lists.
        GameOf(slot)->Rate = 2.5f;
        GameOf(slot)->ComboCount = 4;
        // The fallen slot 3 is listed as a target on purpose. Whether it gets a buff then shows
        // which routines check for the living: routine 2 gives u3 its buff and routine 3 does not.
        units->UnitSkillSelectTargets = {Slot(1), Slot(2), Slot(3)};
        Slot(3)->IsDead = true;
        // Both lists are emptied so that targets do not pile up over repeated runs, and just the
        // one that fits the battle type is filled.
        skill->TrainerSkillSelectTargets.clear();
        skill->BossSkillSelectTargets.clear();
        // BattleType 2 marks the boss battle. In either battle the second enemy is marked fallen
        // but kept in the list.
        if (battle->questData->BattleType == 2) {
            for (auto& b : bosses->Bosses) skill->BossSkillSelectTargets.push_back(b);
            bosses->Boss(1)->IsDead = true;
        } else {
            for (auto& t : trainers->Trainers) skill->TrainerSkillSelectTargets.push_back(t);
            trainers->Trainer(1)->IsDead = true;
        }
        Await(SkillRoutines::Run(n, *skill));
    }
    // Every buff held, in order: "u1 501=10", "Lumo 502=4", with "/arg1" when one is stored.
    std::vector<std::string> Held() const {
        // Units come first, then trainers, then bosses, and within a fighter the buffs keep their
        // list order, so the comparison also checks the order in which a routine adds them. The g
        // format writes 10 and 0.125 without trailing zeros.
        std::vector<std::string> held;
        auto add = [&](const std::string& who, const Combatant& fighter) {
            for (const auto& buff : fighter.Buffs) {
                std::string line = fmt::format("{} {}={:g}", who, buff->AbilityID, buff->Value);
                if (buff->Arg1 != 0.0f) line += fmt::format("/{:g}", buff->Arg1);
                held.push_back(line);
            }
        };
        for (int slot = 1; slot <= 3; ++slot) add("u" + std::to_string(slot), *Slot(slot));
        for (auto& t : trainers->Trainers) add(t->TrainerData->Name, *t);
        for (auto& b : bosses->Bosses) add(b->BossData->Name, *b);
        return held;
    }
    // Covers fallen fighters too, because some routines buff them.
    void ClearBuffs() {
        for (int slot = 1; slot <= 3; ++slot)
            while (Slot(slot)->Buffs.Count() > 0) Slot(slot)->Buffs.RemoveAt(0);
        for (auto& t : trainers->Trainers)
            while (t->Buffs.Count() > 0) t->Buffs.RemoveAt(0);
        for (auto& b : bosses->Bosses)
            while (b->Buffs.Count() > 0) b->Buffs.RemoveAt(0);
    }
};

struct Case {
    const char* name;
    int routine;
    int rarity;  // of the skill's own unit: 3 slot 1, 5 slot 2, 7 slot 3
    std::vector<std::pair<int, std::string>> args;
    std::vector<int> draws;  // scripted 0-99 draws
    Lines held;
    // Game time the routine is expected to take; the test allows less than 100 ms on top.
    int waitMs = 0;
};

// Fits a party started with rarities 3, 5 and 7 in that order. Any other rarity falls through to
// slot 3.
int SlotOf(int rarity) {
    return rarity == 3 ? 1 : rarity == 5 ? 2 : 3;
}

// Columns 5, 6 and 7 hold the threshold for rarity 3, 5 and 7. A draw succeeds when it is not
// above the threshold: with 30, a draw of 30 succeeds and 31 fails; 0 accepts only 0, and -1
// accepts no draw from 0 to 99.
const std::vector<std::pair<int, std::string>> kThresholds = {{5, "30"}, {6, "0"}, {7, "-1"}};

TEST_F(SkillRoutineTest, EachRoutineAddsItsAbilitiesToItsTargetsInOrder) {
    // In routine 2 the second draw decides the enemy part: 40 meets column 5's 40 and Lumo gets
    // 501 at column 6's 6, while 41 misses. Routines 4, 5, 12 and 17 take the value of 502 from
    // the rarity's column, so 11, 22 or 33. Routine 15 stores a percentage, 12.5 becoming 0.125.
    // Routine 18 reads two columns: rarity 5 takes 2 from column 6 and 5 from column 9.
    const Case cases[] = {
        {"1 success gives the second, fallen enemies too", 1, 3, kThresholds, {30}, {"Lumo 502=10", "Brisk 502=10"}},
        {"1 failure gives the main", 1, 3, kThresholds, {31}, {"Lumo 501=10", "Brisk 501=10"}},
        {"1 threshold 0 takes a draw of 0", 1, 5, kThresholds, {0}, {"Lumo 502=10", "Brisk 502=10"}},
        {"1 threshold 0 refuses 1", 1, 5, kThresholds, {1}, {"Lumo 501=10", "Brisk 501=10"}},
        {"1 threshold -1 never", 1, 7, kThresholds, {0}, {"Lumo 501=10", "Brisk 501=10"}},
        {"1 threshold 99 always", 1, 7, {{7, "99"}}, {99}, {"Lumo 502=10", "Brisk 502=10"}},
        {"2 both parts",
         2,
         3,
         {{5, "40"}, {6, "6"}, {7, "50"}, {8, "50"}},
         {50, 40},
         {"u1 501=10", "u2 501=10", "u3 501=10", "Lumo 501=6"},
         1500},
        {"2 neither part",
         2,
         3,
         {{5, "40"}, {6, "6"}, {7, "50"}, {8, "50"}},
         {51, 41},
         {"u1 501=10", "u2 501=10", "u3 501=10"},
         1500},
        {"3", 3, 3, {}, {}, {"u1 501=10", "u2 501=10"}, 1500},
        {"4 rarity 3",
         4,
         3,
         {{5, "11"}, {6, "22"}, {7, "33"}},
         {},
         {"u1 501=10", "u1 502=11", "u2 501=10", "u2 502=11"}},
        {"5 rarity 5",
         5,
         5,
         {{5, "11"}, {6, "22"}, {7, "33"}},
         {},
         {"u1 501=10", "u1 502=22", "u2 501=10", "u2 502=22"}},
        {"12 rarity 7",
         12,
         7,
         {{5, "11"}, {6, "22"}, {7, "33"}},
         {},
         {"u1 501=10", "u1 502=33", "u2 501=10", "u2 502=33"}},
        {"17 rarity 7",
         17,
         7,
         {{5, "11"}, {6, "22"}, {7, "33"}},
         {},
         {"u1 501=10", "u1 502=33", "u2 501=10", "u2 502=33"}},
        {"11 rarity 5",
         11,
         5,
         {{5, "11"}, {6, "22"}, {7, "33"}},
         {},
         {"u1 501=10", "u1 502=22", "u2 501=10", "u2 502=22"}},
        {"11 rarity 7 only the main", 11, 7, {{5, "11"}, {6, "22"}, {7, "33"}}, {}, {"u1 501=10", "u2 501=10"}},
        {"7 living enemies", 7, 3, {}, {}, {"Lumo 501=10"}},
        {"8 living enemies", 8, 3, {}, {}, {"Lumo 501=10"}},
        {"9 success upgrades", 9, 3, {{5, "30"}, {8, "505"}}, {30}, {"u1 505=10", "u1 506=9", "u2 505=10", "u2 506=9"}},
        {"9 failure", 9, 3, {{5, "30"}, {8, "505"}}, {31}, {"u1 501=10", "u2 501=10"}},
        {"10", 10, 3, {}, {}, {"u1 501=10", "u2 501=10"}},
        {"13 success adds nothing", 13, 3, {{5, "30"}, {8, "UnitSkill_Unit_DefenseUp"}}, {30}, {}},
        {"13 failure", 13, 3, {{5, "30"}, {8, "UnitSkill_Unit_DefenseUp"}}, {31}, {"u1 501=10", "u2 501=10"}},
        {"15 rarity 3",
         15,
         3,
         {{5, "12.5"}, {8, "8"}},
         {},
         {"u1 501=10/0.125", "u1 502=8", "u2 501=10/0.125", "u2 502=8"}},
        {"15 rarity 7", 15, 7, {{7, "50"}, {10, "3"}}, {}, {"u1 501=10/0.5", "u1 502=3", "u2 501=10/0.5", "u2 502=3"}},
        {"16", 16, 3, {}, {}, {"u1 501=10", "u1 502=4", "u1 504=7", "u2 501=10", "u2 502=4", "u2 504=7"}},
        {"18 rarity 5",
         18,
         5,
         {{5, "1"}, {6, "2"}, {7, "3"}, {8, "4"}, {9, "5"}, {10, "6"}},
         {},
         {"u1 501=10", "u1 502=2", "u1 504=5", "u2 501=10", "u2 502=2", "u2 504=5"}},
    };
    StartWith({3, 5, 7});
    for (const auto& c : cases) {
        ClearBuffs();
        // Queued in the order the routine takes them.
        for (int d : c.draws) Rand().PushInt(d);
        const int64_t before = plat::Time::GameMicros();
        Run(c.routine, SlotOf(c.rarity), c.args);
        EXPECT_EQ(Held(), c.held) << c.name;
        // A draw left over would mean the routine rolled less often than the case says, and it
        // would also spill into the next case.
        EXPECT_EQ(Rand().Pending(), 0u) << c.name;
        const int64_t tookMs = (plat::Time::GameMicros() - before) / 1000;
        // Game time must fall from waitMs up to, but not including, waitMs + 100. A case of 1500
        // passes from 1500 to 1599 ms, and one without a wait must finish in under 100.
        EXPECT_GE(tookMs, c.waitMs) << c.name;
        EXPECT_LT(tookMs, c.waitMs + 100) << c.name;
    }
}

TEST_F(SkillRoutineTest, TheRefillOfRoutineTwoStopsTheGaugeAtAHundred) {
    StartWith({3, 5, 7});
    // The refill adds 20, so 50 becomes 70, while 95 would reach 115 and stops at 100.
    for (const auto& [from, to] : std::vector<std::pair<float, float>>{{95, 100}, {50, 70}}) {
        units->SkillGuage->SetValue(from);
        // The first draw, 0, wins the refill. The second, 99, misses the threshold of 40, so the
        // enemy part stays out.
        Rand().PushInt(0).PushInt(99);
        Run(2, 1, {{5, "40"}, {6, "6"}, {7, "50"}, {8, "50"}});
        EXPECT_FLOAT_EQ(units->SkillGuage->Value(), to) << from;
    }
}

TEST_F(SkillRoutineTest, ARarityWithoutColumnsFailsEveryDrawAndAddsNoRarityPart) {
    // Slot 1 gets rarity 4, which has no argument column of its own.
    StartWith({4, 5, 7});
    struct Rarity4Case {
        int routine;
        Lines held;
    };
    // A draw of 0 against thresholds of 99 would succeed for rarities 3, 5 and 7. Here routines 1
    // and 9 still take their failure branch, routine 14 drops to its lowest tier, and routines 4
    // and 18 add the main ability alone. Routine 15 adds nothing at all.
    const Rarity4Case cases[] = {
        {1, {"Lumo 501=10", "Brisk 501=10"}},
        {4, {"u1 501=10", "u2 501=10"}},
        {9, {"u1 501=10", "u2 501=10"}},
        {14, {"u1 507=2", "u2 507=2"}},
        {15, {}},
        {18, {"u1 501=10", "u2 501=10"}},
    };
    for (const auto& c : cases) {
        ClearBuffs();
        Rand().PushInt(0);
        Run(c.routine, 1, {{1, "507"}, {5, "99"}, {6, "99"}, {7, "99"}, {8, "505"}});
        EXPECT_EQ(Held(), c.held) << c.routine;
        // Not every routine here need take the queued draw, so what is left is dropped before the
        // next case.
        Rand().ClearScript();
    }
}

TEST_F(SkillRoutineTest, TheTieredLotteryPicksItsTierAndShowsItsEffectOnALivingActiveUnit) {
    struct Tier {
        std::vector<std::pair<int, std::string>> weights;
        float r;
        Lines held;
        const char* effect;
    };
    // Columns 5 and 6 are the weights for the rarity 3 unit. The top tier includes its limit: 0
    // wins with a weight of 0, and 10 wins with a weight of 10. With 10 and 80, a draw of 15 lands
    // in the middle tier, which gives half the strength, 5, and 25 lands in the lowest, which
    // gives ability 507 at 2.
    const Tier tiers[] = {
        {{{5, "0"}, {6, "0"}}, 0, {"u1 501=10", "u2 501=10"}, "UnitSkill_Unit_KelvoDefenseUp_G(Clone)"},
        {{{5, "10"}, {6, "80"}}, 10, {"u1 501=10", "u2 501=10"}, "UnitSkill_Unit_KelvoDefenseUp_G(Clone)"},
        {{{5, "10"}, {6, "80"}}, 15, {"u1 501=5", "u2 501=5"}, "UnitSkill_Unit_DefenseUp(Clone)"},
        {{{5, "10"}, {6, "80"}}, 25, {"u1 507=2", "u2 507=2"}, "UnitSkill_Unit_KelvoDefenseUp_B(Clone)"},
    };
    StartWith({3, 5, 7});
    for (const auto& t : tiers) {
        ClearBuffs();
        // This lottery draws a float, so the script is fed with PushFloat and not with the whole
        // numbers used by the other routines.
        Rand().PushFloat(t.r);
        auto args = t.weights;
        // Column 1 names the ability of the lowest tier. It is set in each case, though just the
        // last one reaches that tier.
        args.push_back({1, "507"});
        Run(14, 1, args);
        EXPECT_EQ(Held(), t.held) << t.r;
        EXPECT_TRUE(plat::GameObject::Find(t.effect)) << t.effect;
        Frame(200);  // the effect plays out and is released
        EXPECT_FALSE(plat::GameObject::Find(t.effect)) << t.effect;
    }
    // The active unit has fallen: the buffs go to the living, no effect loads.
    ClearBuffs();
    // Slot 1 falls as the active unit, and the skill of slot 2 runs instead. Its rarity 5 reads
    // columns 7 and 8. Slot 3 is fallen as well, so u2 is the one holder left.
    Slot(1)->IsDead = true;
    Rand().PushFloat(0);
    Run(14, 2, {{7, "0"}, {8, "0"}});
    EXPECT_EQ(Held(), (Lines{"u2 501=10"}));
    EXPECT_FALSE(plat::GameObject::Find("UnitSkill_Unit_KelvoDefenseUp_G(Clone)"));
}

TEST_F(SkillRoutineTest, InABossBattleTheEnemyPartsGoToTheBosses) {
    struct BossCase {
        int routine;
        std::vector<int> draws;
        Lines held;
    };
    // Routine 1 draws 31 against 30, fails and gives the main ability to both bosses, the fallen
    // one included. Routine 2 misses the refill with 99, then 0 meets 30 and adds column 6's 6 to
    // Lumo. Routine 7 reaches the living boss alone.
    const BossCase cases[] = {
        {1, {31}, {"Lumo 501=10", "Brisk 501=10"}},
        {2, {99, 0}, {"u1 501=10", "u2 501=10", "u3 501=10", "Lumo 501=6"}},
        {7, {}, {"Lumo 501=10"}},
    };
    // Stage 23 is the boss battle, so Run fills the boss target list.
    StartWith({3, 5, 7}, 23);
    for (const auto& c : cases) {
        ClearBuffs();
        for (int d : c.draws) Rand().PushInt(d);
        Run(c.routine, 1, {{5, "30"}, {6, "6"}, {7, "0"}, {8, "50"}});
        EXPECT_EQ(Held(), c.held) << c.routine;
    }
}

TEST_F(SkillRoutineTest, AFizzleShowsItsEffectOnTheActiveUnitOnly) {
    StartWith({3, 5, 7});
    // Slot 2 has rarity 5 and so reads column 6. A draw of 0 meets its threshold of 0, and in
    // routine 13 that outcome adds no buff and shows the effect named in column 8.
    Rand().PushInt(0);
    Run(13, 2, {{6, "0"}, {8, "UnitSkill_Unit_DefenseUp"}});
    EXPECT_EQ(Held(), Lines{});
    // The skill belongs to slot 2, yet the effect is expected under the figure of slot 1, the
    // active unit.
    auto figure = Slot(1)->_ActiveUnitTransform;
    ASSERT_TRUE(figure);
    plat::Ref<plat::Transform> effect;
    // The effect is looked for among the figure's direct children, because finding it by name in
    // the whole scene would not show whose it is. Instantiated objects carry the (Clone) ending.
    for (int i = 0; i < figure->ChildCount(); ++i)
        if (figure->GetChild(i)->GetGameObject()->Name() == "UnitSkill_Unit_DefenseUp(Clone)")
            effect = figure->GetChild(i);
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->LocalPosition().x, 0.75f);
    EXPECT_FLOAT_EQ(effect->LocalPosition().y, -1.65f);
    // Slot 2, the skill's own unit, is checked along with slot 3, so an effect placed on the user
    // instead of the active unit would be noticed.
    for (int slot : {2, 3})
        for (int i = 0; i < Slot(slot)->_ActiveUnitTransform->ChildCount(); ++i)
            EXPECT_NE(Slot(slot)->_ActiveUnitTransform->GetChild(i)->GetGameObject()->Name(),
                      "UnitSkill_Unit_DefenseUp(Clone)");
}

}  // namespace
