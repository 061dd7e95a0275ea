#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text measured in UTF-16 code units, as lengths, indices and caret positions are counted on
// the phone. A code point above U+FFFF counts 2; a byte that is not valid UTF-8 counts 1.
namespace plat::format {

size_t Utf16Length(std::string_view utf8);
// Units [start, start + length). Throws ArgumentError when the range leaves the text. A cut through a
// surrogate pair gives U+FFFD for the cut half.
std::string Utf16Substr(std::string_view utf8, size_t start, size_t length = std::string_view::npos);
// The UTF-16 index of a byte offset (npos stays npos, so Utf16Index(t, t.find(x)) is an IndexOf).
// An offset inside a code point counts that code point as before it.
size_t Utf16Index(std::string_view utf8, size_t byteOffset);
// The byte offset of a UTF-16 index, clamped to the text's size; an index inside a pair gives the pair's start.
size_t Utf8Offset(std::string_view utf8, size_t utf16Index);

// URI data escaping: A-Z a-z 0-9 - _ . ~ are kept, every other byte becomes %XX (upper-case hex).
std::string PercentEncode(std::string_view utf8);

}  // namespace plat::format
