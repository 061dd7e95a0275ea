/*
 * Converts numbers into decimal digits plus the position of the point, and rounds and reads them
 * out for formatting. Digits are stored without trailing zeros, and point counts how many stand
 * before the decimal point: 1234.5 is "12345" with point 4, and 0.05 is "5" with point -1. Zero
 * has no digits. Once From has built this form, rounding and output no longer depend on the type
 * of the number.
 */
#include "platform/format/Decimal.h"

#include <charconv>
#include <cmath>

namespace plat::format::detail {
namespace {

Decimal FromFloating(double v, int significant) {
    Decimal d;
    if (std::isnan(v)) {
        d.special = Decimal::Special::NaN;
        return d;
    }
    if (std::isinf(v)) {
        d.special = v > 0 ? Decimal::Special::PositiveInfinity : Decimal::Special::NegativeInfinity;
        return d;
    }
    // Read before the zero test, so a negative zero keeps its sign flag.
    d.negative = std::signbit(v);
    if (v == 0) return d;
    // "d.ddddde+XX": locale-free and correctly rounded to the significant digits.
    char buf[64];
    // The precision counts digits after the point, hence one less than the significant digits. At
    // 7 digits 1234.5 is written "1.234500e+03".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    (void)ec;
    std::string_view text(buf, static_cast<size_t>(end - buf));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits.push_back(c);
    }
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // std::from_chars does not accept a leading plus sign.
    if (exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // One digit stands before the point in scientific form, so exponent 3 means point 4.
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

Decimal FromInteger(bool negative, uint64_t magnitude) {
    Decimal d;
    d.negative = negative;
    if (magnitude == 0) return d;
    d.digits = std::to_string(magnitude);
    // Taken before the zeros are trimmed: 1200 becomes "12" with point 4.
    d.point = static_cast<int>(d.digits.size());
    while (d.digits.back() == '0') d.digits.pop_back();
    return d;
}

}  // namespace

Decimal Decimal::From(NumberArg x) {
    switch (x.GetType()) {
        case NumberArg::Type::Float:
            // Seven digits hide the noise of widening: 0.1f is about 0.10000000149 as a double but
            // comes out as "1" with point 0.
            return FromFloating(x.AsDouble(), 7);
        case NumberArg::Type::Double:
            return FromFloating(x.AsDouble(), 15);
        case NumberArg::Type::Signed: {
            const int64_t v = x.AsSigned();
            // Unsigned negation also handles INT64_MIN.
            const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            return FromInteger(v < 0, magnitude);
        }
        case NumberArg::Type::Unsigned:
            return FromInteger(false, x.AsUnsigned());
    }
    return {};
}

void Decimal::RoundAtDecimal(int decimals) {
    if (special != Special::None || IsZero()) return;
    // Number of stored digits that survive the rounding.
    const long keep = static_cast<long>(point) + decimals;
    if (keep >= static_cast<long>(digits.size())) return;
    // The cut lies before even the first digit's neighbour, so the value is below half a unit and
    // becomes zero, as 0.004 does at one decimal.
    if (keep < 0) {
        digits.clear();
        return;
    }
    // Halves round away from zero, since the sign is kept apart. When keep is 0 the first digit
    // itself decides: 0.05 at one decimal becomes 0.1.
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
        size_t i = digits.size();
        // A nine that takes a carry would become a trailing zero, which is not stored, so it is
        // removed.
        while (i > 0 && digits[i - 1] == '9') {
            digits.pop_back();
            --i;
        }
        if (i == 0) {
            // All kept digits were nines, or none were kept: 9.99 at one decimal becomes "1" with
            // point 2, which is 10.
            digits.assign(1, '1');
            ++point;
        } else {
            ++digits[i - 1];
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::string Decimal::IntegerDigits() const {
    if (point <= 0 || IsZero()) return "";
    std::string s = digits.substr(0, static_cast<size_t>(point));
    // Puts back the zeros that were trimmed from storage: "12" with point 4 gives "1200".
    s.append(static_cast<size_t>(point) - s.size(), '0');
    return s;
}

std::string Decimal::FractionDigits(int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Positions outside the stored digits read as zero: 0.05 with count 3 visits indexes -1, 0
        // and 1 and gives "050".
        const long index = static_cast<long>(point) + i;
        s.push_back(index >= 0 && index < static_cast<long>(digits.size()) ? digits[static_cast<size_t>(index)] : '0');
    }
    return s;
}

std::string Decimal::SpecialText() const {
    switch (special) {
        case Special::NaN:
            return "NaN";
        case Special::PositiveInfinity:
            return "Infinity";
        case Special::NegativeInfinity:
            return "-Infinity";
        case Special::None:
            break;
    }
    return "";
}

std::string Grouped(const std::string& integerDigits) {
    std::string out;
    const size_t n = integerDigits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(integerDigits[i]);
        const size_t right = n - 1 - i;
        // No comma follows the last digit: 1234567 gives "1,234,567".
        if (right > 0 && right % 3 == 0) out.push_back(',');
    }
    return out;
}

}  // namespace plat::format::detail
