#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/format/FormatError.h"

// Number and composite formatting that does not depend on the process locale: "." for decimals and
// "," for groups always. A float is first cut to 7 significant digits (a double to 15), correctly
// rounded; the requested place then rounds half away from zero. Integers are exact. A result that
// rounds to zero carries no sign. NaN and the infinities give "NaN", "Infinity", "-Infinity".
// The cut comes first for every call, "#" and the other custom patterns included: 14.4999981f is
// 14.50000 at 7 digits and "#" gives "15".
//
// The one rule for game code: every number a player sees, and every number in a log line whose text
// the game defines, goes through the call below that its format names: the general format, a bare
// "{0}" or a float dropped into a text → G; "Fn" → Fixed; "Nn" → Number; "#", "00" and other custom
// patterns → Custom; composite patterns → Format. fmt and std::to_string format only integers and
// texts of our own; a float never reaches them, nor a stream (scripts/check-float-format keeps it so).
namespace plat::format {

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <class T>
concept Printable = requires(const T& t, std::string_view spec) {
    { t.ToString(spec) } -> std::convertible_to<std::string>;
}
|| requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};

// A float, a double or an integer, remembered with its type so the right precision applies.
class NumberArg {
  public:
    enum class Type { Float, Double, Signed, Unsigned };

    NumberArg(float v) : type_(Type::Float), double_(v) {}
    NumberArg(double v) : type_(Type::Double), double_(v) {}
    template <Integer T>
    NumberArg(T v) {
        if constexpr (std::is_signed_v<T>) {
            type_ = Type::Signed;
            signed_ = v;
        } else {
            type_ = Type::Unsigned;
            unsigned_ = v;
        }
    }

    Type GetType() const { return type_; }
    double AsDouble() const { return double_; }
    int64_t AsSigned() const { return signed_; }
    uint64_t AsUnsigned() const { return unsigned_; }

  private:
    Type type_ = Type::Signed;
    union {
        double double_;
        int64_t signed_;
        uint64_t unsigned_;
    };
};

// General form: up to 7 (float) or 15 (double) significant digits without trailing zeros; fixed
// notation for decimal exponents -5 < e < precision, otherwise "1E+07", "1.5E-05".
std::string G(NumberArg x);
// "Fn": n decimals.
std::string Fixed(NumberArg x, int decimals);
// "Nn": n decimals with groups of three.
std::string Number(NumberArg x, int decimals);
// Custom patterns: '0' and '#' placeholders, '.', ',' (groups between placeholders, a thousand's scale
// right before the point or the end), '%', quoted or '\'-escaped literals, other characters as they are.
// "#" gives the empty text for a value that rounds to 0. Sections (';') and exponents are not supported.
std::string Custom(NumberArg x, std::string_view pattern);
// A standard specifier ("G", "G3", "F2", "N2", "D4"; empty means "G"; F and N default to 2 decimals) or else a
// custom pattern. Another letter with up to two digits throws FormatError, as does "D" for a non-integer.
std::string ToString(NumberArg x, std::string_view spec);

// One argument of Format: a number, a bool ("True"/"False"), a character, a text, or any value with
// a ToString(spec) or ToString() member (a date, for instance).
class FormatArg {
  public:
    FormatArg(NumberArg n) : kind_(Kind::Number), number_(n) {}
    FormatArg(float v) : FormatArg(NumberArg(v)) {}
    FormatArg(double v) : FormatArg(NumberArg(v)) {}
    template <Integer T>
    FormatArg(T v) : FormatArg(NumberArg(v)) {}
    FormatArg(bool v) : kind_(Kind::Text), text_(v ? "True" : "False") {}
    FormatArg(char c) : kind_(Kind::Text), text_(&char_, 1), char_(c) {}
    FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    template <Printable T>
    FormatArg(const T& value) : kind_(Kind::Object), object_(&value), render_(&Render<T>), number_(0) {}

    FormatArg(const FormatArg&) = delete;
    FormatArg& operator=(const FormatArg&) = delete;

    std::string ToString(std::string_view spec) const;

  private:
    enum class Kind { Number, Text, Object };

    template <class T>
    static std::string Render(const void* value, std::string_view spec) {
        const T& t = *static_cast<const T*>(value);
        if constexpr (requires { t.ToString(spec); }) {
            return spec.empty() ? std::string(t.ToString()) : std::string(t.ToString(spec));
        } else {
            return std::string(t.ToString());
        }
    }

    Kind kind_;
    std::string_view text_;
    const void* object_ = nullptr;
    std::string (*render_)(const void*, std::string_view) = nullptr;
    NumberArg number_{0};
    char char_ = 0;
};

// Composite formatting: "{0}", "{1:N2}", "{0:00}", "{0,5}" / "{0,-5}" (padding), "{{" and "}}" for braces.
// A bad pattern or an index without an argument throws FormatError.
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg* const> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, {});
    } else {
        const FormatArg converted[] = {FormatArg(args)...};
        std::array<const FormatArg*, sizeof...(Args)> pointers{};
        for (size_t i = 0; i < sizeof...(Args); ++i) pointers[i] = &converted[i];
        return FormatArgs(pattern, pointers);
    }
}

}  // namespace plat::format
