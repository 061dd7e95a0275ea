#include "platform/format/CultureCompare.h"

#include <cstddef>

namespace plat::format {
namespace {

int Class(unsigned char c) {
    if (c >= 0x80) return 3;
    if (c >= '0' && c <= '9') return 1;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 2;
    return 0;
}

unsigned char Folded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Lower case first on the tie of the same letter.
int CaseRank(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? 1 : 0;
}

}  // namespace

int CultureCompare(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // Primary: class and letter without case; the first difference decides.
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (const int d = Class(x) - Class(y); d != 0) return d;
        if (const int d = Folded(x) - Folded(y); d != 0) return d;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Secondary: case, from the left.
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (const int d = CaseRank(x) - CaseRank(y); d != 0) return d;
    }
    return 0;
}

}  // namespace plat::format
