#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "net/CompileTimeTypeName.h"
#include "net/IProtocol.h"
#include "net/WireFormat.h"

// The formatter of one of the game's own wire types. One object per type serves every read and write;
// it holds nothing that changes.
template <class T>
class Formatter {
  public:
    void Serialize(WireWriter& w, const T& value) const { Wire<T>::Write(w, value); }
    void Deserialize(WireReader& r, T& value) const { Wire<T>::Read(r, value); }
};

namespace resolver_detail {

inline constexpr auto kWireEnums = std::to_array<std::string_view>(
    {"GachaResultType", "MissionState", "ProtocolID", "Device", "BattleResult", "GachaPlayType", "PaymentType"});

template <class T>
struct Unwrapped {
    using Type = T;
};
template <class T>
struct Unwrapped<std::optional<T>> : Unwrapped<T> {};
template <class T>
struct Unwrapped<std::shared_ptr<T>> : Unwrapped<T> {};

template <class T>
using Unwrap = typename Unwrapped<T>::Type;

template <class T>
constexpr bool IsListElement = WireRecord<Unwrap<T>> || std::is_same_v<T, std::int64_t>;

template <class K, class V>
constexpr bool IsDictionary = (std::is_same_v<K, std::int32_t> && WireRecord<Unwrap<V>>) ||
                              (std::is_same_v<K, std::int64_t> && std::is_same_v<V, std::int32_t>);

template <class T>
struct Covered {
    static constexpr bool Value = [] {
        if constexpr (WireRecord<T> || std::is_same_v<T, IProtocol>) {
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            for (std::string_view name : kWireEnums) {
                if (name == TypeName<T>()) return true;
            }
            return false;
        } else {
            return false;
        }
    }();
};
template <class E>
struct Covered<std::vector<E>> {
    static constexpr bool Value = IsListElement<E>;
};
template <class K, class V, class C, class A>
struct Covered<std::map<K, V, C, A>> {
    static constexpr bool Value = IsDictionary<K, V>;
};
template <class K, class V, class H, class E, class A>
struct Covered<std::unordered_map<K, V, H, E, A>> {
    static constexpr bool Value = IsDictionary<K, V>;
};

}  // namespace resolver_detail

// The registry of the game's wire types: every record, the record union, the lists and dictionaries
// of records (and of int64) that records hold, and the protocol's enumerations. Strings, numbers, dates
// and other collections are not its business: it answers nothing for them.
class GeneratedResolver {
  public:
    static const GeneratedResolver& Instance() {
        static const GeneratedResolver instance;
        return instance;
    }

    // A nullable reference (shared_ptr, optional) resolves as the type it holds.
    template <class T>
    const auto* GetFormatter() const {
        using Type = std::conditional_t<std::is_same_v<resolver_detail::Unwrap<T>, IProtocol>,
                                        std::shared_ptr<IProtocol>, resolver_detail::Unwrap<T>>;
        if constexpr (resolver_detail::Covered<resolver_detail::Unwrap<T>>::Value) {
            static const Formatter<Type> formatter;
            return &formatter;
        } else {
            return static_cast<const Formatter<Type>*>(nullptr);
        }
    }

  private:
    GeneratedResolver() = default;
};
