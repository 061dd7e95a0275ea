/*
 * Renders numbers as text and fills composite patterns. FormatArgs walks the pattern,
 * ReadPlaceholder parses each placeholder, and FormatArg::ToString turns the chosen argument into
 * text that AppendAligned pads. A number goes on to the free ToString, which picks General,
 * FixedPoint or PaddedInteger by letter and hands other specs to Custom. Those three work on the
 * digits of a Decimal, so rounding and sign are settled before any character is written. No state
 * outlives a call, and an error throws FormatError, so a caller never receives half a text.
 */
#include "platform/format/Format.h"

#include <cctype>
#include <string>

#include "platform/format/Decimal.h"
#include "platform/format/Text.h"

namespace plat::format {
namespace {

using detail::Decimal;

// Equals the largest count that two specifier digits can express, as in "F99"; direct calls to
// Fixed and Number are held to the same bound.
constexpr int kMaxDecimals = 99;

void CheckDecimals(int decimals) {
    if (decimals < 0 || decimals > kMaxDecimals) {
        throw FormatError("decimal count out of range: " + std::to_string(decimals));
    }
}

bool IsInteger(NumberArg x) {
    return x.GetType() == NumberArg::Type::Signed || x.GetType() == NumberArg::Type::Unsigned;
}

// Rounds first and then chooses the notation. 1234.5f has digits "12345" and point 4, so the
// exponent is 3 and one fraction digit is left: "1234.5".
std::string General(NumberArg x, int precision) {
    Decimal d = Decimal::From(x);
    if (d.special != Decimal::Special::None) return d.SpecialText();
    // "G" arrives as -1 and "G0" as 0, and both take the default of the type. 20 digits hold the
    // largest uint64_t, so an integer is not rounded by default.
    if (precision <= 0) {
        precision = x.GetType() == NumberArg::Type::Float ? 7 : x.GetType() == NumberArg::Type::Double ? 15 : 20;
    }
    // Rounding can carry into a new leading digit, so the exponent must be read afterwards: 99.9
    // at precision 2 becomes 100, its exponent rises from 1 to 2, and the result is "1E+02".
    d.RoundSignificant(precision);
    if (d.IsZero()) return "0";
    const int exponent = d.point - 1;
    std::string out = d.Sign();
    if (exponent > -5 && exponent < precision) {
        const std::string integer = d.IntegerDigits();
        out += integer.empty() ? "0" : integer;
        // Negative or zero when the digits end at or before the point: 1200 has digits "12" and
        // point 4, giving -2 and no fraction. 0.05 has digits "5" and point -1, giving 2 places,
        // "05".
        const int decimals = static_cast<int>(d.digits.size()) - d.point;
        if (decimals > 0) out.append(1, '.').append(d.FractionDigits(decimals));
        return out;
    }
    out.push_back(d.digits[0]);
    // The 1 is a start position, not a count: everything after the leading digit is appended.
    if (d.digits.size() > 1) out.append(1, '.').append(d.digits, 1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
    return out;
}

std::string FixedPoint(NumberArg x, int decimals, bool groups) {
    // Checked before the special values, so a bad count throws even for NaN.
    CheckDecimals(decimals);
    Decimal d = Decimal::From(x);
    if (d.special != Decimal::Special::None) return d.SpecialText();
    d.RoundAtDecimal(decimals);
    std::string integer = d.IntegerDigits();
    if (integer.empty()) integer.assign(1, '0');
    // The sign is taken after rounding, so -0.004 with two decimals gives "0.00" without a minus.
    std::string out = d.Sign();
    out += groups ? detail::Grouped(integer) : integer;
    if (decimals > 0) out.append(1, '.').append(d.FractionDigits(decimals));
    return out;
}

// minDigits counts digits only, not the sign: -42 with 4 gives "-0042". A longer number is never
// cut.
std::string PaddedInteger(NumberArg x, int minDigits) {
    if (!IsInteger(x)) throw FormatError("format D needs an integer");
    Decimal d = Decimal::From(x);
    std::string integer = d.IntegerDigits();
    if (static_cast<int>(integer.size()) < minDigits) {
        integer.insert(0, static_cast<size_t>(minDigits) - integer.size(), '0');
    }
    // Zero has no integer digits, so without this "D" would print an empty text for it.
    if (integer.empty()) integer.assign(1, '0');
    return d.Sign() + integer;
}

// A letter with up to two digits is a standard specifier; its digits are returned in `digits` (-1 when absent).
bool IsStandard(std::string_view spec, char& letter, int& digits) {
    // The length limit sends a spec such as "F123" to Custom instead of treating it as a standard
    // specifier.
    if (spec.empty() || spec.size() > 3 || !std::isalpha(static_cast<unsigned char>(spec[0]))) return false;
    for (char c : spec.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
    // At most two characters, already known to be digits, reach stoi, so it can neither fail to
    // parse nor overflow.
    digits = spec.size() > 1 ? std::stoi(std::string(spec.substr(1))) : -1;
    return true;
}

}  // namespace

std::string G(NumberArg x) {
    return General(x, 0);
}
std::string Fixed(NumberArg x, int decimals) {
    return FixedPoint(x, decimals, false);
}
std::string Number(NumberArg x, int decimals) {
    return FixedPoint(x, decimals, true);
}

std::string ToString(NumberArg x, std::string_view spec) {
    if (spec.empty()) return G(x);
    char letter = 0;
    int digits = -1;
    if (!IsStandard(spec, letter, digits)) return Custom(x, spec);
    switch (letter) {
        case 'G':
            return General(x, digits);
        case 'F':
            return Fixed(x, digits < 0 ? 2 : digits);
        case 'N':
            return Number(x, digits < 0 ? 2 : digits);
        case 'D':
            return PaddedInteger(x, digits < 0 ? 0 : digits);
        default:
            throw FormatError("unsupported number format: " + std::string(spec));
    }
}

// Only numbers and objects see the spec; a text, and so a bool or a character too, ignores it.
std::string FormatArg::ToString(std::string_view spec) const {
    switch (kind_) {
        case Kind::Number:
            // The qualifier is required: inside this member, a plain ToString would find the
            // member and not the free function.
            return format::ToString(number_, spec);
        case Kind::Text:
            return std::string(text_);
        case Kind::Object:
            return render_(object_, spec);
    }
    return "";
}

namespace {

// spec is a view into the pattern, so a Placeholder must not outlive it. Alignment 0 means no
// padding, a positive one pads on the left, a negative one on the right.
struct Placeholder {
    size_t index = 0;
    long alignment = 0;
    std::string_view spec;
};

[[noreturn]] void BadPattern(std::string_view pattern) {
    throw FormatError("input string was not in a correct format: \"" + std::string(pattern) + "\"");
}

// Reads "index[,alignment][:spec]}" from just after the '{'; returns the position after the '}'.
size_t ReadPlaceholder(std::string_view pattern, size_t i, Placeholder& p) {
    auto digit = [&](size_t at) {
        return at < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[at]));
    };
    if (!digit(i)) BadPattern(pattern);
    while (digit(i)) {
        p.index = p.index * 10 + static_cast<size_t>(pattern[i++] - '0');
        // Testing after each digit stops a long run of digits before the index can overflow; the
        // alignment below is bounded the same way.
        if (p.index > 1'000'000) BadPattern(pattern);
    }
    while (i < pattern.size() && pattern[i] == ' ') ++i;
    if (i < pattern.size() && pattern[i] == ',') {
        ++i;
        while (i < pattern.size() && pattern[i] == ' ') ++i;
        const bool left = i < pattern.size() && pattern[i] == '-';
        if (left) ++i;
        if (!digit(i)) BadPattern(pattern);
        while (digit(i)) {
            p.alignment = p.alignment * 10 + (pattern[i++] - '0');
            if (p.alignment > 1'000'000) BadPattern(pattern);
        }
        if (left) p.alignment = -p.alignment;
        while (i < pattern.size() && pattern[i] == ' ') ++i;
    }
    if (i < pattern.size() && pattern[i] == ':') {
        // The first '}' ends the spec, so a spec cannot contain a brace, not even a quoted or
        // doubled one.
        const size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) BadPattern(pattern);
        p.spec = pattern.substr(i + 1, close - i - 1);
        if (p.spec.find('{') != std::string_view::npos) BadPattern(pattern);
        i = close;
    }
    if (i >= pattern.size() || pattern[i] != '}') BadPattern(pattern);
    return i + 1;
}

// Width is measured in UTF-16 units, not bytes. "ab" with 5 gets three spaces in front, with -5
// three behind; a text already wide enough is appended whole.
void AppendAligned(std::string& out, const std::string& text, long alignment) {
    const long width = alignment < 0 ? -alignment : alignment;
    const auto length = static_cast<long>(Utf16Length(text));
    const std::string pad(length < width ? static_cast<size_t>(width - length) : 0, ' ');
    if (alignment > 0) out += pad;
    out += text;
    if (alignment < 0) out += pad;
}

}  // namespace

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg* const> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    size_t i = 0;
    while (i < pattern.size()) {
        // Copying byte by byte keeps UTF-8 intact, because the bytes of a multi-byte character are
        // all 0x80 or above and cannot equal a brace.
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            BadPattern(pattern);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Must be tested before a placeholder is read, so that "{{0}}" yields the literal "{0}".
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        Placeholder p;
        i = ReadPlaceholder(pattern, i + 1, p);
        // Arguments may be used repeatedly, in any order or not at all; only an index past the
        // last one is an error.
        if (p.index >= args.size()) {
            throw FormatError("format index " + std::to_string(p.index) + " has no argument in \"" +
                              std::string(pattern) + "\"");
        }
        AppendAligned(out, args[p.index]->ToString(p.spec), p.alignment);
    }
    return out;
}

}  // namespace plat::format
