/*
 * Checks how chart text is parsed and how a hold's length becomes the size of its bar, without
 * starting a battle. Parse either returns the title, beat and notes in order or throws
 * FormatError. The sample charts that come with the game content go through the same parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/skills/SkillContent.h"
#include "battle/skills/TaviskoSkillManager.h"
#include "platform/format/FormatError.h"

namespace {

struct BadChart {
    const char* what;
    std::string text;
};

TEST(SkillChartTest, AValidChartGivesTheBeatAndTheNotesInOrder) {
    // Numbers are written as JSON strings, and a timing may carry a fraction. An unknown type such
    // as odd is kept, not refused.
    const auto chart = SkillChart::Parse(
        R"({"title":"t","bpm":"150","notes":[{"type":"don","timing":"500"},{"type":"longS","timing":"900.5"},)"
        R"({"type":"longF","timing":"1400"},{"type":"Zig","timing":"2000"},{"type":"odd","timing":"2500"}]})");
    EXPECT_EQ(chart.title, "t");
    EXPECT_EQ(chart.bpm, 150);
    ASSERT_EQ(chart.notes.size(), 5u);
    const char* types[] = {"don", "longS", "longF", "Zig", "odd"};
    const float timings[] = {500.0f, 900.5f, 1400.0f, 2000.0f, 2500.0f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(chart.notes[i].type, types[i]);
        EXPECT_FLOAT_EQ(chart.notes[i].timing, timings[i]);
    }
}

TEST(SkillChartTest, AMalformedChartIsRefused) {
    // Each text has a single fault, so a missing exception points to the one check that failed.
    const BadChart cases[] = {
        {"no title", R"({"bpm":"120","notes":[]})"},
        {"no bpm", R"({"title":"t","notes":[]})"},
        {"no notes", R"({"title":"t","bpm":"120"})"},
        {"bpm 12a", R"({"title":"t","bpm":"12a","notes":[]})"},
        {"bpm as a number", R"({"title":"t","bpm":120,"notes":[]})"},
        {"timing x", R"({"title":"t","bpm":"120","notes":[{"type":"don","timing":"x"}]})"},
        {"a note without a timing", R"({"title":"t","bpm":"120","notes":[{"type":"don"}]})"},
        {"a note without a type", R"({"title":"t","bpm":"120","notes":[{"timing":"1"}]})"},
        {"not JSON", "{"},
    };
    for (const auto& c : cases) EXPECT_THROW(SkillChart::Parse(c.text), plat::FormatError) << c.what;
}

TEST(SkillChartTest, AHoldBarIsSizedByItsGapInWholeHundreds) {
    struct Case {
        float gap, scale, tail;
    };
    // The gap is rounded to whole milliseconds before its hundreds are counted: 99.6 becomes 100,
    // one hundred, giving 0.4 and -30 - 19.6 = -49.6. 99 has none, which leaves 0 and -30.
    for (const auto& c : {Case{1000.0f, 4.0f, -226.0f}, Case{99.0f, 0.0f, -30.0f}, Case{99.6f, 0.4f, -49.6f}}) {
        EXPECT_FLOAT_EQ(TaviskoSkillManager::HoldScale(c.gap), c.scale) << c.gap;
        EXPECT_FLOAT_EQ(TaviskoSkillManager::HoldTailX(c.gap), c.tail) << c.gap;
    }
}

TEST(SkillChartTest, EverySampleChartReads) {
    // Both ends of the id range are included.
    for (int id = SkillContent::kFirstSample; id <= SkillContent::kLastSample; ++id)
        EXPECT_NO_THROW(SkillChart::Parse(SkillContent::SampleChart(id))) << id;
}

}  // namespace
