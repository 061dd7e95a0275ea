#pragma once

// How each declared field type travels, derived from the type alone:
//
//   bool, integers             true/false; the shortest integer form (any integer form is read)
//   float                      float 32 (float 32 or any integer form is read, a float 64 is refused)
//   enums                      their underlying integer
//   std::string                a string; nil reads as empty
//   std::vector<uint8_t>       a byte array (bin); nil reads as empty
//   std::vector<T>             an array of T; nil reads as empty
//   std::map / unordered_map   a map of key and value pairs; nil reads as empty
//   std::optional<T>           nil for nothing, else T: the form that keeps a null string, list or map
//   std::shared_ptr<T>         nil for an absent record, else the record
//   plat::DateTime             the timestamp extension, in UTC
//   plat::DateTimeOffset       [clock time as a timestamp, offset minutes as int16]
//   a record                   an array with its Fields in order; a request or response record (one that
//                              derives from Protocol<T>) holds its ProtocolID at position 0. A record held
//                              by value is a value record: nil where it stands fails the read.
//
// Read(r, out) expects out freshly constructed: positions that the document lacks keep their zero values.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "net/CompileTimeTypeName.h"
#include "net/DateTimeWire.h"
#include "net/WireError.h"
#include "net/WireReader.h"
#include "net/WireWriter.h"
#include "platform/base/Fields.h"

template <class T>
struct Wire;

template <class T>
concept WireRecord = requires {
    std::tuple_size<std::remove_cvref_t<decltype(T::Fields)>>::value;
};

// A request or response record: its class answers a ProtocolID, written at position 0.
template <class T>
concept ProtocolRecord = WireRecord<T> && requires {
    T::kProtocolID;
};

template <class T>
concept WireType = requires(WireWriter& w, WireReader& r, const T& in, T& out) {
    Wire<T>::Write(w, in);
    Wire<T>::Read(r, out);
};

template <>
struct Wire<bool> {
    static void Write(WireWriter& w, bool v) { w.Bool(v); }
    static void Read(WireReader& r, bool& v) { v = r.ReadBool(); }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct Wire<T> {
    static void Write(WireWriter& w, T v) { w.Int(v); }
    static void Read(WireReader& r, T& v) { v = r.ReadInt<T>(); }
};

template <>
struct Wire<float> {
    static void Write(WireWriter& w, float v) { w.Float(v); }
    static void Read(WireReader& r, float& v) { v = r.ReadFloat(); }
};

template <class T>
requires std::is_enum_v<T>
struct Wire<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(WireWriter& w, T v) { w.Int(static_cast<Underlying>(v)); }
    static void Read(WireReader& r, T& v) { v = static_cast<T>(r.ReadInt<Underlying>()); }
};

template <>
struct Wire<std::string> {
    static void Write(WireWriter& w, const std::string& v) { w.Str(v); }
    static void Read(WireReader& r, std::string& v) {
        if (r.TryNil()) {
            v.clear();
            return;
        }
        const std::string_view text = r.ReadStr();
        r.CheckFieldSize(text.size());
        r.Charge(text.size());
        v.assign(text);
    }
};

template <>
struct Wire<std::vector<std::uint8_t>> {
    static void Write(WireWriter& w, const std::vector<std::uint8_t>& v) { w.Bin(v); }
    static void Read(WireReader& r, std::vector<std::uint8_t>& v) {
        if (r.TryNil()) {
            v.clear();
            return;
        }
        const auto bytes = r.ReadBin();
        r.CheckFieldSize(bytes.size());
        r.Charge(bytes.size());
        v.assign(bytes.begin(), bytes.end());
    }
};

template <>
struct Wire<plat::DateTime> {
    static void Write(WireWriter& w, const plat::DateTime& v) { WriteDateTime(w, v); }
    static void Read(WireReader& r, plat::DateTime& v) { v = ReadDateTime(r); }
};

template <>
struct Wire<plat::DateTimeOffset> {
    static void Write(WireWriter& w, const plat::DateTimeOffset& v) { WriteDateTimeOffset(w, v); }
    static void Read(WireReader& r, plat::DateTimeOffset& v) { v = ReadDateTimeOffset(r); }
};

// What a record read onto the heap takes from the document's budget: itself and its shared count.
template <class T>
inline constexpr std::size_t kHeapRecordBytes = sizeof(T) + 16;

// nil for nothing, else the held value; a read makes a fresh value to read into.
template <class Holder, class T>
struct WireNullable {
    static void Write(WireWriter& w, const Holder& v) {
        if (v) {
            Wire<T>::Write(w, *v);
        } else {
            w.Nil();
        }
    }
    static void Read(WireReader& r, Holder& v) {
        if (r.TryNil()) {
            v.reset();
            return;
        }
        if constexpr (std::is_same_v<Holder, std::shared_ptr<T>>) {
            r.Charge(kHeapRecordBytes<T>);
            v = std::make_shared<T>();
        } else {
            v.emplace();
        }
        Wire<T>::Read(r, *v);
    }
};

