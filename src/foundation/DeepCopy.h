#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// A deep copy of a record: the copy shares nothing with the source, so its holder may change it
// (a battle unit's own ability and skill rows) without touching the original. Records that declare
// their fields (VD_FIELDS) have each field copied deeply; owned pointers get new objects, lists
// and maps new elements; everything else is copied by value.
class DeepCopy {
  public:
    template <class T>
    static T Copy(const T& target) {
        if constexpr (IsSharedPtr<T>::value) {
            using U = std::remove_const_t<typename T::element_type>;
            if (!target) return nullptr;
            return std::make_shared<U>(Copy(static_cast<const U&>(*target)));
        } else if constexpr (IsUniquePtr<T>::value) {
            using U = std::remove_const_t<typename T::element_type>;
            if (!target) return nullptr;
            return std::make_unique<U>(Copy(static_cast<const U&>(*target)));
        } else if constexpr (IsOptional<T>::value) {
            if (!target) return std::nullopt;
            return T(Copy(*target));
        } else if constexpr (IsVector<T>::value) {
            T out;
            out.reserve(target.size());
            for (const auto& item : target) out.push_back(Copy(item));
            return out;
        } else if constexpr (IsMap<T>::value) {
            T out;
            for (const auto& [key, value] : target) out.emplace(Copy(key), Copy(value));
            return out;
        } else if constexpr (IsArray<T>::value) {
            T out;
            for (size_t i = 0; i < target.size(); ++i) out[i] = Copy(target[i]);
            return out;
        } else if constexpr (requires { T::Fields; }) {
            T out = CopyOrDefault(target);
            std::apply([&](auto... field) { ((out.*field = Copy(target.*field)), ...); }, T::Fields);
            return out;
        } else {
            static_assert(std::is_copy_constructible_v<T>, "DeepCopy needs a copyable type");
            return target;
        }
    }

  private:
    // Fields that are not declared keep their value when the record can be copied.
    template <class T>
    static T CopyOrDefault(const T& target) {
        if constexpr (std::is_copy_constructible_v<T>)
            return target;
        else
            return T{};
    }

    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class U>
    struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
    template <class T>
    struct IsUniquePtr : std::false_type {};
    template <class U, class D>
    struct IsUniquePtr<std::unique_ptr<U, D>> : std::true_type {};
    template <class T>
    struct IsOptional : std::false_type {};
    template <class U>
    struct IsOptional<std::optional<U>> : std::true_type {};
    template <class T>
    struct IsVector : std::false_type {};
    template <class U, class A>
    struct IsVector<std::vector<U, A>> : std::true_type {};
    template <class T>
    struct IsMap : std::false_type {};
    template <class K, class V, class C, class A>
    struct IsMap<std::map<K, V, C, A>> : std::true_type {};
    template <class K, class V, class H, class E, class A>
    struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
    template <class T>
    struct IsArray : std::false_type {};
    template <class U, size_t N>
    struct IsArray<std::array<U, N>> : std::true_type {};
};
