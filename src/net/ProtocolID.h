/*
 * Keeps the server calls in one macro table and expands it twice, into the ProtocolID enumeration
 * and into the constexpr array kProtocolCalls, so the two cannot drift apart. NameOf searches that
 * array for log and error texts, and ProtocolUnion.h derives the union members, their keys and the
 * ID a record carries from it at compile time. A new or changed call is therefore edited in its
 * table row, not in the code generated from it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "net/CodeName.h"

// Every server call: name, ProtocolID value, union keys of its request and response records (-1: the
// records are not union members), and the ProtocolID those records carry at position 0.
#define VD_PROTOCOL_CALLS(X)                                          \
    X(StartUp, 1, 0, 1, StartUp)                                      \
    X(UserRegist, 2, 10, 11, UserRegist)                              \
    X(Auth, 3, 20, 21, Auth)                                          \
    X(Start, 4, 30, 31, Start)                                        \
    X(Auth1, 5, 641, 642, Auth1)                                      \
    X(ReAuth, 6, 571, 572, ReAuth)                                    \
    X(UserRegist1, 7, 491, 492, UserRegist1)                          \
    X(KiyakuUp, 8, 161, 162, KiyakuUp)                                \
    X(BirthUp, 9, 521, 522, BirthUp)                                  \
    X(Alive, 10, 531, 532, Alive)                                     \
    X(ServerTimeGet, 11, 431, 432, ServerTimeGet)                     \
    X(PlayerNameUp, 12, 511, 512, PlayerNameUp)                       \
    X(PlayerNameChange, 13, 501, 502, PlayerNameChange)               \
    X(ProductListGet, 14, 151, 152, ProductListGet)                   \
    X(ProductCheck, 15, 171, 172, ProductCheck)                       \
    X(ProductCharge, 16, 321, 322, ProductCharge)                     \
    X(BalanceGet, 17, 421, 422, BalanceGet)                           \
    X(MainStageStart, 1001, 41, 42, MainStageStart)                   \
    X(MainStageEnd, 1002, 51, 52, MainStageEnd)                       \
    X(PartyUp, 1003, 61, 62, PartyUp)                                 \
    X(UnitReinforce, 1004, 71, 72, UnitReinforce)                     \
    X(HouseLevelUp, 1005, 81, 82, HouseLevelUp)                       \
    X(DailyMissionReward, 1006, 91, 92, DailyMissionReward)           \
    X(PartyNameChange, 1007, 101, 102, PartyNameChange)               \
    X(LibraryUnitGet, 1008, 111, 112, LibraryUnitGet)                 \
    X(LibraryEnemyGet, 1009, -1, -1, LibraryEnemyGet)                 \
    X(LibraryWeaponGet, 1010, -1, -1, LibraryWeaponGet)               \
    X(LibraryUnitUp, 1011, 121, 122, LibraryUnitUp)                   \
    X(LibraryEnemyUp, 1012, -1, -1, LibraryEnemyUp)                   \
    X(LibraryWeaponUp, 1013, -1, -1, LibraryWeaponUp)                 \
    X(UnitAwakening, 1014, 131, 132, UnitAwakening)                   \
    X(FavoriteUnitChange, 1015, 141, 142, HouseLevelUp)               \
    X(TrainingUnitUp, 1016, 181, 182, TrainingUnitUp)                 \
    X(TrainingCheckTime, 1017, 191, 192, TrainingUnitUp)              \
    X(HouseBuffGet, 1018, 301, 302, HouseBuffGet)                     \
    X(HouseBuffUse, 1019, 311, 312, HouseBuffUse)                     \
    X(PassiveRankUp, 1020, 331, 332, PassiveRankUp)                   \
    X(SkillTreeLevelUp, 1021, 341, 342, SkillTreeLevelUp)             \
    X(PassivePointResetCoin, 1022, 351, 352, PassivePointResetCoin)   \
    X(MainQuestStart, 1023, 361, 362, MainQuestStart)                 \
    X(MainQuestEnd, 1024, 371, 372, MainQuestEnd)                     \
    X(PresentBoxGet, 1025, 381, 382, PresentBoxGet)                   \
    X(PresentReceive, 1026, 391, 392, PresentReceive)                 \
    X(PresentAllReceive, 1027, 401, 402, PresentAllReceive)           \
    X(PlayerPropertyUp, 1028, 411, 412, PlayerPropertyUp)             \
    X(GachaPlay, 1029, 441, 442, GachaPlay)                           \
    X(HouseRentOpen, 1030, 451, 452, HouseRentOpen)                   \
    X(HouseGet, 1031, 461, 462, HouseGet)                             \
    X(TrainingCheckTime1, 1032, 471, 472, TrainingCheckTime1)         \
    X(GachaCheck, 1033, 481, 482, GachaCheck)                         \
    X(TutorialGachaPlay, 1034, 541, 542, TutorialGachaPlay)           \
    X(TutorialGachaCommit, 1035, 551, 552, TutorialGachaCommit)       \
    X(TutorialGachaUnitIDGet, 1036, 561, 562, TutorialGachaUnitIDGet) \
    X(TicketExchange, 1037, 581, 582, TicketExchange)                 \
    X(RankingGet, 1038, 591, 592, RankingGet)                         \
    X(DailyQuestGet, 1039, 601, 602, DailyQuestGet)                   \
    X(DailyQuestStart, 1040, 611, 612, DailyQuestStart)               \
    X(DailyQuestEnd, 1041, 621, 622, DailyQuestEnd)                   \
    X(PassivePointResetMoney, 1042, 631, 632, PassivePointResetMoney)

// Which server call a record belongs to; on the wire an unsigned 16-bit integer.
enum class ProtocolID : std::uint16_t {
// Uses the first two columns and drops the rest: the GachaPlay row becomes "GachaPlay = 1029,".
#define VD_PROTOCOL_ENUMERATOR(name, value, reqKey, resKey, carried) name = value,
    // Values must fit in 16 bits. A repeated name does not compile, but a repeated value would, as
    // a second name for the same ID.
    VD_PROTOCOL_CALLS(VD_PROTOCOL_ENUMERATOR)
#undef VD_PROTOCOL_ENUMERATOR
};

// Calls from this value up carry the patch version, the client version and the auth token in their envelope.
inline constexpr std::uint16_t kGameCallsFrom = 1000;

// One table row as constant data, usable in the compile-time searches of ProtocolUnion.h.
struct ProtocolCall {
    // The call's own ID, which is unlike Carried in two rows.
    ProtocolID Code;
    // Also the stem of the record class names: ParseRecordName cuts "Req" or "Res" off a class
    // name and compares the rest with this text. Renaming a call without its classes would leave
    // them without a row, and so outside the union.
    std::string_view Name;
    // This key alone decides whether a call joins the union; below 0, the response is left out
    // with the request.
    std::int32_t RequestKey;   // -1: not a union member
    // Not tested on its own, so a row needs either both keys or -1 in both.
    std::int32_t ResponseKey;  // -1: not a union member
    // Equal to Code except for FavoriteUnitChange, which carries HouseLevelUp (1005 instead of
    // 1015), and TrainingCheckTime, which carries TrainingUnitUp (1016 instead of 1017).
    ProtocolID Carried;        // the value at position 0 of the call's records
};

// Rows keep the table's order, and member indexes in kUnionMembers follow from it. Of the 59
// calls, 4 have no keys, and the other 55 give two members each, 110 in all. Adding a keyed call
// thus also means raising the count asserted in ProtocolUnion.h.
inline constexpr auto kProtocolCalls = std::to_array<ProtocolCall>({
#define VD_PROTOCOL_ROW(name, value, reqKey, resKey, carried) \
    {ProtocolID::name, #name, reqKey, resKey, ProtocolID::carried},
    VD_PROTOCOL_CALLS(VD_PROTOCOL_ROW)
#undef VD_PROTOCOL_ROW
});

// The member name ("GachaPlay"), or the empty view for a value that is no call.
constexpr std::string_view NameOf(ProtocolID id) {
    // The search goes by Code, so the ID carried by a FavoriteUnitChange record yields
    // "HouseLevelUp".
    return NameIn(kProtocolCalls, id);
}
