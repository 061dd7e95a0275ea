/*
 * Pins the output of the seeded generator, its range rules, and the scripted source that tests use
 * to dictate draws. SeededRandom turns one 32-bit word into each int or float draw, so the
 * expected values can be worked out from the raw words. ScriptedRandom answers from its pushed
 * values and falls back to a seed when they run out, unless it is strict. Random forwards static
 * calls to whichever source is set, and that source is shared state that outlives a single call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "platform/random/Random.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/random/SeededRandom.h"

using namespace plat;

TEST(SeededRandom, SeedOneGivesThePinnedSequenceOnEveryMachine) {
    SeededRandom raw(1);
    EXPECT_EQ(raw.NextUInt32(), 1695105466u);
    EXPECT_EQ(raw.NextUInt32(), 1423115009u);
    EXPECT_EQ(raw.NextUInt32(), 634581793u);

    SeededRandom ints(1);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(ints.Range(0, 100));
    // The first three follow from the raw words scaled by 100 / 2^32: 1695105466 gives 39.47,
    // 1423115009 gives 33.13 and 634581793 gives 14.78, each cut to its whole part.
    EXPECT_EQ(drawn, (std::vector<int>{39, 33, 14, 24, 16, 97}));

    // (x >> 8) / 16777215 of the same words.
    SeededRandom floats(1);
    EXPECT_EQ(floats.Value(), 6621505.0f / 16777215.0f);
    EXPECT_EQ(floats.Range(0.92f, 0.98f), 0.92f + (0.98f - 0.92f) * 5559043.0f / 16777215.0f);

    SeededRandom again(7);
    again.NextUInt32();
    // Reseeding discards the state left by seed 7 and the draw made from it.
    again.InitState(1);
    EXPECT_EQ(again.NextUInt32(), 1695105466u);
}

TEST(SeededRandom, StaysInsideEveryRangeAndReachesBothEnds) {
    SeededRandom r(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = r.Range(0, 100);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 100);
        seen.insert(v);
        const float f = r.Range(0.92f, 0.98f);
        ASSERT_GE(f, 0.92f);
        ASSERT_LE(f, 0.98f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // With reversed bounds the first is still included and the second excluded, so 10 can come
        // up and 0 cannot.
        const int reversed = r.Range(10, 0);
        ASSERT_GT(reversed, 0);
        ASSERT_LE(reversed, 10);
    }
    // The seed is fixed, so whether 5000 draws cover all 100 values is the same on each run.
    EXPECT_EQ(seen.size(), 100u);
    // Equal bounds give back that bound, although an int range normally excludes its upper end.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    // This span is 2^32 - 1, too large for an int, so the width cannot be computed in signed
    // 32-bit arithmetic.
    const int wide = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    // Large bounds a float step apart must not round past the upper end.
    for (int i = 0; i < 1000; ++i) ASSERT_LE(r.Range(-1e30f, 3e38f), 3e38f);
}

TEST(ScriptedRandom, AnswersScriptedDrawsInOrderAndRecordsEveryDraw) {
    ScriptedRandom r;
    r.PushInt(37).PushFloat(1.0f).PushInt(-3);
    EXPECT_EQ(r.Range(0, 100), 37);
    EXPECT_EQ(r.Value(), 1.0f);
    // A scripted value is checked against the reversed range too: -3 lies in (-5, 0].
    EXPECT_EQ(r.Range(0, -5), -3);
    // Empty script: the seed answers, as a fresh seed-1 source would.
    SeededRandom seed(1);
    // The three scripted draws did not advance the fallback seed, so its first answer is still 39.
    EXPECT_EQ(r.Range(0, 100), seed.Range(0, 100));

    const auto& draws = r.Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].Kind, RandomDrawKind::Int);
    EXPECT_EQ(draws[0].Min, 0);
    EXPECT_EQ(draws[0].Max, 100);
    EXPECT_EQ(draws[0].Value, 37);
    EXPECT_TRUE(draws[0].Scripted);
    // The text shows the bounds rule: floats close both ends with ], ints leave the upper end open
    // with ).
    EXPECT_EQ(draws[1].ToString(), "float[0, 1] = 1");
    EXPECT_FALSE(draws[3].Scripted);
    EXPECT_EQ(draws[3].ToString(), "int[0, 100) = 39 (seed)");
}

TEST(ScriptedRandom, ThrowsWhenAValueDoesNotFitItsDraw) {
    struct Case {
        const char* what;
        void (*push)(ScriptedRandom&);
        void (*draw)(ScriptedRandom&);
    };
    // Each case pairs a script with a draw it cannot answer: a value out of range, a value of the
    // wrong kind, or no value in strict mode.
    const std::vector<Case> cases = {
        {"int at the excluded end", [](ScriptedRandom& r) { r.PushInt(100); },
         [](ScriptedRandom& r) { r.Range(0, 100); }},
        {"int below the range", [](ScriptedRandom& r) { r.PushInt(-1); }, [](ScriptedRandom& r) { r.Range(0, 100); }},
        {"float for an int draw", [](ScriptedRandom& r) { r.PushFloat(1.0f); },
         [](ScriptedRandom& r) { r.Range(0, 2); }},
        {"int for a float draw", [](ScriptedRandom& r) { r.PushInt(0); }, [](ScriptedRandom& r) { r.Value(); }},
        {"float above the range", [](ScriptedRandom& r) { r.PushFloat(1.5f); }, [](ScriptedRandom& r) { r.Value(); }},
        {"float below a range", [](ScriptedRandom& r) { r.PushFloat(0.9f); },
         [](ScriptedRandom& r) { r.Range(0.92f, 0.98f); }},
        {"empty script in strict mode", [](ScriptedRandom& r) { r.SetStrict(true); },
         [](ScriptedRandom& r) { r.Range(0, 10); }},
    };
    for (const Case& c : cases) {
        ScriptedRandom r;
        c.push(r);
        // Taken before the draw to show that a failed draw neither consumes its value nor adds a
        // record.
        const size_t pending = r.Pending();
        EXPECT_THROW(c.draw(r), RandomScriptError) << c.what;
        EXPECT_EQ(r.Pending(), pending) << c.what << ": the value stays for inspection";
        EXPECT_TRUE(r.Draws().empty()) << c.what;
    }
}

TEST(Random, DrawsThroughTheSwappableSource) {
    auto scripted = std::make_shared<ScriptedRandom>();
    Random::SetSource(scripted);
    EXPECT_EQ(Random::Source(), scripted);
    scripted->PushInt(50).PushFloat(0.25f).PushFloat(3.0f);
    EXPECT_EQ(Random::Range(0, 100), 50);
    EXPECT_EQ(Random::Value(), 0.25f);
    EXPECT_EQ(Random::Range(0.0f, 3.0f), 3.0f);
    EXPECT_EQ(scripted->Draws().size(), 3u);

    // Null does not leave Random without a source: draws come from one that starts at seed 1,
    // hence 39 first.
    Random::SetSource(nullptr);
    EXPECT_EQ(Random::Range(0, 100), 39);
    Random::Range(0, 100);
    // Two draws have moved the sequence on; reseeding brings it back to 39.
    Random::InitState(1);
    EXPECT_EQ(Random::Range(0, 100), 39);
}
