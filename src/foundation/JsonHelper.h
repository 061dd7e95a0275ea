/*
 * Converts vectors to and from JSON text by walking C++ types at compile time. ToJson and FromJson
 * put the vector in a Wrapper record, so the outer object is handled by the same recursion as its
 * elements. Write and Read each pick a branch from the static type and call themselves for members
 * and list items, while Read also checks the JSON type before it takes a value. Mismatches go
 * through Fail, which names the nearest member.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Fields.h"

// Arrays to and from the JSON text {"Items": [...]}. Elements are numbers, booleans, texts, lists,
// or records declared with VD_FIELDS (one member per field, named after it).
class JsonHelper {
  public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
        VD_FIELDS(Wrapper, Items)
    };

    // Text that is not JSON, or not of that shape, throws ArgumentError.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        // With exceptions switched off the parser returns a discarded value, which the next line
        // turns into ArgumentError.
        nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
        if (doc.is_discarded()) throw plat::ArgumentError("JsonHelper: the text is not JSON");
        Wrapper<T> wrapper;
        // The root must be an object, so [] throws, while {} has no "Items" member and gives an
        // empty vector.
        Read(doc, wrapper, "Items");
        return std::move(wrapper.Items);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper{array};
        return Write(wrapper).dump(prettyPrint ? 4 : -1);
    }

  private:
    template <class V>
    static constexpr bool IsRecord = requires {
        V::Fields;
        V::FieldNames;
    };
    // std::string also has a value_type, so without the exclusion a text would be written as an
    // array of characters.
    template <class V>
    static constexpr bool IsList = requires {
        typename V::value_type;
    }
    &&!std::is_same_v<V, std::string>;

    template <class V>
    static nlohmann::json Write(const V& value) {
        if constexpr (IsRecord<V>) {
            nlohmann::json out = nlohmann::json::object();
            size_t i = 0;
            // The comma fold runs left to right, which keeps i in step with the field it names.
            std::apply([&](auto... field) { ((out[std::string(V::FieldNames[i++])] = Write(value.*field)), ...); },
                       V::Fields);
            return out;
        } else if constexpr (IsList<V>) {
            // Starting from array() makes an empty vector come out as [] and not as null.
            nlohmann::json out = nlohmann::json::array();
            for (const auto& item : value) out.push_back(Write(item));
            return out;
        } else {
            return nlohmann::json(value);
        }
    }

    // Members absent from an object keep their defaults.
    template <class V>
    static void Read(const nlohmann::json& j, V& value, std::string_view where) {
        if constexpr (IsRecord<V>) {
            if (!j.is_object()) Fail(where, "an object");
            size_t i = 0;
            std::apply([&](auto... field) { (ReadMember(j, std::string(V::FieldNames[i++]), value.*field), ...); },
                       V::Fields);
        } else if constexpr (IsList<V>) {
            if (!j.is_array()) Fail(where, "an array");
            value.clear();
            for (const auto& item : j) {
                // A fresh element for each item keeps members absent from one record from
                // inheriting the values of the record before it. The list's name is passed down
                // unchanged: {"Items":[1,"x"]} read as int reports that "Items" is not a whole
                // number.
                typename V::value_type element{};
                Read(item, element, where);
                value.push_back(std::move(element));
            }
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (!j.is_string()) Fail(where, "a text");
            value = j.get<std::string>();
        } else if constexpr (std::is_same_v<V, bool>) {
            // This branch has to come before the integral one, because bool counts as an integral
            // type too.
            if (!j.is_boolean()) Fail(where, "a boolean");
            value = j.get<bool>();
        } else if constexpr (std::is_integral_v<V>) {
            // A number written with a fraction or exponent is not an integer here, so 3.0 is
            // refused for an int field.
            if (!j.is_number_integer()) Fail(where, "a whole number");
            value = j.get<V>();
        } else {
            static_assert(std::is_floating_point_v<V>, "JsonHelper reads numbers, booleans, texts, lists and records");
            if (!j.is_number()) Fail(where, "a number");
            value = j.get<V>();
        }
    }

    template <class V>
    static void ReadMember(const nlohmann::json& j, const std::string& name, V& value) {
        auto it = j.find(name);
        // A member that is present but null is not absent: it reaches Read and fails the type
        // check there.
        if (it != j.end()) Read(*it, value, name);
    }

    [[noreturn]] static void Fail(std::string_view where, std::string_view expected) {
        throw plat::ArgumentError("JsonHelper: \"" + std::string(where) + "\" is not " + std::string(expected));
    }
};
