/*
 * Tests a list of refused words that is parsed from text separated by bars and then searched for
 * inside a name. The first two tests build small lists to fix the matching and length rules; the
 * last two sample the shipped lists with names that must be refused and names that must pass. The
 * fixture is needed for its log, where parsing reports the words it left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ForbiddenWords.h"
#include "platform/format/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

class ForbiddenWordList : public plat::testing::EngineFixture {};

TEST_F(ForbiddenWordList, AWordIsFoundAsWrittenAnywhereInTheName) {
    // Words that share beginnings and endings, pattern characters and a pair beyond U+FFFF.
    const auto words = ForbiddenWords::Parse("abcx|bcd|a.c|(x)|*|悪い|ｱﾎ|😀😀\n");
    struct Case {
        std::string name;
        bool matches;
    };
    const Case cases[] = {
        {"abcd", true},                                             // "bcd" found after "abcx" fell through
        {"abcx", true},         {"abx", false},    {"abc", false},  // "." is a dot, not any character
        {"xa.cx", true},        {"(x)y", true},    {"x", false},   {"2*3", true}, {"BCD", false},  // case counts
        {"とても悪い子", true}, {"わるい", false},                                                 // no kana folding
        {"アホ", false},        {"ｱﾎ", true},                                                      // no width folding
        {"😀", false},           {"a😀😀b", true},    {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(words.Matches(c.name), c.matches) << c.name;
}

TEST_F(ForbiddenWordList, WordsOutsideOneToTwentyCharactersAreLeftOutWithOneWarning) {
    // Five entries: ok, an empty one, 21 letters, 20 letters and ok again. The empty and the
    // 21-letter ones are dropped and reported together in one warning, and the repeated ok counts
    // once, leaving 2.
    const auto words = ForbiddenWords::Parse("ok||" + std::string(21, 'z') + "|" + std::string(20, 'y') + "|ok");
    EXPECT_EQ(words.Count(), 2u);             // "ok" once, the 20 letters
    EXPECT_FALSE(words.Matches("anything"));  // the empty word would refuse every name
    EXPECT_FALSE(words.Matches(std::string(21, 'z')));
    EXPECT_TRUE(words.Matches(std::string(20, 'y')));
    EXPECT_EQ(Log().Count(plat::log::Level::Warning, "ForbiddenWords: left out 2 words outside 1 to 20 characters"), 1);
}

TEST_F(ForbiddenWordList, TheShippedListRefusesTheGamesOwnNames) {
    const auto& shipped = ForbiddenWords::Shipped();
    EXPECT_GT(shipped.Count(), 100u);
    // One of these has the refused word after other text, so a match at the start alone would not
    // do.
    for (const char* name : {"ヴァンドレリス", "わたしはTavisko", "ケルヴォ好き", "運営です"})
        EXPECT_TRUE(shipped.Matches(name)) << name;
    for (const char* name : {"ゲスト", "りん", "Mika"}) EXPECT_FALSE(shipped.Matches(name)) << name;
    EXPECT_FALSE(Log().Contains(plat::log::Level::Warning, "ForbiddenWords"));
}

TEST_F(ForbiddenWordList, TheShippedPartyListRefusesItsWordsAnywhereAndItsLatinWordOnlyInCapitals) {
    const auto& party = ForbiddenWords::ShippedPartyNames();
    // An exact count, so adding or removing a party word means changing this number too.
    EXPECT_EQ(party.Count(), 91u);
    for (const char* name : {"タヴィスコ隊", "OLBRIN", "だい糞ぶたい", "死", "ヴァンドレリス"})
        EXPECT_TRUE(party.Matches(name)) << name;
    // The Latin word is refused above in capitals; these spellings pass because matching does not
    // fold case.
    for (const char* name : {"Olbrin", "olbrin", "第1部隊", "ゲスト"}) EXPECT_FALSE(party.Matches(name)) << name;
    EXPECT_FALSE(Log().Contains(plat::log::Level::Warning, "ForbiddenWords"));
}

}  // namespace
