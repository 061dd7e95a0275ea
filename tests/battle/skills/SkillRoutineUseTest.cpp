/*
 * Runs complete uses of the skill in slot 1, from firing to the end of the use, with EffectType 11
 * and the routine chosen by Arg4. The helper fires the skill, waits for the video to finish,
 * writes the note game's result directly and lets the use end. The tests then read the slot's
 * buffs, the error log, the battle state, the time scale and the music.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Whole uses of slot 1's skill running a scripted routine.
class SkillRoutineUseTest : public SkillFixture {
  protected:
    // True as soon as one of the four channels is paused; a channel without a source is skipped.
    bool MusicPaused() const {
        for (int channel = 0; channel <= 3; ++channel) {
            const auto& source = sound->BGMsource[static_cast<size_t>(channel)];
            if (source && source->IsPaused()) return true;
        }
        return false;
    }
    // Fires, and once the video has ended gives the note game the hits.
    void UseWith(float rate, int combo, int notes) {
        // Clearing first keeps an earlier use's "Video Finish" from satisfying the wait below, and
        // limits later log checks to this use.
        Log().Clear();
        Fire();
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil([&] { return Log().Contains(plat::log::Level::Info, "Video Finish"); }, 400'000));
        GameOf(1)->Rate = rate;
        GameOf(1)->ComboCount = combo;
        GameOf(1)->MaxCombo = notes;
        UntilUseEnds();
    }
    // Keeps the order in which the buffs were added, so a comparison checks order as well as
    // values. The g format drops trailing zeros, so 10.0 reads "10".
    Lines Held(int slot) const {
        Lines held;
        for (const auto& buff : Slot(slot)->Buffs) held.push_back(fmt::format("{}={:g}", buff->AbilityID, buff->Value));
        return held;
    }
};

TEST_F(SkillRoutineUseTest, TheRoutineGetsTheFullStrengthAfterTheFullComboBonus) {
    Skills({{"EffectType", 11}, {"Arg4", "10"}});
    Learn({{222, 0, 502}});
    Start();
    // The combo is 4 in both cases: out of 4 notes it is full, out of 5 it is not.
    struct Case {
        int notes;
        Lines held;
    };
    const Case cases[] = {
        {4, {"502=0", "501=10"}},  // a full combo: the bonus first
        {5, {"501=10"}},           // not full: no bonus, and no 0.8 on the routine
    };
    // Buffs left by the previous case are removed first, or they would show up in the next
    // comparison.
    for (const auto& c : cases) {
        while (Slot(1)->Buffs.Count() > 0) Slot(1)->Buffs.RemoveAt(0);
        UseWith(2.5f, 4, c.notes);
        EXPECT_EQ(Held(1), c.held) << c.notes;
        Frame(60);
    }
}

TEST_F(SkillRoutineUseTest, BadRoutineDataIsLoggedOnceAndTheBattleComesBack) {
    struct Case {
        const char* routine;
        const char* field;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"4", "Arg5", "abc", "The effect of skill 101 failed: Arg5 \"abc\" is not an integer"},
        {"9", "Arg8", "999", "The effect of skill 101 failed: Arg8 999 names no ability row"},
        {"13", "Arg8", "NoSuchEffect",
         "The effect of skill 101 failed: the effect \"NoSuchEffect\" (Arg8) cannot be shown"},
    };
    Start();
    // Speed two makes a restored time scale distinguishable from the 1.0 that a use runs at.
    battle->SpeedChange();
    ASSERT_EQ(plat::Time::TimeScale(), 2.0f);
    for (const auto& c : cases) {
        // The row is the slot's own and is shared by all cases, so every argument is set again
        // before one of them is spoiled.
        auto& row = *Slot(1)->UnitSkillData;
        row.EffectType = 11;
        row.Arg4 = c.routine;
        row.Arg5 = "99";
        row.Arg6 = row.Arg7 = "0";
        row.Arg8 = "";
        (c.field == std::string("Arg5") ? row.Arg5 : row.Arg8) = c.text;
        UseWith(2.5f, 4, 4);
        // Comparing the whole list also fails on a second error line, which a search for the text
        // would miss.
        EXPECT_EQ(Log().Lines(plat::log::Level::Error), Lines{c.line});
        EXPECT_EQ(battle->CurrentState(), BattleState::Play) << c.routine;
        EXPECT_EQ(plat::Time::TimeScale(), 2.0f) << c.routine;
        EXPECT_FALSE(MusicPaused()) << c.routine;
        Frame(60);
    }
}

}  // namespace
