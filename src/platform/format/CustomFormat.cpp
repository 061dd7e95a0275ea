/*
 * Formats a number by a custom pattern such as "#,##0.0#". The pattern is split into tokens and
 * summed up in a layout, which is cached per thread. The number becomes a string of decimal digits
 * that is scaled, rounded and then padded or trimmed to the digits the pattern demands, and Writer
 * walks the tokens to set those digits among the literals. A pattern that cannot be handled throws
 * FormatError.
 */
#include <string>
#include <vector>

#include "platform/format/Decimal.h"
#include "platform/format/Format.h"

namespace plat::format {
namespace {

using detail::Decimal;

// One element of a custom pattern, after quotes and escapes are resolved.
struct Token {
    enum class Type { Digit, Point, Comma, Percent, Literal };
    Type type;
    char placeholder = 0;  // '0' or '#'
    std::string literal;
};

// A pattern's tokens and the counts needed before any digit is written. "#,##0.0#" has 4 integer
// placeholders with the first zero at index 3, 2 fraction placeholders with the last zero at index
// 0, and groups set.
struct Layout {
    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    // Stays -1 when no integer zero exists, and then no integer digit is forced.
    int firstIntegerZero = -1;  // index among the integer placeholders
    int fractionPlaceholders = 0;
    int lastFractionZero = -1;
    bool groups = false;
    // Number of trailing commas, each dividing the value by 1000.
    int thousandsScale = 0;
    int percents = 0;
};

[[noreturn]] void BadPattern(std::string_view pattern, const char* why) {
    throw FormatError(std::string(why) + ": \"" + std::string(pattern) + "\"");
}

std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto literal = [&](std::string text) { tokens.push_back({Token::Type::Literal, 0, std::move(text)}); };
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        switch (c) {
            case '0':
            case '#':
                tokens.push_back({Token::Type::Digit, c, {}});
                break;
            case '.':
                tokens.push_back({Token::Type::Point, 0, {}});
                break;
            case ',':
                tokens.push_back({Token::Type::Comma, 0, {}});
                break;
            case '%':
                tokens.push_back({Token::Type::Percent, 0, {}});
                break;
            case '\\':
                if (i + 1 >= pattern.size()) BadPattern(pattern, "escape at the end of the pattern");
                literal(std::string(1, pattern[++i]));
                break;
            case '\'':
            case '"': {
                // Only the same kind of quote closes the text, so single quotes can enclose double
                // ones and the reverse.
                const size_t close = pattern.find(c, i + 1);
                if (close == std::string_view::npos) BadPattern(pattern, "unclosed quote in pattern");
                literal(std::string(pattern.substr(i + 1, close - i - 1)));
                // The loop's own increment then steps past the closing quote.
                i = close;
                break;
            }
            case ';':
                BadPattern(pattern, "pattern sections are not supported");
            case 'E':
            case 'e':
                // An E counts as an exponent only before '+', '-' or '0'; elsewhere it is plain
                // text. A literal E in front of a zero therefore has to be quoted or escaped.
                if (i + 1 < pattern.size() && std::string_view("+-0").find(pattern[i + 1]) != std::string_view::npos) {
                    BadPattern(pattern, "exponent patterns are not supported");
                }
                literal(std::string(1, c));
                break;
            default:
                // Multi-byte characters pass through as one literal per byte and come out whole,
                // since tokens are written in order.
                literal(std::string(1, c));
        }
    }
    return tokens;
}

Layout Analyse(std::string_view pattern) {
    Layout layout;
    layout.tokens = Tokenize(pattern);
    bool fraction = false;
    int pendingCommas = 0;
    for (const Token& t : layout.tokens) {
        if (t.type == Token::Type::Percent) ++layout.percents;
        // After the first point only digits and percent signs count; further points and commas
        // change nothing in the layout.
        if (fraction) {
            if (t.type == Token::Type::Digit) {
                if (t.placeholder == '0') layout.lastFractionZero = layout.fractionPlaceholders;
                ++layout.fractionPlaceholders;
            }
            continue;
        }
        if (t.type == Token::Type::Digit) {
            // A comma between placeholders asks for groups; commas before the point or the end scale.
            if (pendingCommas > 0) layout.groups = true;
            pendingCommas = 0;
            if (t.placeholder == '0' && layout.firstIntegerZero < 0) {
                layout.firstIntegerZero = layout.integerPlaceholders;
            }
            ++layout.integerPlaceholders;
        } else if (t.type == Token::Type::Comma && layout.integerPlaceholders > 0) {
            // Held back until the next token that matters shows its role. In "#,##0," the first
            // comma is followed by a digit and asks for groups, while the last one scales, so
            // 1234567 gives "1,235".
            ++pendingCommas;
        } else if (t.type == Token::Type::Point) {
            fraction = true;
            layout.thousandsScale = pendingCommas;
            pendingCommas = 0;
        }
    }
    if (!fraction) layout.thousandsScale = pendingCommas;
    return layout;
}

