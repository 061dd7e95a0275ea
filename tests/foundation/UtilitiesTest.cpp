/*
 * Checks the shared helpers for weighted and percentage draws, random picks, deep copies, JSON
 * lists and debug logging. A random result is made repeatable by queueing a value before the call
 * that uses it; the range the helper asked for is then read back from the recorded draws. Local
 * structs with VD_FIELDS lists serve as sample data for the copy and JSON helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DebugLogger.h"
#include "foundation/DeepCopy.h"
#include "foundation/JsonHelper.h"
#include "foundation/ListExtensions.h"
#include "foundation/ProbabilityCalclator.h"
#include "platform/base/Error.h"
#include "platform/base/Fields.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Utilities : public plat::testing::EngineFixture {};

struct DrawCase {
    ProbabilityCalclator::Weights<std::string> weights;
    float r;
    std::string expected;
};

TEST_F(Utilities, TheWeightedDrawTakesTheFirstKeyWhoseRunningTotalReachesR) {
    const ProbabilityCalclator::Weights<std::string> xyz{{"X", 1}, {"Y", 1}, {"Z", 2}};
    // The running totals for X 1, Y 1 and Z 2 are 1, 2 and 4. So r = 2.0 still stops at Y, while r
    // = 2.5 has passed Y's total and gives Z. An r of exactly 0 picks even a leading key of weight
    // 0, because its total of 0 already reaches r.
    const DrawCase cases[] = {
        {xyz, 1.0f, "X"},
        {xyz, 2.0f, "Y"},
        {xyz, 2.5f, "Z"},
        {xyz, 4.0f, "Z"},
        {xyz, 0.0f, "X"},
        {{{"X", 0}, {"Y", 5}}, 0.0f, "X"},
        {{{"X", 0}, {"Y", 5}}, 0.001f, "Y"},
    };
    for (const auto& c : cases) {
        Rand().PushFloat(c.r);
        EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(c.weights), c.expected) << "r = " << c.r;
        // The key count tells the two tables apart: three keys sum to 4, two keys to 5.
        EXPECT_EQ(Rand().Draws().back().Max, c.weights.size() == 3 ? 4.0 : 5.0) << "r is drawn from [0, sum]";
    }
    Rand().PushFloat(3.0f);
    EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(ProbabilityCalclator::IntWeights<int>{{7, 1}, {8, 3}}), 8);
    EXPECT_TRUE(Log().Lines(log::Level::Error).empty());
}

TEST_F(Utilities, AWeightedDrawOverNothingLogsAndThrowsADefinedError) {
    EXPECT_THROW(ProbabilityCalclator::DetermineFromDict(ProbabilityCalclator::Weights<int>{}), ArgumentError);
    EXPECT_EQ(Log().Count(log::Level::Error, "抽選ができませんでした"), 1);
}

struct PercentCase {
    float percent;
    int draw;
    double range;
    bool expected;
};

TEST_F(Utilities, ThePercentageCheckIsExactToTheDecimalsTheValueShows) {
    // Each decimal shown widens the range tenfold: 12.5 becomes 125 out of 1000, so a draw of 124
    // hits and 125 misses, and 0.25 becomes 25 out of 10000. Above 100 the top draw of 99 still
    // hits; at zero or below, even a draw of 0 misses.
    const PercentCase cases[] = {
        {12.5f, 124, 1000, true}, {12.5f, 125, 1000, false}, {0.5f, 4, 1000, true},    {0.5f, 5, 1000, false},
        {30, 29, 100, true},      {30, 30, 100, false},      {100, 99, 100, true},     {250, 99, 100, true},
        {0, 0, 100, false},       {-5, 0, 100, false},       {0.25f, 24, 10000, true},
    };
    for (const auto& c : cases) {
        Rand().PushInt(c.draw);
        EXPECT_EQ(ProbabilityCalclator::DetectFromPercent(c.percent), c.expected) << c.percent << " % with " << c.draw;
        EXPECT_EQ(Rand().Draws().back().Max, c.range) << c.percent;
    }
    Rand().PushInt(29);
    EXPECT_TRUE(ProbabilityCalclator::DetectFromPercent(30));
    EXPECT_EQ(Rand().Draws().back().Max, 100);
}

TEST_F(Utilities, GetRandomOfOneElementReturnsItAndOfNoneThrows) {
    const std::vector<std::string> one{"only"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ListExtensions::GetRandom(one), "only");
    EXPECT_EQ(Rand().Draws().back().Max, 1);
    EXPECT_THROW((void)ListExtensions::GetRandom(std::vector<int>{}), ArgumentError);
}

struct Inner {
    int Value = 0;
    std::vector<int> Steps;
    VD_FIELDS(Inner, Value, Steps)
};

struct Row {
    int32_t AbilityID = 0;
    std::string Name;
    std::shared_ptr<Inner> Main;
    std::vector<std::shared_ptr<Inner>> Parts;
    std::optional<Inner> Extra;
    VD_FIELDS(Row, AbilityID, Name, Main, Parts, Extra)
};

TEST_F(Utilities, ADeepCopySharesNothingWithItsSource) {
    Row source{3,
               "Guard",
               std::make_shared<Inner>(Inner{5, {1, 2}}),
               {std::make_shared<Inner>(Inner{6, {3}}), nullptr},
               Inner{7, {4}}};
    Row copy = DeepCopy::Copy(source);
    ASSERT_TRUE(copy.Main);
    EXPECT_NE(copy.Main.get(), source.Main.get());
    EXPECT_NE(copy.Parts[0].get(), source.Parts[0].get());
    EXPECT_EQ(copy.Parts[1], nullptr);

    // Changes go to the copy only; a pointer or vector still shared would show them in the source.
    copy.Main->Value = 50;
    copy.Main->Steps.push_back(9);
    copy.Parts[0]->Value = 60;
    copy.Extra->Value = 70;
    copy.Name = "Changed";
    EXPECT_EQ(source.Main->Value, 5);
    EXPECT_EQ(source.Main->Steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(source.Parts[0]->Value, 6);
    EXPECT_EQ(source.Extra->Value, 7);
    EXPECT_EQ(source.Name, "Guard");
    EXPECT_EQ(copy.AbilityID, 3);

    // Copying a Row with its own constructor shares Main, so shared and source point at the same
    // Inner. Comparing with source.Main thus shows that the deep copy went below the outer
    // pointer.
    auto shared = std::make_shared<const Row>(source);
    auto sharedCopy = DeepCopy::Copy(shared);
    EXPECT_NE(sharedCopy.get(), shared.get());
    EXPECT_NE(sharedCopy->Main.get(), source.Main.get());
}

struct Note {
    std::string type;
    float timing = 0;
    int lane = 0;
    bool hold = false;
    std::vector<int> marks;
    VD_FIELDS(Note, type, timing, lane, hold, marks)
};

TEST_F(Utilities, JsonHelperWritesAndReadsItsItemsWrapper) {
    // 1.25 and 3.5 are exact in binary, so they can be compared for equality after the round trip.
    const std::vector<Note> notes{{"tap", 1.25f, 2, false, {1}}, {"long", 3.5f, 0, true, {}}};
    std::string text = JsonHelper::ToJson(notes);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto back = JsonHelper::FromJson<Note>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].type, "tap");
    EXPECT_EQ(back[0].timing, 1.25f);
    EXPECT_EQ(back[0].lane, 2);
    EXPECT_EQ(back[1].hold, true);
    EXPECT_EQ(back[0].marks, (std::vector<int>{1}));
    EXPECT_NE(JsonHelper::ToJson(notes, true).find('\n'), std::string::npos);

    EXPECT_EQ(JsonHelper::ToJson(std::vector<Note>{}), R"({"Items":[]})");
    EXPECT_TRUE(JsonHelper::FromJson<Note>(R"({"Items":[]})").empty());
    EXPECT_EQ(JsonHelper::FromJson<int>(R"({"Items":[4,5]})"), (std::vector<int>{4, 5}));

    // Four ways to be wrong: no JSON at all, a list without the wrapper, Items that is no list,
    // and a field of the wrong type. All must surface as the same error type.
    for (const char* bad : {"not json", R"([1, 2])", R"({"Items": 3})", R"({"Items":[{"lane":"x"}]})"})
        EXPECT_THROW(JsonHelper::FromJson<Note>(bad), ArgumentError) << bad;
}

TEST_F(Utilities, TheDebugLoggerWritesNothingWhateverItIsGiven) {
    Log().Clear();
    DebugLogger::Log(std::string("a message"));
    DebugLogger::Log(42);
    DebugLogger::Log(std::vector<int>{1, 2});
    EXPECT_TRUE(Log().Lines().empty());
}

}  // namespace
