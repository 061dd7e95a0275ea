#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// The row format of every master table comes from the row struct's VD_FIELDS declaration: the
// names, the kinds (from the member types) and the order. Date-time members are part of the row
// but not of the asset: they always hold the zero date-time.
enum class FieldKind { Int, Float, Bool, Text, DateTime };

std::string_view FieldKindName(FieldKind kind);

// One decoded value; only the member of the field's kind is meaningful.
struct FieldValue {
    int32_t Int = 0;
    float Float = 0.0f;
    bool Bool = false;
    std::string_view Text;
};

struct FieldSlot {
    std::string_view Name;
    FieldKind Kind;
    void (*Assign)(void* row, const FieldValue& value);
};

namespace master_detail {

template <class F>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<F, int32_t>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<F, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<F, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<F, std::string>)
        return FieldKind::Text;
    else if constexpr (std::is_same_v<F, plat::DateTime>)
        return FieldKind::DateTime;
    else
        static_assert(sizeof(F) == 0, "a master row field is int32_t, float, bool, std::string or DateTime");
}

template <class Row, std::size_t I>
using FieldType = std::remove_cvref_t<decltype(std::declval<Row&>().*std::get<I>(Row::Fields))>;

template <class Row, std::size_t I>
void Assign(void* row, const FieldValue& value) {
    auto& field = static_cast<Row*>(row)->*std::get<I>(Row::Fields);
    constexpr FieldKind kind = KindOf<FieldType<Row, I>>();
    if constexpr (kind == FieldKind::Int)
        field = value.Int;
    else if constexpr (kind == FieldKind::Float)
        field = value.Float;
    else if constexpr (kind == FieldKind::Bool)
        field = value.Bool;
    else if constexpr (kind == FieldKind::Text)
        field.assign(value.Text);
}

template <class Row, std::size_t... I>
constexpr std::array<FieldSlot, sizeof...(I)> MakeSlots(std::index_sequence<I...>) {
    return {FieldSlot{Row::FieldNames[I], KindOf<FieldType<Row, I>>(), &Assign<Row, I>}...};
}

// The decoder tracks the fields seen in a row in one 64-bit mask.
inline constexpr std::size_t kMaxRowFields = 64;

template <class Row>
constexpr auto CheckedSlots() {
    constexpr std::size_t count = std::tuple_size_v<decltype(Row::Fields)>;
    static_assert(count <= kMaxRowFields, "a master row holds at most 64 fields");
    return MakeSlots<Row>(std::make_index_sequence<count>{});
}

template <class Row>
inline constexpr auto kSlots = CheckedSlots<Row>();

}  // namespace master_detail

// The field slots of a row struct, in declaration order.
template <class Row>
std::span<const FieldSlot> FieldsOf() {
    return master_detail::kSlots<Row>;
}