template <class T>
struct Wire<std::optional<T>> : WireNullable<std::optional<T>, T> {};

template <WireRecord T>
struct Wire<std::shared_ptr<T>> : WireNullable<std::shared_ptr<T>, T> {};

// A count from the wire sizes a reservation only as far as the input could hold it (a byte per element).
inline std::size_t ReservableCount(const WireReader& r, std::uint64_t count) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, r.Remaining()));
}

template <class T>
struct Wire<std::vector<T>> {
    static void Write(WireWriter& w, const std::vector<T>& v) {
        w.Array(v.size());
        for (const T& element : v) Wire<T>::Write(w, element);
    }
    static void Read(WireReader& r, std::vector<T>& v) {
        v.clear();
        if (r.TryNil()) return;
        const std::uint32_t count = r.ReadArrayHeader();
        // Every element takes at least a byte of the input; the list's own storage comes out of the budget.
        r.CheckCount(count, 1);
        if constexpr (std::is_same_v<T, bool>) {
            r.Charge(count / 8 + 1);
        } else {
            r.Charge(std::size_t{count} * sizeof(T));
        }
        v.reserve(ReservableCount(r, count));
        for (std::uint32_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                v.push_back(r.ReadBool());  // no element reference to read into
            } else {
                Wire<T>::Read(r, v.emplace_back());
            }
        }
    }
};

template <class Map>
struct WireMap {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

    static void Write(WireWriter& w, const Map& v) {
        w.Map(v.size());
        for (const auto& [key, value] : v) {
            Wire<Key>::Write(w, key);
            Wire<Value>::Write(w, value);
        }
    }
    static void Read(WireReader& r, Map& v) {
        v.clear();
        if (r.TryNil()) return;
        const std::uint32_t count = r.ReadMapHeader();
        // A pair takes at least two bytes; an entry is charged as a node of a tree or hash map would be.
        r.CheckCount(count, 2);
        r.Charge(std::size_t{count} * (sizeof(typename Map::value_type) + 32));
        for (std::uint32_t i = 0; i < count; ++i) {
            Key key{};
            Wire<Key>::Read(r, key);
            Value value{};
            Wire<Value>::Read(r, value);
            if (!v.try_emplace(std::move(key), std::move(value)).second) throw WireError("duplicate key in a map");
        }
    }
};

template <class K, class V, class C, class A>
struct Wire<std::map<K, V, C, A>> : WireMap<std::map<K, V, C, A>> {};

template <class K, class V, class H, class E, class A>
struct Wire<std::unordered_map<K, V, H, E, A>> : WireMap<std::unordered_map<K, V, H, E, A>> {};

template <WireRecord T>
struct Wire<T> {
    static constexpr auto& kFields = T::Fields;
    static constexpr std::size_t kFieldCount = std::tuple_size_v<std::remove_cvref_t<decltype(T::Fields)>>;
    // Request and response records hold their ProtocolID before their own fields.
    static constexpr std::size_t kFirst = ProtocolRecord<T> ? 1 : 0;

    template <std::size_t I>
    using FieldType = std::remove_cvref_t<decltype(std::declval<T&>().*std::get<I>(T::Fields))>;

    static void Write(WireWriter& w, const T& v) {
        w.Array(kFirst + kFieldCount);
        if constexpr (ProtocolRecord<T>) w.Int(static_cast<std::uint16_t>(T::kProtocolID));
        std::apply([&](const auto&... field) { (WriteField(w, v.*field), ...); }, kFields);
    }

    static void Read(WireReader& r, T& v) {
        if (r.TryNil()) throw WireError("typecode is null, struct not supported");
        std::size_t at = kFieldCount;  // not yet inside a field
        try {
            const std::uint32_t count = r.ReadArrayHeader();
            // Position 0 of a request or response record is read and dropped: the union key alone
            // decides the record's class.
            if constexpr (ProtocolRecord<T>) {
                if (count > 0) r.ReadInt<std::uint16_t>();
            }
            ReadFields(r, v, count, at, std::make_index_sequence<kFieldCount>{});
            for (std::size_t i = kFirst + kFieldCount; i < count; ++i) r.Skip();
        } catch (WireError& e) {
            e.AddOuter(Where(at));
            throw;
        }
    }

  private:
    template <class F>
    static void WriteField(WireWriter& w, const F& value) {
        Wire<F>::Write(w, value);
    }

    template <std::size_t... I>
    static void ReadFields(WireReader& r, T& v, std::uint32_t count, std::size_t& at, std::index_sequence<I...>) {
        (((I + kFirst < count) ? (at = I, Wire<FieldType<I>>::Read(r, v.*std::get<I>(kFields))) : void()), ...);
    }

    static std::string Where(std::size_t field) {
        std::string where(TypeName<T>());
        const std::string_view name = plat::FieldName<T>(field);
        if (!name.empty()) {
            where.append(".").append(name);
        } else if (field < kFieldCount) {
            where.append("[").append(std::to_string(field + kFirst)).append("]");
        }
        return where;
    }
};
