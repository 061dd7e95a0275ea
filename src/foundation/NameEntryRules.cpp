#include "foundation/NameEntryRules.h"

#include <fmt/format.h>

#include <array>
#include <cstddef>

#include "platform/format/Text.h"
#include "platform/log/Log.h"

namespace {

using plat::format::Utf16Length;
using plat::format::Utf16Substr;

// The white-space characters, as UTF-8: the ASCII controls and space, NEL, the no-break spaces,
// the typographic spaces, the line and paragraph separators and the ideographic space.
constexpr std::array<std::string_view, 25> kWhiteSpace = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

// True when a cut at this code unit index falls between two characters.
bool OnBoundary(std::string_view text, std::size_t index) {
    return plat::format::Utf16Index(text, plat::format::Utf8Offset(text, index)) == index;
}

// The first half of a text made of one half twice.
std::optional<std::string> Halved(std::string_view text) {
    const auto length = Utf16Length(text);
    if (length < 2 || length % 2 != 0) return std::nullopt;
    const auto half = length / 2;
    if (!OnBoundary(text, half)) return std::nullopt;
    auto first = Utf16Substr(text, 0, half);
    if (first != Utf16Substr(text, half)) return std::nullopt;
    return first;
}

}  // namespace

bool NameEntryRules::IsBlank(std::string_view text) {
    while (!text.empty()) {
        bool space = false;
        for (const auto ws : kWhiteSpace) {
            if (text.starts_with(ws)) {
                text.remove_prefix(ws.size());
                space = true;
                break;
            }
        }
        if (!space) return false;
    }
    return true;
}

std::optional<std::string> NameEntryRules::Repaired(std::string_view text, std::string_view recorded, int tpos,
                                                    int pos) {
    if (recorded.empty()) return Halved(text);
    const int length = static_cast<int>(Utf16Length(text));
    if (length - tpos < 2 || tpos < 0) return std::nullopt;
    // Truncated toward zero, as the keyboard's arithmetic was written.
    const int twice = length + tpos - 2 * pos;
    const int k = twice / 2;
    if (twice != 0) plat::log::Info(fmt::format("NameEntry: k = {}", k));
    if (k < 0 || k > tpos) return std::nullopt;
    const auto from = static_cast<std::size_t>(tpos - k);
    const auto to = static_cast<std::size_t>(length - k);
    if (!OnBoundary(text, from) || !OnBoundary(text, to)) return std::nullopt;
    const auto half = Halved(Utf16Substr(text, from, to - from));
    if (!half) return std::nullopt;
    return Utf16Substr(text, 0, from) + *half + Utf16Substr(text, to);
}
