/*
 * Lists the server's result codes once and expands that list twice, into the enumerators of Result
 * and into a table of their names. NameOf searches the table, and the call frame in Service.cpp
 * uses it to log a failing code by name. The frame also compares the raw envelope result with
 * AuthTokenMissMatch, so the numbers have to agree with what the server sends.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "net/CodeName.h"

// A new row reaches both the enum and the name table. Its value must fit a signed 16-bit integer,
// the width of the envelope's result.
#define VD_RESULT_CODES(X)                  \
    X(OK, 0)                                \
    X(VersionDiff, 1)                       \
    X(SendMailBox, 2)                       \
    X(Error, 99)                            \
    X(StageNotFound, -1001)                 \
    X(StageEnemyNotFound, -1002)            \
    X(SallyInfoNotFound, -1003)             \
    X(AlreadyFinished, -1004)               \
    X(UnitNotFound, -1005)                  \
    X(ItemNotFound, -1006)                  \
    X(ItemNotEnough, -1007)                 \
    X(ItemRequestCountMinus, -1008)         \
    X(ItemCategoryMissmatch, -1009)         \
    X(UnitLevelMax, -1010)                  \
    X(HouseDontOpen, -1011)                 \
    X(HouseLevelUpNotEnoughCoin, -1012)     \
    X(HouseLevelUpError, -1013)             \
    X(HouseExceptionError, -1014)           \
    X(HouseDataNotFound, -1015)             \
    X(PlayerCoinUpdateError, -1016)         \
    X(UnitMaxAwakening, -1017)              \
    X(PlayerUpdateError, -1018)             \
    X(MissionInsError, -1019)               \
    X(HouseBuffCountDontUse, -1020)         \
    X(HouseBuffDataNotFound, -1021)         \
    X(HouseBuffCurrentUsed, -1031)          \
    X(PresentNotFound, -1032)               \
    X(GachaSettingError, -1033)             \
    X(PlayerNotFound, -1034)                \
    X(HouseLevelMax, -1035)                 \
    X(HouseLevelUpPlayerRankEnough, -1036)  \
    X(HouseRentIsNotOpen, -1037)            \
    X(DontHaveEnoughMoney, -1038)           \
    X(FreeGachaRemainCountNotEnough, -1039) \
    X(TutorialGachaAlreadyPlay, -1040)      \
    X(ItemExchangeUseError, -1041)          \
    X(ItemExchangeInsError, -1042)          \
    X(AuthTokenMissMatch, -1043)

// How a call ended; the envelope carries it as a signed 16-bit integer.
enum class Result : std::int32_t {
#define VD_RESULT_ENUMERATOR(name, code) name = code,
    VD_RESULT_CODES(VD_RESULT_ENUMERATOR)
#undef VD_RESULT_ENUMERATOR
};

// The # operator turns the identifier into text, so X(UnitNotFound, -1005) yields the row
// {Result::UnitNotFound, "UnitNotFound"}; renaming a code therefore changes what the log shows.
inline constexpr auto kResultNames = std::to_array<CodeName<Result>>({
#define VD_RESULT_ROW(name, code) {Result::name, #name},
    VD_RESULT_CODES(VD_RESULT_ROW)
#undef VD_RESULT_ROW
});

constexpr std::string_view NameOf(Result code) {
    return NameIn(kResultNames, code);
}
