/*
 * Exercises the note-tapping game behind a skill, from reading its chart to the strength and
 * effect text that come out of it. A test builds a chart with Notes and LoadChart, then either
 * passes beat and beatUp a time in milliseconds directly, or calls Play and lets frames run until
 * NoteClock reaches the wanted moment. Results are read from the combo, the sounds, the log and
 * NoteTimings, where a judged note's entry turns to -1. Sound counts pile up within a test, so a
 * count is taken before the act and compared after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/skills/TaviskoSkillNoteController.h"
#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

using Result = TaviskoSkillManager::TaviskoResultType;

class RhythmGameTest : public SkillFixture {
  protected:
    // The base fixture has to be ready before Start runs; test bodies can then load charts
    // straight away.
    void SetUp() override {
        SkillFixture::SetUp();
        Start();
    }
    static int HoldSounds() { return Plays("GachaBGM_005"); }
};

TEST_F(RhythmGameTest, AChartLoadsItsNotesAndCountsTapsAndHoldEndsTowardsAFullCombo) {
    auto game = LoadChart(Notes(
        {{"longF", "100"}, {"don", "500"}, {"longS", "900"}, {"longF", "1900"}, {"Zig", "2000"}, {"odd", "2500"}}));
    EXPECT_EQ(game->BPM, 120);
    ASSERT_EQ(game->Notes.size(), 6u);
    const char* types[] = {"longF", "don", "longS", "longF", "Zig", "odd"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(game->Notes[i]->getType(), types[i]);
    EXPECT_EQ(game->NoteTimings, (std::vector<float>{100, 500, 900, 1900, 2000, 2500}));
    // Six notes give four: longS only opens a hold, and the hold is counted through its longF end.
    EXPECT_EQ(game->notesCount, 4);
    // The hold's bar and tail follow its 1000 ms gap; the leading hold end sizes nothing.
    auto hold = game->Notes[2]->GetTransform();
    // The gap is 1900 - 900 = 1000 ms, ten whole hundreds, so the scale is 10 x 0.4 = 4 and the
    // tail sits at -30 - 10 x 19.6 = -226.
    EXPECT_EQ(hold->GetChild(1)->LocalScale(), (plat::Vector3{4.0f, 1.0f, 1.0f}));
    EXPECT_EQ(hold->GetChild(2)->LocalPosition(), (plat::Vector3{-226.0f, 0.0f, 0.0f}));
    EXPECT_EQ(game->Notes[1]->GetTransform()->ChildCount(), 0);

    EXPECT_EQ(LoadChart(Notes({}))->notesCount, 0);
}

TEST_F(RhythmGameTest, AChartThatCannotBeReadFailsTheLoadWithALogLine) {
    // The bpm text goes into the JSON as written. The first value is a string that is not a
    // number, the second a bare number where the chart needs a string.
    for (const char* bpm : {"\"12a\"", "120"}) {
        Log().Clear();
        EXPECT_ANY_THROW(LoadChart(Notes({{"don", "500"}}, bpm))) << bpm;
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "Chart TestChart cannot be read")) << bpm;
    }
    Log().Clear();
    EXPECT_ANY_THROW(LoadChart(Notes({{"don", "x"}})));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "timing \"x\""));
}

// The press comes d ms before a note due at 1000. Taps hit below 80 ms and miss from 80 on; a hold
// start is still accepted at 90 but missed at 100. At 250 the note is found and missed, while at
// 400 it is out of range and nothing happens.
TEST_F(RhythmGameTest, APressIsJudgedByTheNearestNoteTypeAndDistance) {
    struct Case {
        const char* type;
        float d;
        int combo;
        bool holding;
        int hits, misses;
    };
    const Case cases[] = {
        {"don", 79, 1, false, 1, 0},    {"don", 80, 0, false, 0, 1},  {"Zig", 79, 1, false, 1, 0},
        {"Zig", 80, 0, false, 0, 1},    {"longS", 79, 0, true, 0, 0}, {"longS", 90, 0, true, 0, 0},
        {"longS", 100, 0, false, 0, 1}, {"longF", 0, 0, false, 0, 1}, {"odd", 0, 0, false, 0, 1},
        {"don", 250, 0, false, 0, 1},   {"don", 400, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        // The longF at 2000 gives a longS its end and is 1000 ms or more from each press, so it
        // never competes for the judgement.
        auto game = LoadChart(Notes({{c.type, "1000"}, {"longF", "2000"}}));
        const int hits = Plays("SE_017"), misses = Plays("SE_018");
        game->beat(1000.0f - c.d);
        const std::string what = std::string(c.type) + " " + std::to_string(c.d);
        EXPECT_EQ(game->ComboCount, c.combo) << what;
        EXPECT_EQ(game->IsLongTap, c.holding) << what;
        EXPECT_EQ(Plays("SE_017") - hits, c.hits) << what;
        EXPECT_EQ(Plays("SE_018") - misses, c.misses) << what;
        // A hit, a miss or a started hold uses up the note's timing. Only the press at 400 leaves
        // it in place.
        EXPECT_EQ(game->NoteTimings[0] == -1.0f, c.hits + c.misses > 0 || c.holding) << what;
        // Cleared so that the next case's expected combo does not include this one's.
        game->ComboCount = 0;
    }
}

TEST_F(RhythmGameTest, AHoldStartFillsItsBarOnlyInsideTheTightWindowAndPlaysTheHoldSound) {
    auto game = LoadChart(Notes({{"longS", "1000"}, {"longF", "2000"}}));
    const int holds = HoldSounds();
    // The loose press, 90 ms late, goes first: the log is not cleared in between, so the timing
    // line has to be absent here before the tight press at 79 ms writes it.
    game->beat(1090.0f);
    EXPECT_FALSE(Log().Contains("Timing:1000     2000"));
    EXPECT_EQ(HoldSounds() - holds, 1);
    EXPECT_FALSE(game->Notes[0]->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());
    game = LoadChart(Notes({{"longS", "1000"}, {"longF", "2000"}}));
    game->beat(1079.0f);
    EXPECT_TRUE(Log().Contains("Timing:1000     2000"));
}

TEST_F(RhythmGameTest, AReleaseIsJudgedAgainstTheHoldEnd) {
    struct Case {
        float at;
        int combo;
        bool failedLater;
    };
    // Both 1801 and 2199 are 199 ms from the end at 2000 and succeed, giving 2 combo for the whole
    // hold. At 200 ms off the release fails and uses up the end; at 500 ms off it is too far away
    // to judge the end at all.
    for (const auto& c : {Case{2199, 2, false}, Case{1801, 2, false}, Case{2200, 0, false}, Case{2500, 0, true}}) {
        auto game = LoadChart(Notes({{"longS", "1000"}, {"longF", "2000"}}));
        game->ComboCount = 0;
        game->beat(1000.0f);
        ASSERT_TRUE(game->IsLongTap);
        game->beatUp(c.at);
        EXPECT_FALSE(game->IsLongTap) << c.at;
        EXPECT_EQ(game->ComboCount, c.combo) << c.at;
        // Far too late, the hold end keeps its timing for the late check.
        EXPECT_EQ(game->NoteTimings[1] != -1.0f, c.failedLater) << c.at;
        EXPECT_FALSE(game->Notes[0]->GetGameObject()->ActiveSelf()) << c.at;
    }
}

TEST_F(RhythmGameTest, AStricterJudgingPassiveNarrowsTheRange) {
    Learn({{231, 10, 0}});
    // Init follows Learn and precedes LoadChart, so the learned passive is in force when the
    // chart's CheckRange is set.
    PassiveManager::Instance()->Init();
    auto game = LoadChart(Notes({{"don", "1000"}}));
    EXPECT_EQ(game->CheckRange, 200.0f);
    const int misses = Plays("SE_018");
    // 250 ms off lies outside the narrowed range of 200, so the press is ignored: no miss sound,
    // and the timing stays. Under the usual range the same distance counts as a miss.
    game->beat(1250.0f);
    EXPECT_EQ(Plays("SE_018"), misses);
    EXPECT_EQ(game->NoteTimings[0], 1000.0f);
}

TEST_F(RhythmGameTest, TiesGoToTheEarlierNoteAndTimingsAtOrBelowZeroNeverMatch) {
    auto game = LoadChart(Notes({{"don", "1000"}, {"don", "1200"}}));
    // 1100 is 100 ms from both notes. The first is taken and missed, and the second keeps its
    // timing.
    game->beat(1100.0f);
    EXPECT_EQ(game->NoteTimings, (std::vector<float>{-1.0f, 1200.0f}));
    // The press at 0 matches the first timing exactly and still finds nothing. The same rule keeps
    // judged notes, marked -1, from being found again.
    game = LoadChart(Notes({{"don", "0"}, {"don", "-5"}}));
    const int misses = Plays("SE_018"), hits = Plays("SE_017");
    game->beat(0.0f);
    EXPECT_EQ(Plays("SE_018") + Plays("SE_017"), misses + hits);
}

TEST_F(RhythmGameTest, AnUnjudgedNoteFailsOnceItIsHalfTheRangeLateAndALaterPressFailsItAgain) {
    auto game = LoadChart(Notes({{"don", "500"}, {"don", "3000"}}));
    game->Play();
    // Half the range is 200 ms, so the note due at 500 fails at about 700. It must still be
    // pending at 695, and the upper bound of 715 leaves room for the frame step.
    ASSERT_TRUE(RunUntil([&] { return NoteClock() >= 695.0f; }));
    EXPECT_EQ(game->CheckTimingIndex, 0);
    ASSERT_TRUE(RunUntil([&] { return game->CheckTimingIndex == 1; }));
    EXPECT_LE(NoteClock(), 715.0f);
    // The late check moves CheckTimingIndex on but leaves the timing in place, which is why the
    // press at 750, 250 ms away, can find the note and fail it again.
    EXPECT_EQ(game->NoteTimings[0], 500.0f);
    // Counted after the late check, so the one extra miss belongs to the press.
    const int misses = Plays("SE_018");
    game->beat(750.0f);
    EXPECT_EQ(Plays("SE_018"), misses + 1);
    EXPECT_EQ(game->ComboCount, 0);
}

TEST_F(RhythmGameTest, NotesLaunchTwoSecondsEarlyAndMoveStraightOrZigzag) {
    // The first note is due in less than two seconds and so launches at once; the Zig due at 2600
    // launches at 2600 - 2000 = 600.
    auto game = LoadChart(Notes({{"don", "500"}, {"Zig", "2600"}, {"don", "4000"}}));
    game->Play();
    Frame(2);
    EXPECT_TRUE(game->Notes[0]->isGo);
    const auto first = game->Notes[0]->firstPos;
    ASSERT_TRUE(RunUntil([&] { return NoteClock() >= 590.0f; }));
    EXPECT_FALSE(game->Notes[1]->isGo);
    ASSERT_TRUE(RunUntil([&] { return game->Notes[1]->isGo; }));
    EXPECT_LE(NoteClock(), 610.0f);
    // GoTime is in milliseconds on the game clock, not on NoteClock, so elapsed time is measured
    // against GameMicros / 1000.
    const float launched = game->Notes[0]->GoTime;
    ASSERT_TRUE(RunUntil([&] { return plat::Time::GameMicros() / 1000.0f - launched >= 1000.0f; }));
    const auto at = game->Notes[0]->GetTransform()->Position();
    const float elapsed = plat::Time::GameMicros() / 1000.0f - launched;
    EXPECT_NEAR(at.x, first.x + 6.7f * elapsed / 2000.0f, 1e-3f);
    // A straight note covers 6.7 units in 2000 ms, hence 3.35 after 1000 ms. At 0.00335 units per
    // ms, the tolerance of 0.04 allows the wait to overshoot by about 12 ms.
    EXPECT_NEAR(at.x - first.x, 3.35f, 0.04f);
    EXPECT_NEAR(at.y, -1.54f, 1e-4f);
    const float zigStart = game->Notes[1]->GoTime;
    // Just past its two seconds of travel, the zigzag has to be back at height 0.
    ASSERT_TRUE(RunUntil([&] { return plat::Time::GameMicros() / 1000.0f - zigStart >= 2010.0f; }));
    const auto zig = game->Notes[1]->GetTransform()->LocalPosition();
    EXPECT_GT(zig.x, 430.0f);
    EXPECT_LT(zig.x, 440.0f);
    EXPECT_NEAR(zig.y, 0.0f, 1e-3f);
}

TEST_F(RhythmGameTest, AHoldBarEmptiesByTheChartsHundredsOfBeats) {
    struct Case {
        const char* bpm;
        float fullAfterMs;  // the gap is 1000 ms
    };
    // The bar empties over the gap times the whole hundreds in the bpm: 99 gives 0, 150 gives 1 x
    // 1000 ms and 250 gives 2 x 1000 ms.
    for (const auto& c : {Case{"\"99\"", 0.0f}, Case{"\"150\"", 1000.0f}, Case{"\"250\"", 2000.0f}}) {
        auto game = LoadChart(Notes({{"longS", "1000"}, {"longF", "2000"}}, c.bpm));
        auto bar = game->Notes[0]->GetTransform()->GetChild(1)->GetGameObject()->GetComponent<plat::Image>();
        game->beat(1000.0f);
        Frame(2);
        if (c.fullAfterMs == 0.0f) {
            EXPECT_EQ(bar->FillAmount(), 0.0f) << c.bpm;
            continue;
        }
        AdvanceGameMs(static_cast<int64_t>(c.fullAfterMs / 2));
        EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.03f) << c.bpm;
        // The extra 20 ms carries the clock past the end, so the fill can be compared with exactly
        // 0.
        AdvanceGameMs(static_cast<int64_t>(c.fullAfterMs / 2) + 20);
        EXPECT_EQ(bar->FillAmount(), 0.0f) << c.bpm;
    }
}

TEST_F(RhythmGameTest, TheEffectLineStatesTheRunningStrengthByCategory) {
    struct Case {
        int category;
        Result result;
        const char* line;
    };
    // VeryGood drops the colour for categories 1 and 10, yet 151 keeps it. A category with no
    // wording, such as 5, gives an empty line.
    const Case cases[] = {
        {1, Result::Good, "攻撃力 : <color=red>0.15</color>% Up"},
        {1, Result::VeryGood, "攻撃力 : 0.15% Up"},
        {10, Result::Good, "回復 : <color=red>0.15</color>%"},
        {10, Result::VeryGood, "HP : 0.15% 回復"},
        {11, Result::Good, "ダメージカット : <color=red>0.15</color>%"},
        {13, Result::Good, "攻撃速度 : <color=red>0.15</color>% Up"},
        {19, Result::Good, "勝利ダメージ : <color=red>0.15</color>% Up"},
        {20, Result::Good, "勝利時80%の確率でダメージ : <color=red>0.15</color>% Up"},
        {22, Result::Good, "勝利時ダメージ : <color=red>0.15</color>% Up"},
        {141, Result::Good, "クリティカルダメージ : <color=red>0.15</color>% Up"},
        {151, Result::VeryGood, "クリティカルダメージ : <color=red>0.15</color>% Up"},
        {1002, Result::Good, "敵攻撃速度 : <color=blue>0.15</color>% Down"},
        {1003, Result::Good, "敵命中率 : <color=blue>0.15</color>% Down"},
        {1101, Result::Good, "敵必殺発動率 : <color=blue>0.15</color>% Down"},
        {2001, Result::Good, "10連続Hit x <color=red>0.15</color>%"},
        {5, Result::Good, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaviskoSkillManager::EffectLine(c.category, c.result, 0.05f * 3.0f), c.line) << c.category;

    // Through the hits: three Goods at 0.05; 2001 shows a tenth.
    auto game = LoadChart(Notes({{"don", "1000"}, {"don", "2000"}, {"don", "3000"}}));
    // Set by hand after loading, so the text depends on 0.05 x 3 combo and not on the unit's
    // rarity.
    game->Rate = 0.05f;
    for (float t : {1000.0f, 2000.0f, 3000.0f}) game->beat(t);
    EXPECT_EQ(game->KoukaText->GetText(), "攻撃力 : <color=red>0.15</color>% Up");
    EXPECT_EQ(TaviskoSkillManager::EffectLine(2001, Result::Good, 0.05f * 3.0f / 10.0f),
              "10連続Hit x <color=red>0.015</color>%");

    // A skill whose ability is of category 2001 shows a tenth of the running strength: 0.05 x 3 / 10.
    Ability({AbilityRow(501, 2001, 10.0f)});
    auto tenHits = LoadChart(Notes({{"don", "1000"}, {"don", "2000"}, {"don", "3000"}}), 2);
    tenHits->Rate = 0.05f;
    for (float t : {1000.0f, 2000.0f, 3000.0f}) tenHits->beat(t);
    EXPECT_EQ(tenHits->KoukaText->GetText(), "10連続Hit x <color=red>0.015</color>%");
}

TEST_F(RhythmGameTest, TheStrengthIsTheRarityColumnTimesTheSkillPassives) {
    Learn({{231, 10, 0}, {232, 5, 0}});
    PassiveManager::Instance()->Init();
    auto game = LoadChart(Notes({}));
    struct Case {
        int rarity;
        float rate;
    };
    // The two passives add up before multiplying: 1 + 0.10 + 0.05 = 1.15, not 1.10 x 1.05. Rarity
    // 4 has no column and gives 0.
    for (const auto& c : {Case{7, 0.07f}, Case{5, 0.06f}, Case{3, 0.05f}, Case{4, 0.0f}})
        EXPECT_FLOAT_EQ(game->GetRate(c.rarity), c.rate * 1.15f) << c.rarity;
    EXPECT_FLOAT_EQ(game->Rate, 0.05f * 1.15f);
}

TEST_F(RhythmGameTest, RoutineThreeDrawsItsStrengthRoundedToOneDecimal) {
    // With Arg4 at 3 the strength comes from a random draw instead of the rarity column.
    Slot(1)->UnitSkillData->Arg4 = "3";
    for (const auto& [draw, rate] : {std::pair{1.25f, 1.3f}, std::pair{1.24f, 1.2f}}) {
        // The draw is queued before LoadChart, which consumes it while setting Rate. A draw of
        // 1.25 rounds up to 1.3.
        Rand().PushFloat(draw);
        EXPECT_FLOAT_EQ(LoadChart(Notes({}))->Rate, rate) << draw;
    }
}

TEST_F(RhythmGameTest, PressesOnTheBeatButtonGiveTheCombo) {
    auto game = LoadChart(Notes({{"don", "500"}, {"longS", "900"}, {"longF", "1500"}, {"Zig", "2000"}}));
    game->Play();
    auto beats = game->Beats;
    // Waits for the note clock before touching the button. The clock only runs forward, so calls
    // must be listed in rising time.
    auto press = [&](float at) {
        ASSERT_TRUE(RunUntil([&] { return NoteClock() >= at; }));
        PointerDown(beats);
    };
    auto release = [&](float at) {
        ASSERT_TRUE(RunUntil([&] { return NoteClock() >= at; }));
        PointerUp(beats);
    };
    press(500);
    release(520);
    press(900);
    press(1100);  // ignored while holding
    release(1500);
    press(2000);
    release(2020);
    // The don gives 1, the hold 2 and the Zig 1, so the combo of 4 exceeds the 3 counted notes.
    EXPECT_EQ(game->ComboCount, 4);
    EXPECT_EQ(game->notesCount, 3);
    // Of the three releases only the one that ends the hold writes this line; those after plain
    // taps do not.
    EXPECT_EQ(Log().Count("Point UP"), 1);
}

}  // namespace
