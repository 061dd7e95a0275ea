#pragma once

#include <string>

#include "platform/format/Format.h"

namespace plat::format::detail {

// A number as decimal digits: value = 0.d1d2...dn x 10^point. Digits hold no leading or trailing
// zeros, so zero has none.
struct Decimal {
    enum class Special { None, NaN, PositiveInfinity, NegativeInfinity };

    Special special = Special::None;
    bool negative = false;
    std::string digits;
    int point = 0;

    // Floats keep 7 significant digits and doubles 15, correctly rounded; integers are exact.
    static Decimal From(NumberArg x);

    bool IsZero() const { return digits.empty(); }
    // Rounds half away from zero so that `decimals` places remain after the point (may be negative).
    void RoundAtDecimal(int decimals);
    void RoundSignificant(int count) { RoundAtDecimal(count - point); }
    // The integer part without leading zeros ("" for zero) and `count` fraction digits.
    std::string IntegerDigits() const;
    std::string FractionDigits(int count) const;
    // "-" when the value is negative and not zero.
    const char* Sign() const { return negative && !IsZero() ? "-" : ""; }
    // "NaN", "Infinity" or "-Infinity" for a special value, otherwise empty.
    std::string SpecialText() const;
};

// Inserts "," between groups of three digits.
std::string Grouped(const std::string& integerDigits);

}  // namespace plat::format::detail
