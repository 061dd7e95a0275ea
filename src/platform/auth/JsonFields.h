/*
 * Converts records to and from JSON at compile time by walking their Fields and FieldNames tuples
 * in step. ToJson and FromJson handle whole records, while the helpers in detail pick a branch by
 * value type and call back into them for nested records. The two are declared before detail
 * because of this mutual recursion. Writing always yields each field; reading tolerates absent
 * ones.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/base/Fields.h"

namespace plat::auth {

// JSON objects from records declared with VD_FIELDS: one key per field, named after it. Fields may be
// strings, booleans, 64-bit integers, lists of strings or of records, and string maps.
template <class T>
nlohmann::json ToJson(const T& record);
// Fills the fields present in the object; false when j is not an object or a field has the wrong type.
template <class T>
bool FromJson(const nlohmann::json& j, T& record);

namespace detail {

// A type counts as a record when it has both static members, whatever its name or base.
template <class T>
concept JsonRecord = requires {
    T::Fields;
    T::FieldNames;
};

// Strings and maps also have a value_type, so they are excluded from the list branch and left to
// the JSON library's own conversion.
template <class V>
nlohmann::json ValueToJson(const V& v) {
    if constexpr (JsonRecord<V>) {
        return ToJson(v);
    } else if constexpr (
        requires { typename V::value_type; } && !std::is_same_v<V, std::string> &&
        !requires { typename V::mapped_type; }) {
        // Starting from an explicit array makes an empty list come out as [] rather than null.
        auto out = nlohmann::json::array();
        for (auto& item : v) out.push_back(ValueToJson(item));
        return out;
    } else {
        return nlohmann::json(v);
    }
}

// Types must match without coercion: for an int64_t, 5 is taken while "5" and 5.0 are refused.
template <class V>
bool ValueFromJson(const nlohmann::json& j, V& v) {
    if constexpr (JsonRecord<V>) {
        return FromJson(j, v);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<V, int64_t>) {
        if (!j.is_number_integer()) return false;
        v = j.get<int64_t>();
        return true;
    } else if constexpr (std::is_same_v<V, std::map<std::string, std::string>>) {
        if (!j.is_object()) return false;
        // Maps and lists are filled in a local and moved over at the end, so one bad element
        // leaves the old value whole.
        V out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it->is_string()) return false;
            out.emplace(it.key(), it->template get<std::string>());
        }
        v = std::move(out);
        return true;
    } else {
        if (!j.is_array()) return false;
        V out;
        for (auto& item : j) {
            typename V::value_type element{};
            if (!ValueFromJson(item, element)) return false;
            out.push_back(std::move(element));
        }
        v = std::move(out);
        return true;
    }
}

}  // namespace detail

template <class T>
nlohmann::json ToJson(const T& record) {
    auto out = nlohmann::json::object();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((out[std::string(T::FieldNames[I])] = detail::ValueToJson(record.*std::get<I>(T::Fields))), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(T::Fields)>>{});
    return out;
}

template <class T>
bool FromJson(const nlohmann::json& j, T& record) {
    if (!j.is_object()) return false;
    // One wrong field does not stop the others from being read. After false the record may be
    // partly filled, so callers should discard it.
    bool ok = true;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                auto it = j.find(std::string(T::FieldNames[I]));
                // An absent or null key is no error and keeps the value the record had: an
                // AccountReply without expiresIn stays at 0.
                if (it != j.end() && !it->is_null() && !detail::ValueFromJson(*it, record.*std::get<I>(T::Fields)))
                    ok = false;
            }(),
            ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(T::Fields)>>{});
    return ok;
}

}  // namespace plat::auth