// Patterns come from a few call sites, some of them ten times a second: the last few analysed are
// kept per thread. A bad pattern throws and is not kept.
const Layout& LayoutOf(std::string_view pattern) {
    struct Entry {
        std::string pattern;
        Layout layout;
    };
    constexpr size_t kKept = 8;
    thread_local std::vector<Entry> kept;
    for (const Entry& e : kept)
        if (e.pattern == pattern) return e.layout;
    // Analysed before the cache is touched, so a throw leaves the kept entries as they were.
    Layout layout = Analyse(pattern);
    // Drops the entry added first, even if it was used recently. Adding or dropping entries can
    // invalidate references returned earlier on this thread, so a caller must finish with its
    // layout before asking for another pattern.
    if (kept.size() == kKept) kept.erase(kept.begin());
    kept.push_back({std::string(pattern), std::move(layout)});
    return kept.back().layout;
}

// Lays the prepared digits out along the tokens. The counters are not reset, so one object serves
// one Write, and the layout must outlive it.
class Writer {
  public:
    Writer(const Layout& layout, std::string integer, std::string fraction)
        : layout_(layout), integer_(std::move(integer)), fraction_(std::move(fraction)) {}

    std::string Write(const char* sign) {
        out_ = sign;
        for (const Token& t : layout_.tokens) {
            switch (t.type) {
                case Token::Type::Digit:
                    pointSeen_ ? FractionDigit() : IntegerDigit();
                    break;
                case Token::Type::Point:
                    if (!pointSeen_) {
                        // Without integer placeholders, as in ".00", no digit token would write
                        // the integer part, so it all goes out before the point: 12.5 gives
                        // "12.50".
                        if (layout_.integerPlaceholders == 0) EmitIntegerRange(0, integer_.size());
                        // Left out when no fraction digit survived the trimming: "0.##" turns 3
                        // into "3".
                        if (!fraction_.empty()) out_.push_back('.');
                        pointSeen_ = true;
                    }
                    break;
                case Token::Type::Comma:
                    break;
                case Token::Type::Percent:
                    out_.push_back('%');
                    break;
                case Token::Type::Literal:
                    out_ += t.literal;
                    break;
            }
        }
        return out_;
    }

  private:
    void IntegerDigit() {
        const auto count = static_cast<long>(integer_.size());
        const long placeholders = layout_.integerPlaceholders;
        // Digits beyond the placeholders all go where the first placeholder stands.
        if (integerSeen_ == 0 && count > placeholders) EmitIntegerRange(0, static_cast<size_t>(count - placeholders));
        // Digits align to the right. For 1234 in "#-#" the surplus "12" has gone out already, then
        // the placeholders take indexes 2 and 3, giving "123-4". For 7 in "###" the index runs -2,
        // -1, 0, and only the last writes.
        const long index = integerSeen_ - (placeholders - count);
        if (index >= 0) EmitIntegerRange(static_cast<size_t>(index), static_cast<size_t>(index) + 1);
        ++integerSeen_;
    }

    void EmitIntegerRange(size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            out_.push_back(integer_[i]);
            // Counted from the right end of the whole integer part, so groups fall correctly even
            // when the digits are written in several calls.
            const size_t right = integer_.size() - 1 - i;
            if (layout_.groups && right > 0 && right % 3 == 0) out_.push_back(',');
        }
    }

    void FractionDigit() {
        if (fractionSeen_ < fraction_.size()) out_.push_back(fraction_[fractionSeen_]);
        ++fractionSeen_;
    }

    const Layout& layout_;
    std::string integer_;
    std::string fraction_;
    std::string out_;
    long integerSeen_ = 0;
    size_t fractionSeen_ = 0;
    bool pointSeen_ = false;
};

}  // namespace

std::string Custom(NumberArg x, std::string_view pattern) {
    const Layout& layout = LayoutOf(pattern);
    Decimal d = Decimal::From(x);
    // The pattern has been analysed by now, so a bad one throws even for NaN or an infinity.
    if (d.special != Decimal::Special::None) return d.SpecialText();
    // Scaling moves the point and leaves the digits alone, so it adds no binary rounding error.
    // With "0%", 0.256 becomes 25.6 and then "26%".
    if (!d.IsZero()) d.point += 2 * layout.percents - 3 * layout.thousandsScale;
    // Comes after the scaling and before the digits are read, because a carry can lengthen the
    // integer part: 9.96 in "0.0" gives "10.0".
    d.RoundAtDecimal(layout.fractionPlaceholders);

    std::string integer = d.IntegerDigits();
    // Placeholders from the first zero up to the point must be filled: "#00" needs 3 - 1 = 2
    // digits, so 7 gives "07".
    const int minInteger = layout.firstIntegerZero < 0 ? 0 : layout.integerPlaceholders - layout.firstIntegerZero;
    if (static_cast<int>(integer.size()) < minInteger) {
        integer.insert(0, static_cast<size_t>(minInteger) - integer.size(), '0');
    }

    std::string fraction = d.FractionDigits(layout.fractionPlaceholders);
    // Zeros are trimmed only behind the last '0' placeholder: "0.0#" shows 2.5 as "2.5" and 2 as
    // "2.0".
    const auto minFraction = static_cast<size_t>(layout.lastFractionZero + 1);
    while (fraction.size() > minFraction && fraction.back() == '0') fraction.pop_back();

    return Writer(layout, std::move(integer), std::move(fraction)).Write(d.Sign());
}

}  // namespace plat::format
