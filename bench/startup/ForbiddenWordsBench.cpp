// One forbidden-word check of a 10-code-unit name against a list of 5,000 words, the size of the
// list the name popup is built for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ForbiddenWords.h"

namespace {

// Kana, kanji and letters as UTF-8, the scripts the words are written in.
const std::vector<std::string> kCharacters = {"あ", "い", "う", "か", "き", "こ", "さ", "し", "た", "な", "ア",
                                              "イ", "カ", "キ", "サ", "シ", "ﾀ",  "ﾅ",  "悪", "死", "馬", "鹿",
                                              "a",  "b",  "k",  "x",  "Ａ", "Ｂ", "ん", "ン", "ー", "ｰ"};

// 5,000 words of 1 to 20 characters from a fixed sequence, so every run checks the same list.
std::vector<std::string> Words() {
    std::vector<std::string> words;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    while (words.size() < 5000) {
        const auto length = 1 + next() % 20;
        std::string word;
        for (std::uint32_t i = 0; i < length; ++i) word += kCharacters[next() % kCharacters.size()];
        words.push_back(std::move(word));
    }
    return words;
}

void BM_CheckTenUnitName(benchmark::State& state, const std::string& name) {
    const ForbiddenWords words(Words());
    for (auto _ : state) benchmark::DoNotOptimize(words.Matches(name));
}

BENCHMARK_CAPTURE(BM_CheckTenUnitName, Clean, std::string("ゆめみるちょこれいと"));
BENCHMARK_CAPTURE(BM_CheckTenUnitName, Mixed, std::string("Ｋaｷﾀサシすずめ鹿"));

}  // namespace
