#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "platform/base/Error.h"

namespace plat::storage {

// How a T is kept in the save store: a type tag stored beside the value, and a text form that reads back
// exactly. Every codec has
//   static std::string Tag();
//   static std::string Encode(const T&);     static T Decode(std::string_view text);
//   static nlohmann::json ToJson(const T&);  static T FromJson(const nlohmann::json&);   (for record fields)
// Decode and FromJson throw SaveError when the text does not hold a T. Messages never quote the value.
// Game records specialise it, or declare `static constexpr auto Fields = std::tuple{&T::A, &T::B, ...}`
// and are saved as a JSON array of their fields in that order.
template <class T>
struct SaveCodec;

namespace detail {

[[noreturn]] inline void NotA(std::string_view kind) {
    throw SaveError("stored text is not " + std::string(kind));
}

template <class N>
N ParseNumber(std::string_view text, std::string_view kind) {
    N value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || stop != end) NotA(kind);
    return value;
}

template <class N>
std::string PrintNumber(N value) {
    char buffer[64];
    auto [stop, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, stop);
}

inline nlohmann::json ParseJson(std::string_view text, std::string_view kind) {
    // The parser's own message quotes the text, so it is not passed on.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) NotA(kind);
    return json;
}

template <class I>
struct IntegerCodec {
    static std::string Encode(I value) { return PrintNumber(value); }
    static I Decode(std::string_view text) { return ParseNumber<I>(text, "an integer"); }
    static nlohmann::json ToJson(I value) { return value; }
    static I FromJson(const nlohmann::json& json) {
        if (json.is_number_unsigned()) {
            auto u = json.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(u);
        } else if (json.is_number_integer()) {
            auto s = json.get<int64_t>();
            if (s >= std::numeric_limits<I>::min() && s <= std::numeric_limits<I>::max()) return static_cast<I>(s);
        }
        NotA("an integer in range");
    }
};

template <class F>
struct FloatCodec {
    static std::string Encode(F value) { return PrintNumber(value); }  // shortest text that reads back exactly
    static F Decode(std::string_view text) { return ParseNumber<F>(text, "a real number"); }
    static nlohmann::json ToJson(F value) {
        // JSON has no NaN or infinity; writing null would come back as another value.
        if (!std::isfinite(value)) throw SaveError("a record field is not a finite number");
        return value;
    }
    static F FromJson(const nlohmann::json& json) {
        if (!json.is_number()) NotA("a real number");
        double d = json.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<F>::max()) NotA("a real number in range");
        return static_cast<F>(d);
    }
};

template <class M>
struct FieldOf;
template <class C, class F>
struct FieldOf<F C::*> {
    using Type = F;
};
template <class M>
using FieldCodec = SaveCodec<typename FieldOf<M>::Type>;

}  // namespace detail

template <>
struct SaveCodec<int32_t> : detail::IntegerCodec<int32_t> {
    static std::string Tag() { return "int32"; }
};

template <>
struct SaveCodec<int64_t> : detail::IntegerCodec<int64_t> {
    static std::string Tag() { return "int64"; }
};

template <>
struct SaveCodec<float> : detail::FloatCodec<float> {
    static std::string Tag() { return "float"; }
};

template <>
struct SaveCodec<double> : detail::FloatCodec<double> {
    static std::string Tag() { return "double"; }
};

template <>
struct SaveCodec<bool> {
    static std::string Tag() { return "bool"; }
    static std::string Encode(bool value) { return value ? "true" : "false"; }
    static bool Decode(std::string_view text) {
        if (text == "true") return true;
        if (text == "false") return false;
        detail::NotA("a bool");
    }
    static nlohmann::json ToJson(bool value) { return value; }
    static bool FromJson(const nlohmann::json& json) {
        if (!json.is_boolean()) detail::NotA("a bool");
        return json.get<bool>();
    }
};

template <>
struct SaveCodec<std::string> {
    static std::string Tag() { return "string"; }
    static std::string Encode(const std::string& value) { return value; }
    static std::string Decode(std::string_view text) { return std::string(text); }
    static nlohmann::json ToJson(const std::string& value) { return value; }
    static std::string FromJson(const nlohmann::json& json) {
        if (!json.is_string()) detail::NotA("a string");
        return json.get<std::string>();
    }
};

template <>
struct SaveCodec<std::vector<bool>> {
    static std::string Tag() { return "bools"; }
    static std::string Encode(const std::vector<bool>& value) { return ToJson(value).dump(); }
    static std::vector<bool> Decode(std::string_view text) { return FromJson(detail::ParseJson(text, "bools")); }
    static nlohmann::json ToJson(const std::vector<bool>& value) {
        auto json = nlohmann::json::array();
        for (bool b : value) json.push_back(b);
        return json;
    }
    static std::vector<bool> FromJson(const nlohmann::json& json) {
        if (!json.is_array()) detail::NotA("bools");
        std::vector<bool> value;
        for (const auto& item : json) value.push_back(SaveCodec<bool>::FromJson(item));
        return value;
    }
};

template <class T>
concept SaveRecord = requires {
    std::tuple_size<std::remove_cvref_t<decltype(T::Fields)>>::value;
};

// The tag spells the record's field types ("json[bool,bool,int32]"), so a record of another shape is a
// type mismatch rather than a silent partial read.
template <SaveRecord T>
struct SaveCodec<T> {
    static std::string Tag() {
        std::string tag = "json[";
        std::apply(
            [&](auto... member) {
                std::string_view separator;
                ((tag += separator, tag += detail::FieldCodec<decltype(member)>::Tag(), separator = ","), ...);
            },
            T::Fields);
        return tag + "]";
    }
    static std::string Encode(const T& value) {
        try {
            return ToJson(value).dump();
        } catch (const nlohmann::json::exception&) {
            throw SaveError("a record field cannot be written as JSON text");
        }
    }
    static T Decode(std::string_view text) { return FromJson(detail::ParseJson(text, "a record")); }
    static nlohmann::json ToJson(const T& value) {
        auto json = nlohmann::json::array();
        std::apply(
            [&](auto... member) { (json.push_back(detail::FieldCodec<decltype(member)>::ToJson(value.*member)), ...); },
            T::Fields);
        return json;
    }
    static T FromJson(const nlohmann::json& json) {
        constexpr size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(T::Fields)>>;
        if (!json.is_array() || json.size() != count) detail::NotA("a record of this shape");
        T value{};
        size_t i = 0;
        std::apply(
            [&](auto... member) { ((value.*member = detail::FieldCodec<decltype(member)>::FromJson(json[i++])), ...); },
            T::Fields);
        return value;
    }
};

}  // namespace plat::storage
