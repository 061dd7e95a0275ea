/*
 * Maps between UTF-8 bytes and UTF-16 units, and percent-encodes bytes. Lengths, substrings and
 * both index conversions walk the text from the start with StepAt, so they agree on malformed
 * input and take time proportional to the distance walked. PercentEncode stands apart and works on
 * raw bytes without decoding them.
 */
#include "platform/format/Text.h"

#include <string>

#include "platform/base/Error.h"

namespace plat::format {
namespace {

// Length in bytes and in UTF-16 units of the code point (or the single invalid byte) at `i`.
struct Step {
    size_t bytes;
    size_t units;
};

// Requires i < s.size(). It moves at least one byte, which is what ends the callers' loops. The
// bytes E2 82 AC decode to 0x20AC, giving three bytes and one unit.
Step StepAt(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t need = 0;
    uint32_t cp = 0;
    if (b < 0x80) return {1, 1};
    // C0 and C1 could only begin overlong forms, so they fall through to the single-byte case, as
    // do stray continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
    } else {
        return {1, 1};
    }
    // i + need is the index of the last byte required. A sequence cut off by the end counts byte
    // by byte.
    if (i + need >= s.size()) return {1, 1};
    for (size_t k = 1; k <= need; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return {1, 1};
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    const bool overlongOrSurrogate = need == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF));
    const bool outOfRange = need == 3 && (cp < 0x10000 || cp > 0x10FFFF);
    // Only the lead byte is consumed; its continuation bytes are then stepped over singly, so an
    // encoded surrogate counts 3 units.
    if (overlongOrSurrogate || outOfRange) return {1, 1};
    return {need + 1, need == 3 ? 2u : 1u};
}

}  // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const Step st = StepAt(utf8, i);
        units += st.units;
        i += st.bytes;
    }
    return units;
}

std::string Utf16Substr(std::string_view utf8, size_t start, size_t length) {
    const size_t total = Utf16Length(utf8);
    // Testing start first keeps total - start from wrapping, and comparing length with that
    // difference keeps start + length below from overflowing.
    if (start > total || (length != std::string_view::npos && length > total - start)) {
        throw ArgumentError("UTF-16 range [" + std::to_string(start) + ", +" + std::to_string(length) +
                            ") is outside a text of " + std::to_string(total));
    }
    const size_t end = length == std::string_view::npos ? total : start + length;
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    size_t unit = 0;
    for (size_t i = 0; i < utf8.size() && unit < end;) {
        const Step st = StepAt(utf8, i);
        const size_t next = unit + st.units;
        // Copies only code points lying wholly inside the range. With a pair at units 0 and 1,
        // asking for start 1 and length 1 overlaps just its second half and yields one U+FFFD, one
        // unit long like the half it replaces.
        if (unit >= start && next <= end) {
            out.append(utf8.substr(i, st.bytes));
        } else if (next > start && unit < end) {
            out.append(kReplacement);  // half of a surrogate pair
        }
        unit = next;
        i += st.bytes;
    }
    return out;
}

size_t Utf16Index(std::string_view utf8, size_t byteOffset) {
    if (byteOffset == std::string_view::npos) return std::string_view::npos;
    size_t units = 0;
    // An offset beyond the text gives its full length in units.
    for (size_t i = 0; i < utf8.size() && i < byteOffset;) {
        const Step st = StepAt(utf8, i);
        units += st.units;
        i += st.bytes;
    }
    return units;
}

size_t Utf8Offset(std::string_view utf8, size_t utf16Index) {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const Step st = StepAt(utf8, i);
        // Stops before a code point that would pass the index: for index 1 in a leading pair, 0 +
        // 2 > 1 and the result is byte 0.
        if (units + st.units > utf16Index) break;
        units += st.units;
        i += st.bytes;
    }
    return i;
}

std::string PercentEncode(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        // A plain char may be signed, and a negative value shifted right would index outside kHex.
        // As unsigned, a space (0x20) becomes "%20".
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (keep) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace plat::format
