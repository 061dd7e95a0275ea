#include <gtest/gtest.h>

#include <string>

#include "platform/tween/TextTyping.h"

using plat::detail::TypedText;

namespace {

struct TypingCase {
    const char* from;
    const char* to;
    float progress;
    bool richText;
    const char* shown;
};

constexpr TypingCase kTypingCases[] = {
    {"", "abcd", 0.5f, true, "ab"},
    {"wxyz12", "abcd", 0.5f, true, "abyz12"},
    {"wxyz12", "abcd", 0.75f, true, "abcz12"},
    {"old", "new", 0, true, "old"},
    {"old text", "new", 1, true, "new"},
    // Characters are code points, old and new alike.
    {"あいう", "abc", 0.34f, true, "aいう"},
    {"", "勝負だ！", 0.5f, true, "勝負"},
    // Tags are copied whole, count as no characters, and a closing tag right after comes along.
    {"", "<b>ab</b>cd", 0.5f, true, "<b>ab</b>"},
    {"", "<color=#ff0000>赤い</color>字", 0.67f, true, "<color=#ff0000>赤い</color>"},
    {"", "<size=40>x</size>", 0, true, "<size=40>"},
    {"xy<i>zw</i>", "ab", 0.5f, true, "ay<i>zw</i>"},
    // Without rich text, and for markup that is no tag, the brackets are characters.
    {"", "<b>ab", 0.4f, false, "<b"},
    {"", "<x>ab", 0.4f, true, "<x"},
};

TEST(TextTyping, ShowsTheTargetsFirstCharactersThenTheOldTextBeyondThem) {
    for (auto& c : kTypingCases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " at " + std::to_string(c.progress));
        EXPECT_EQ(TypedText(c.from, c.to, c.progress, c.richText), c.shown);
    }
}

}  // namespace
