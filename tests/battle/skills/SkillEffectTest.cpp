/*
 * Runs whole skill uses in a running battle and checks which fighters end up with the buff, how
 * strong it is and how long the use takes to close. The tests change the skill row or the learned
 * passives, fire slot 1 through the fixture, press the notes where the hit count matters, and read
 * the result from the fighters' Buffs lists. One battle serves several cases, so old buffs are
 * cleared before a new use, and a change to the skill row stays until another line overwrites it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

class SkillEffectTest : public SkillFixture {
  protected:
    // Returns at the first buff with the ability, so a second copy goes unnoticed. When nothing
    // matches, value is left as it was, which lets a caller preset a mark such as -1.
    static bool Holds(const Combatant& fighter, int abilityID, float* value = nullptr) {
        for (const auto& buff : fighter.Buffs)
            if (buff->AbilityID == abilityID) {
                if (value) *value = buff->Value;
                return true;
            }
        return false;
    }
    // Gathers both sides into one list, skipping empty references, and then empties each fighter's
    // buff list from the front. Fallen fighters are cleared too, since a buff can land on them.
    void ClearBuffs() {
        std::vector<Combatant*> all;
        for (auto& unit : units->Units)
            if (unit) all.push_back(unit.Get());
        for (auto& t : trainers->Trainers)
            if (t) all.push_back(t.Get());
        for (auto& b : bosses->Bosses)
            if (b) all.push_back(b.Get());
        for (auto* fighter : all)
            while (fighter && fighter->Buffs.Count() > 0) fighter->Buffs.RemoveAt(0);
    }
    // Who holds the skill's ability after one use: party slots as "u1".."u3", enemies by name.
    std::vector<std::string> Use(int target) {
        // Without this, holders from the previous use would be counted again. The target must be
        // written before the skill is fired, and it remains on slot 1's row afterwards.
        ClearBuffs();
        Slot(1)->UnitSkillData->Target = target;
        Fire();
        UntilUseEnds();
        std::vector<std::string> holders;
        // The result follows a fixed order of slots, trainers and bosses. The expected lists are
        // compared element by element, so they must use the same order.
        for (int slot = 1; slot <= 3; ++slot)
            if (Holds(*Slot(slot), 501)) holders.push_back("u" + std::to_string(slot));
        for (auto& t : trainers->Trainers)
            if (t && Holds(*t, 501)) holders.push_back(t->TrainerData->Name);
        for (auto& b : bosses->Bosses)
            if (b && Holds(*b, 501)) holders.push_back(b->BossData->Name);
        return holders;
    }
    using Names = std::vector<std::string>;
};

TEST_F(SkillEffectTest, TheTargetColumnChoosesWhoGetsTheBuffInATrainerBattle) {
    // Slot 2 is made the active unit while the skill belongs to slot 1. That separates target 1
    // (the skill's own unit, u1) from target 4 (the active unit, u2).
    Start(2);
    // With Brisk fallen, targets 11 and 12 give Lumo alone, while 13 still reaches both trainers.
    trainers->Trainer(1)->IsDead = true;
    struct Case {
        int target;
        Names holders;
    };
    const Case cases[] = {
        {1, {"u1"}}, {4, {"u2"}}, {11, {"Lumo"}}, {12, {"Lumo"}}, {13, {"Lumo", "Brisk"}}, {14, {}}, {0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Use(c.target), c.holders) << c.target;
    // Slot 3 falls only now, so that target 3 shows it leaves out a fallen party member.
    Slot(3)->IsDead = true;
    EXPECT_EQ(Use(3), (Names{"u1", "u2"}));
}

TEST_F(SkillEffectTest, TheTargetColumnChoosesTheBossesInABossBattle) {
    // The stage has to be chosen before Start, which loads and sets up the battle from these
    // values.
    Sortie(23);
    Start();
    ASSERT_EQ(bosses->Bosses.size(), 2u);
    // Marks the bosses other than the active one as fallen. Target 11 then gives the active boss
    // alone, and 13 gives both, fallen or not.
    for (auto& boss : bosses->Bosses) boss->IsDead = boss != bosses->ActiveBoss;
    const std::string active = bosses->ActiveBoss->BossData->Name;
    EXPECT_EQ(Use(11), (Names{active}));
    EXPECT_EQ(Use(13), (Names{"Lumo", "Brisk"}));
    EXPECT_EQ(Use(21), (Names{}));
}

TEST_F(SkillEffectTest, AChosenTargetComesFromATapOrAfterTenSecondsFromTheSkillsOwnUnit) {
    Start();
    ClearBuffs();
    // Target 2 stops for a choice, so the Use helper does not fit here: it would run straight on
    // without a tap. The row keeps this target for the second use below.
    Slot(1)->UnitSkillData->Target = 2;
    Fire();
    ASSERT_TRUE(RunUntil([&] { return units->IsUnitSkillSelect; }));
    AdvanceGameMs(3000);
    EXPECT_TRUE(Shown(SkillOf(1)->cutin) == false);  // the cut-in waits for the choice
    ASSERT_TRUE(Tap(Slot(3)->GetGameObject()));
    EXPECT_FALSE(units->IsUnitSkillSelect);
    UntilUseEnds();
    EXPECT_TRUE(Holds(*Slot(3), 501));
    EXPECT_FALSE(Holds(*Slot(1), 501));

    ClearBuffs();
    Fire();
    ASSERT_TRUE(RunUntil([&] { return units->IsUnitSkillSelect; }));
    // 9900 ms stays just under the ten-second limit and the next 200 ms pass it, at 10100 ms in
    // all.
    AdvanceGameMs(9900);
    EXPECT_TRUE(units->IsUnitSkillSelect);
    AdvanceGameMs(200);
    EXPECT_FALSE(units->IsUnitSkillSelect);
    EXPECT_TRUE(Log().Contains("No target was chosen in time"));
    UntilUseEnds();
    EXPECT_TRUE(Holds(*Slot(1), 501));
}

TEST_F(SkillEffectTest, TheBuffIsTheRateTimesTheHitsScaledByTheComboPassives) {
    Chart(Notes({{"don", "500"}, {"don", "1000"}}));
    // Ability 520 is the bonus that the passives name in their value2. It must be in the table
    // along with 501, the skill's own ability.
    Ability({AbilityRow(501, 1, 0), AbilityRow(520, 1, 7)});
    struct Case {
        std::vector<Passive> learned;
        int hits;
        float value;
        bool bonus;
    };
    // Each hit is worth 0.05, so two hits make 0.10, the full combo of this chart. Passives 221
    // and 222 both add ability 520 on a full combo. With 222 alone a lesser combo is scaled by
    // 0.8, so one hit gives 0.05 * 0.8 = 0.04; with 221 learned as well it stays 0.05. Zero hits
    // still leave a buff, with value 0.
    const Case cases[] = {
        {{}, 2, 0.10f, false},
        {{{221, 0, 520}}, 2, 0.10f, true},
        {{{221, 0, 520}}, 1, 0.05f, false},
        {{{222, 0, 520}}, 2, 0.10f, true},
        {{{222, 0, 520}}, 1, 0.04f, false},
        {{{221, 0, 520}, {222, 0, 520}}, 1, 0.05f, false},
        {{}, 0, 0.0f, false},
    };
    Start();
    for (const auto& c : cases) {
        Learn(c.learned);
        // Learn changes the tables and the skill tree; Init has to follow so that the passives in
        // force match the case.
        PassiveManager::Instance()->Init();
        ClearBuffs();
        UntilNotes();
        auto beats = GameOf(1)->Beats;
        for (int i = 0; i < c.hits; ++i) {
            // The presses land on the chart's timings: i = 0 waits for 500 ms and i = 1 for 1000
            // ms. With hits = 1 the second note goes unpressed.
            UntilNoteClock(500.0f * static_cast<float>(i + 1));
            PointerDown(beats);
            PointerUp(beats);
        }
        UntilUseEnds();
        // Zero is a valid buff value in the last case, so -1 stands for a buff that was not found.
        float value = -1.0f;
        EXPECT_TRUE(Holds(*Slot(1), 501, &value)) << c.hits;
        EXPECT_NEAR(value, c.value, 1e-6f) << c.learned.size() << " " << c.hits;
        EXPECT_EQ(Holds(*Slot(1), 520), c.bonus) << c.learned.size() << " " << c.hits;
    }
}

// A hold released on time counts 2, so a perfect play of two taps and a hold is a combo of 4, not the
// chart's 3 notes; a play one tap short (3) is not a full combo.
TEST_F(SkillEffectTest, AFullComboCountsTwoForEveryHoldAndOnlyAPerfectPlayIsOne) {
    Chart(Notes({{"don", "500"}, {"longS", "1000"}, {"longF", "1500"}, {"don", "2000"}}));
    Ability({AbilityRow(501, 1, 0), AbilityRow(520, 1, 7)});
    // A tap sets both down and up. A hold is split into one press with down alone and a later one
    // with up alone.
    struct Press {
        float at;
        bool down, up;
    };
    struct Play {
        const char* name;
        std::vector<Press> presses;
        float value;  // R 0.05 per hit
        bool full;
    };
    // A perfect play counts 1 + 2 + 1 = 4 hits, or 0.20. Without the last tap it is 1 + 2 = 3, or
    // 0.15. Letting go at 1200 ms, before the hold's end at 1500, loses both of its hits and
    // leaves the two taps, or 0.10.
    const Play plays[] = {
        {"perfect", {{500, true, true}, {1000, true, false}, {1500, false, true}, {2000, true, true}}, 0.20f, true},
        {"a tap missed", {{500, true, true}, {1000, true, false}, {1500, false, true}}, 0.15f, false},
        {"a hold broken",
         {{500, true, true}, {1000, true, false}, {1200, false, true}, {2000, true, true}},
         0.10f,
         false},
    };
    const std::vector<Passive> learned[] = {{}, {{221, 0, 520}}, {{222, 0, 520}}};
    Start();
    for (const auto& passive : learned) {
        Learn(passive);
        PassiveManager::Instance()->Init();
        const bool bonusRule = !passive.empty();
        const bool weakens = bonusRule && passive[0].code == 222;
        for (const auto& play : plays) {
            ClearBuffs();
            UntilNotes();
            // The chart lists four entries, but longS and longF together make one note.
            EXPECT_EQ(GameOf(1)->notesCount, 3);
            auto beats = GameOf(1)->Beats;
            for (const auto& press : play.presses) {
                UntilNoteClock(press.at);
                if (press.down) PointerDown(beats);
                if (press.up) PointerUp(beats);
            }
            UntilUseEnds();
            const std::string label = std::string(play.name) + " " + std::to_string(passive.size());
            float value = -1.0f;
            EXPECT_TRUE(Holds(*Slot(1), 501, &value)) << label;
            // Passive 222 cuts the incomplete plays to 0.8: 0.15 becomes 0.12 and 0.10 becomes
            // 0.08. The perfect play keeps 0.20.
            const float expected = weakens && !play.full ? 0.8f * play.value : play.value;
            EXPECT_NEAR(value, expected, 1e-6f) << label;
            EXPECT_EQ(Holds(*Slot(1), 520), bonusRule && play.full) << label;
        }
    }
}

TEST_F(SkillEffectTest, OtherEffectTypesApplyNoBuffAndOnlyTheBuffWaits) {
    Start();
    struct Case {
        int effect;
        const char* arg4;
        bool waits;
    };
    for (const auto& c : {Case{1, "0", true}, Case{5, "0", false}, Case{11, "19", false}}) {
        ClearBuffs();
        // The wait below looks for a log line, so a line left from the previous case would end it
        // at once.
        Log().Clear();
        Slot(1)->UnitSkillData->EffectType = c.effect;
        Slot(1)->UnitSkillData->Arg4 = c.arg4;
        Fire();
        ASSERT_TRUE(RunUntil([&] { return Log().Contains("Video Finish"); }));
        // Timing starts at the end of the video, so the figure covers just the closing part of the
        // use. It exceeds 2000 ms for effect 1 and not for effects 5 and 11.
        const int64_t finished = plat::Time::GameMicros();
        UntilUseEnds();
        const int64_t closing = (plat::Time::GameMicros() - finished) / 1000;
        EXPECT_EQ(closing > 2000, c.waits) << c.effect << " " << closing;
        EXPECT_EQ(Holds(*Slot(1), 501), c.effect == 1) << c.effect;
        if (c.effect == 11) {
            EXPECT_EQ(Log().Count("SkillEffect : 11"), 1);
            EXPECT_EQ(Log().Count("SkillArg : 19"), 1);
        }
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    }
}

}  // namespace
