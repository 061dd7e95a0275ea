/*
 * Checks that a skill use which goes wrong or is cut off gives the battle back: state, music, time
 * scale, frozen enemies and the objects it made. The tests break one thing each, such as the
 * chart, the video, the effect's argument or the unit itself, and then look at the log and at what
 * is left. Preparation for the next use runs after the last one, so most tests wait for it before
 * firing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/skills/TaviskoSkillNoteController.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

class SkillMendsTest : public SkillFixture {
  protected:
    // True as soon as one of the background music channels 0 to 3 is paused; channels without a
    // source are skipped.
    bool MusicPaused() const {
        for (int channel = 0; channel <= 3; ++channel) {
            const auto& source = sound->BGMsource[static_cast<size_t>(channel)];
            if (source && source->IsPaused()) return true;
        }
        return false;
    }
    // Preparation leaves the slot's video as a file in the app data folder, so its presence shows
    // how far preparation has come.
    bool FileThere() const { return std::filesystem::exists(AppDataDir() / VideoFile()); }
    void UntilPrepared(int slot = 1) {
        // All three are needed: a canvas exists, the last use is over and the video file is on
        // disk. The canvas alone could still belong to a running use.
        ASSERT_TRUE(RunUntil([&] { return SkillOf(slot)->go && !Slot(slot)->IsSkillActive && FileThere(); }));
        Frame(30);
    }
};

TEST_F(SkillMendsTest, AChartThatCannotBeReadFailsTheBattlesSetUp) {
    Chart(Notes({{"don", "x"}}));
    // Takes Start's steps by hand, because Start would fail the test when the battle does not
    // reach Play. The pushed 0 is again the draw for the active unit.
    Rand().PushInt(0);
    LoadBattle();
    auto setUp = battle->Initialize();
    RunUntil([&] { return setUp.IsCompleted(); });
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "Chart TestChart cannot be read"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "Battle set-up failed"));
    EXPECT_NE(battle->CurrentState(), BattleState::Play);
}

TEST_F(SkillMendsTest, AVideoThatNeverPreparesOrPlaysOrFailsEndsTheUseInThePriorState) {
    struct Case {
        plat::VideoFault fault;
        const char* line;
        bool waitsTenSeconds;
    };
    const Case cases[] = {
        {plat::VideoFault::NeverPrepares, "did not prepare in time", true},
        {plat::VideoFault::NeverPlays, "did not start in time", true},
        {plat::VideoFault::Error, "Skill video error", false},
    };
    Start();
    for (const auto& c : cases) {
        UntilPrepared();
        // The earlier case's fault is cleared before the next is set. Both happen after
        // preparation, so the fault meets the use about to be fired.
        plat::VideoFaults::Reset();
        plat::VideoFaults::Inject(VideoFile(), c.fault);
        Log().Clear();
        Fire();
        // Measured from the moment Fire returns and over the whole use, so the limit checked is
        // 15000 ms rather than the bare waiting time. A video error ends the use sooner than that.
        const int64_t fired = plat::Time::GameMicros();
        UntilUseEnds();
        const int64_t tookMs = (plat::Time::GameMicros() - fired) / 1000;
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, c.line)) << c.line;
        EXPECT_EQ(tookMs > 15000, c.waitsTenSeconds) << c.line << " " << tookMs;
        EXPECT_FALSE(Log().Contains("Video Finish")) << c.line;
        EXPECT_EQ(battle->CurrentState(), BattleState::Play) << c.line;
        EXPECT_FALSE(MusicPaused()) << c.line;
        EXPECT_FALSE(lumo->isFrozen) << c.line;
    }
}

TEST_F(SkillMendsTest, AFailingEffectStillRestoresTheBattleAndAFailedPreparationDropsTheNextUse) {
    Start();
    UntilPrepared();
    Slot(1)->UnitSkillData->EffectType = 11;
    // Effect 11 takes a routine number from Arg4, and x is not a number, so the effect fails when
    // it is applied.
    Slot(1)->UnitSkillData->Arg4 = "x";
    Fire();
    UntilUseEnds();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "The effect of skill 101 failed"));
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_FALSE(MusicPaused());
    // The next preparation reads the routine number for the strength and fails.
    ASSERT_TRUE(RunUntil([&] { return Log().Contains(plat::log::Level::Error, "cannot be prepared"); }));

    // Cleared so that the next failed preparation in the log is a new one and not the one just
    // seen.
    Log().Clear();
    // Fire cannot be used here: it asserts that the battle enters SkillActivation, and this use is
    // dropped before that.
    units->SkillGuage->SetValue(100.0f);
    ASSERT_TRUE(RunUntil([&] { return Slot(1)->IsSkill; }));
    ASSERT_TRUE(Tap(Slot(1)->_skill_button));
    Frame();
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_FALSE(Slot(1)->IsSkillActive);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "is not prepared; the use is dropped"));
    // The row still holds x, so the preparation that follows the dropped use fails again. The
    // gauge must still be at 100, as a dropped use costs nothing.
    ASSERT_TRUE(RunUntil([&] { return Log().Contains(plat::log::Level::Error, "cannot be prepared"); }));
    EXPECT_GE(units->SkillGuage->Value(), 100.0f);
}

TEST_F(SkillMendsTest, AUnitFallingMidVideoLeavesTheNextUseIntactAndNothingFrozen) {
    Start(1);
    UntilPrepared();
    // Doubles the game speed, so that the check at the end can tell a restored scale of 2 from the
    // plain 1.
    battle->SpeedChange();
    UntilNotes();
    auto skill = SkillOf(1);
    // Remembered so that the wait below can recognise the canvas made for the next use.
    auto oldCanvas = skill->go;
    // Damage above the unit's remaining Hp, dealt while the notes are running.
    Slot(1)->DotDamage(Slot(1)->Hp + 1000, {});
    ASSERT_TRUE(Slot(1)->IsDead);
    EXPECT_FALSE(Slot(1)->IsSkillActive);
    ASSERT_TRUE(RunUntil([&] { return skill->go && skill->go != oldCanvas && FileThere() && GameOf(1)->Beats; }));
    auto nextCanvas = skill->go;
    auto nextBeats = GameOf(1)->Beats;
    // By now the next use is prepared while the old one is just reporting its end. The 3000 ms
    // after it give any late clean-up time to show, and the new canvas, beats and file must
    // survive it.
    ASSERT_TRUE(RunUntil([&] { return Log().Contains("was cut short"); }));
    AdvanceGameMs(3000);
    EXPECT_TRUE(nextCanvas);
    EXPECT_FALSE(Shown(nextCanvas));
    EXPECT_TRUE(nextBeats);
    EXPECT_TRUE(FileThere());
    EXPECT_FALSE(lumo->isFrozen);
    EXPECT_FALSE(MusicPaused());
    EXPECT_FALSE(skill->skillAlphaMask->Enabled());
    EXPECT_EQ(plat::Time::TimeScale(), 2.0f);
    EXPECT_NE(battle->CurrentState(), BattleState::SkillActivation);
}

TEST_F(SkillMendsTest, ASkillThatClearsTheStageLeavesTheClearsScale) {
    Start();
    UntilPrepared();
    battle->SpeedChange();
    UntilNotes();
    // The enemies are felled directly while the notes run, so the stage is won during the use.
    // Ending the use must then leave the scale at the clear's 1 and not bring back the 2 set
    // above.
    for (auto& trainer : trainers->Trainers) {
        trainer->Hp = 0;
        trainer->IsDead = true;
    }
    UntilUseEnds();
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::StageClear; }));
    AdvanceGameMs(500);
    EXPECT_EQ(plat::Time::TimeScale(), 1.0f);
}

TEST_F(SkillMendsTest, RepeatedUsesKeepOneAudioSourceAndGiveBackWhatTheyMade) {
    Chart(Notes({{"don", "500"}, {"longS", "900"}, {"longF", "1400"}}));
    Start();
    auto notesNow = [] { return plat::FindObjectsOfType<TaviskoSkillNoteController>().size(); };
    size_t notes = 0;
    int frames = 0;
    for (int use = 1; use <= 3; ++use) {
        UntilPrepared();
        // Counted once the first use has given back what it made.
        if (use == 2) {
            notes = notesNow();
            frames = LiveFrames();
        }
        if (use > 2) {
            EXPECT_EQ(notesNow(), notes) << use;
            EXPECT_EQ(LiveFrames(), frames) << use;
        }
        Fire();
        UntilUseEnds();
    }
    UntilPrepared();
    EXPECT_EQ(Slot(1)->GetGameObject()->GetComponents<plat::AudioSource>().size(), 1u);
    EXPECT_EQ(notesNow(), notes);
    // One skill component for each of the three party units, however often one of them was used.
    EXPECT_EQ(plat::FindObjectsOfType<UnitSkill_1>().size(), 3u);
}

}  // namespace
