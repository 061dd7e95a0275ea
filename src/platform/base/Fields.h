/*
 * Turns one list of field names into two parallel compile-time tables inside a record: a tuple of
 * member pointers and an array of names. VD_FIELDS hands the list to VD_FIELDS_EACH, which counts
 * the names, pastes the count onto VD_FIELDS_EACH_ to pick the matching numbered macro, and lets
 * that chain apply VD_FIELDS_POINTER or VD_FIELDS_NAME to each name in turn. Both tables come from
 * the same list, so an index means the same field in both. FieldName reads the name table and
 * copes with records that have none.
 */
#pragma once

// One declaration of a record's fields, in wire order, that serializers and diagnostics both read:
//
//     struct UnitData {
//         int64_t UnitSN = 0;
//         int32_t UnitID = 0;
//         VD_FIELDS(UnitData, UnitSN, UnitID)
//     };
//
// gives `static constexpr auto Fields = std::tuple{&UnitData::UnitSN, &UnitData::UnitID};` and the matching
// `FieldNames`. A record may also declare `Fields` by hand; `FieldNames` is then absent.

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

// Makes the preprocessor scan its argument once more. MSVC's traditional preprocessor passes
// __VA_ARGS__ on as one single argument, and this extra scan splits it at the commas again.
#define VD_FIELDS_EXPAND(x) x
// Yields its 65th argument, N. The field names come first and push the numbers behind them to the
// right, so the number that lands on N is the count of names.
#define VD_FIELDS_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                         _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                         _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56,  \
                         _57, _58, _59, _60, _61, _62, _63, _64, N, ...)                                            \
    N
// The numbers must run from 64 down to 1 without a gap. For UnitSN, UnitID the names take _1 and
// _2, the numbers 64 to 3 take _3 to _64, and N is 2. An empty list still counts as one empty
// argument and gives 1, so an empty record can't go through VD_FIELDS. With 65 names N would be
// the last name instead of a number, and VD_FIELDS_EACH would paste together a macro that doesn't
// exist.
#define VD_FIELDS_COUNT(...)                                                                                           \
    VD_FIELDS_EXPAND(VD_FIELDS_COUNT_(__VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, \
                                      47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28,  \
                                      27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, \
                                      6, 5, 4, 3, 2, 1))
// ## pastes its operands unexpanded, so callers go through VD_FIELDS_CAT.
#define VD_FIELDS_CAT_(a, b) a##b
// The arguments are expanded here before they reach the paste, so the count is already a number:
// VD_FIELDS_EACH_ and 2 give VD_FIELDS_EACH_2. A direct paste would give
// VD_FIELDS_EACH_VD_FIELDS_COUNT.
#define VD_FIELDS_CAT(a, b) VD_FIELDS_CAT_(a, b)

// VD_FIELDS_EACH_N(m, T, a, b, ...) expands to m(T, a), m(T, b), ...
#define VD_FIELDS_EACH_1(m, T, a) m(T, a)
// Each step handles the first name and passes the rest to the macro numbered one lower. Every
// length needs its own macro because a macro is not expanded again inside its own expansion.
// Commas stand only between items, so the result fits straight into a braced initialiser.
#define VD_FIELDS_EACH_2(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_1(m, T, __VA_ARGS__))
// For names a, b, c this emits m(T, a), VD_FIELDS_EACH_2 emits m(T, b), and VD_FIELDS_EACH_1 ends
// the chain with m(T, c).
#define VD_FIELDS_EACH_3(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_2(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_4(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_3(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_5(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_4(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_6(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_5(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_7(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_6(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_8(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_7(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_9(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_8(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_10(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_9(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_11(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_10(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_12(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_11(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_13(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_12(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_14(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_13(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_15(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_14(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_16(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_15(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_17(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_16(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_18(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_17(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_19(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_18(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_20(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_19(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_21(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_20(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_22(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_21(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_23(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_22(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_24(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_23(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_25(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_24(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_26(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_25(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_27(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_26(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_28(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_27(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_29(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_28(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_30(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_29(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_31(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_30(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_32(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_31(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_33(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_32(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_34(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_33(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_35(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_34(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_36(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_35(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_37(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_36(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_38(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_37(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_39(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_38(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_40(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_39(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_41(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_40(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_42(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_41(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_43(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_42(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_44(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_43(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_45(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_44(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_46(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_45(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_47(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_46(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_48(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_47(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_49(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_48(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_50(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_49(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_51(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_50(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_52(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_51(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_53(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_52(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_54(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_53(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_55(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_54(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_56(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_55(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_57(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_56(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_58(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_57(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_59(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_58(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_60(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_59(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_61(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_60(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_62(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_61(m, T, __VA_ARGS__))
#define VD_FIELDS_EACH_63(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_62(m, T, __VA_ARGS__))
// The top of the chain sets the field limit. Raising it takes further macros here, as many more
// parameters before N in VD_FIELDS_COUNT_, and a number list in VD_FIELDS_COUNT that starts at the
// new maximum.
#define VD_FIELDS_EACH_64(m, T, a, ...) m(T, a), VD_FIELDS_EXPAND(VD_FIELDS_EACH_63(m, T, __VA_ARGS__))
// m is passed as a bare macro name and is expanded only once a numbered macro puts (T, a) behind
// it.
#define VD_FIELDS_EACH(m, T, ...) \
    VD_FIELDS_EXPAND(VD_FIELDS_CAT(VD_FIELDS_EACH_, VD_FIELDS_COUNT(__VA_ARGS__))(m, T, __VA_ARGS__))

// The member must already be declared at this point, so VD_FIELDS goes after the fields in the
// record; a misspelt name fails to compile.
#define VD_FIELDS_POINTER(T, f) &T::f
// The view points at a string literal, which has static storage, so it stays valid for the whole
// run.
#define VD_FIELDS_NAME(T, f) std::string_view(#f)

// Up to 64 fields; an empty record writes `static constexpr auto Fields = std::tuple{};` by hand.
#define VD_FIELDS(T, ...)                                                                         \
    static constexpr auto Fields = std::tuple{VD_FIELDS_EACH(VD_FIELDS_POINTER, T, __VA_ARGS__)}; \
    static constexpr std::array<std::string_view, VD_FIELDS_COUNT(__VA_ARGS__)> FieldNames{       \
        VD_FIELDS_EACH(VD_FIELDS_NAME, T, __VA_ARGS__)};

namespace plat {

// The field names of a record that declared them with VD_FIELDS, or nothing.
template <class T>
constexpr std::string_view FieldName(std::size_t index) {
    // Tested at compile time, so a record without FieldNames still compiles: the branch that names
    // it is discarded.
    if constexpr (requires { T::FieldNames; }) {
        // An index past the end gives an empty view; for UnitData, 1 gives "UnitID" and 2 gives
        // "".
        return index < T::FieldNames.size() ? T::FieldNames[index] : std::string_view{};
    } else {
        return {};
    }
}

}  // namespace plat
