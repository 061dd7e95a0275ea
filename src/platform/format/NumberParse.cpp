/*
 * Parses integers and floats from text in two steps: strict syntax checks first, then conversion.
 * The Try functions report failure through their return value and leave the result untouched,
 * while the Parse functions wrap them and throw FormatError through Refuse. Both integer widths
 * share one template that accumulates an unsigned magnitude. Floats are converted by
 * std::from_chars once IsFloatSyntax has accepted the whole text, and LeadingExponent then
 * separates underflow from overflow.
 */
#include "platform/format/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace plat::format {
namespace {

// The range from '\t' to '\r' also covers line feed, vertical tab and form feed.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// White space is trimmed only around the whole number, so "- 5" fails at the space after the sign.
template <class T>
bool TryParseInteger(std::string_view text, T& result) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further: for 32 bits the limit is 2147483648 with a minus and
    // 2147483647 without.
    const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
    U value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        const auto digit = static_cast<U>(c - '0');
        // Tests value * 10 + digit <= limit without computing it, since the product itself could
        // wrap. At limit 2147483647 and digit 8 the bound is 214748363, so 214748364 is refused.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    // Negating in the unsigned type makes the minimum reachable; its magnitude does not fit in T.
    result = negative ? static_cast<T>(0 - value) : static_cast<T>(value);
    return true;
}

// Decimal exponent of the leading significant digit of "digits[.digits][e±n]" (no sign), or 0 for zero.
long LeadingExponent(std::string_view number) {
    // Expects text that IsFloatSyntax has accepted, so the exponent loop can take each character
    // for a digit. Without an 'e', the npos length keeps the whole text as mantissa.
    const size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = number.substr(e + 1);
        const bool negative = !exp.empty() && exp.front() == '-';
        if (!exp.empty() && (exp.front() == '+' || exp.front() == '-')) exp.remove_prefix(1);
        // The cap keeps a very long exponent from overflowing.
        for (char c : exp) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000L);
        if (negative) exponent = -exponent;
    }
    const size_t point = mantissa.find('.');
    const std::string_view integer = mantissa.substr(0, point);
    const size_t firstInteger = integer.find_first_not_of('0');
    // "250.0e3" has three integer digits and exponent 3, giving 3 + 3 - 0 - 1 = 5, as in 2.5e5.
    if (firstInteger != std::string_view::npos) return exponent + static_cast<long>(integer.size() - firstInteger) - 1;
    if (point == std::string_view::npos) return 0;
    const std::string_view fraction = mantissa.substr(point + 1);
    const size_t firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return 0;
    // "0.0025" has two zeros before the first significant fraction digit, giving 0 - 2 - 1 = -3.
    return exponent - static_cast<long>(firstFraction) - 1;
}

// Narrower than std::from_chars, which would also take "inf" and "nan". "5." and ".5" pass, while
// "." and "1e" do not.
bool IsFloatSyntax(std::string_view s) {
    size_t i = 0;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

[[noreturn]] void Refuse(std::string_view text, const char* what) {
    throw FormatError("not " + std::string(what) + ": \"" + std::string(text) + "\"");
}

}  // namespace

bool TryParseInt32(std::string_view text, int32_t& result) {
    return TryParseInteger(text, result);
}
bool TryParseInt64(std::string_view text, int64_t& result) {
    return TryParseInteger(text, result);
}

int32_t ParseInt32(std::string_view text) {
    int32_t v = 0;
    if (!TryParseInt32(text, v)) Refuse(text, "a 32-bit integer");
    return v;
}

int64_t ParseInt64(std::string_view text) {
    int64_t v = 0;
    if (!TryParseInt64(text, v)) Refuse(text, "a 64-bit integer");
    return v;
}

bool TryParseFloat(std::string_view text, float& result) {
    std::string_view s = Trim(text);
    // Compared before the sign is removed, so "-NaN" is refused, whereas "+Infinity" is accepted
    // below.
    if (s == "NaN") {
        result = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        // std::from_chars does not accept a leading '+', so the sign is handled here and applied
        // at the end.
        s.remove_prefix(1);
    }
    if (s == "Infinity") {
        result = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    if (!IsFloatSyntax(s)) return false;
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (end != s.data() + s.size()) return false;
    // The same error code reports both directions, so the leading exponent decides: "1e50" gives
    // 50 and is refused, "1e-60" gives -60 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Too small a value reads as zero; too large a one is refused.
        if (LeadingExponent(s) >= 0) return false;
        v = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    // A negative value that underflowed comes out as -0.0.
    result = negative ? -v : v;
    return true;
}

// NaN and the infinities are returned like other values; only text that does not parse throws.
float ParseFloat(std::string_view text) {
    float v = 0;
    if (!TryParseFloat(text, v)) Refuse(text, "a number");
    return v;
}

}  // namespace plat::format
