/*
 * Holds one row of settings per server call and finds the row for a ProtocolID. Send passes that
 * row to Run, which reads from it how to treat the overlay, a rejected token, the player-state
 * flags, the result code and the response record. The table is built at compile time, and the
 * assertions below it stop the build when it falls out of step with kProtocolCalls. Changing how a
 * call behaves in the frame therefore means editing its row, not its operation.
 */
#pragma once

#include <array>
#include <cstddef>

#include "net/CallVariant.h"
#include "net/ProtocolID.h"
#include "platform/base/Error.h"

// The variant words of every server call, in ProtocolID order. The call frame reads its row; a call's own
// operation only builds the request record and picks its result out of the frame's reply.
inline constexpr auto kServiceCalls = [] {
    using enum OverlayMode;
    using F = FlagCopy;
    using S = SuccessTest;
    using R = ResultShape;
    using P = ProtocolID;
    // Short words for the third column, which tells whether result -1043 sends the call down the
    // rejected-token path. With no, that code goes to the success test like any other result.
    constexpr bool yes = true;
    constexpr bool no = false;
    // The columns are call, overlay, rejected token, flag copy, success test, result shape and,
    // where given, failure log; they are positional, so their order must follow CallVariant. Take
    // GachaPlay: the overlay is up while the call runs, 0 lowers it and hands out the record,
    // -1043 goes to OnAuth, and -1038 leaves the overlay up and the record null. Under Any no
    // result fails, so OnErrorOnly or TypedAfterFailure would have no effect there, and the caller
    // has to look at the code itself.
    return std::to_array<CallVariant>({
        // Account, start-up, store and balance calls.
        {P::StartUp, None, no, F::Always, S::ZeroOrOne, R::Typed},
        {P::UserRegist, None, no, F::None, S::Zero, R::Typed},
        {P::Auth, Full, no, F::AlwaysAndOnSuccess, S::Zero, R::Typed},
        {P::Start, Full, no, F::OnSuccess, S::Zero, R::Typed},
        {P::Auth1, Full, no, F::OnSuccess, S::Zero, R::Pair},
        {P::ReAuth, Full, no, F::OnSuccess, S::Zero, R::Typed},
        {P::UserRegist1, None, no, F::None, S::Zero, R::Typed},
        {P::KiyakuUp, None, no, F::None, S::Zero, R::Typed},
        {P::BirthUp, AuthOnly, yes, F::None, S::Zero, R::TypedAfterFailure},
        // The heartbeat looks at no result and copies only the maintenance flag.
        {P::Alive, None, no, F::MaintenanceOnly, S::Any, R::Nothing},
        {P::ServerTimeGet, Full, no, F::None, S::Zero, R::Typed},
        {P::PlayerNameUp, None, no, F::None, S::Zero, R::Typed},
        {P::PlayerNameChange, None, no, F::OnErrorOnly, S::Zero, R::TypedAfterFailure},
        {P::ProductListGet, None, no, F::None, S::Zero, R::Typed},
        {P::ProductCheck, None, no, F::None, S::Zero, R::Typed},
        {P::ProductCharge, None, no, F::None, S::ZeroOrMinus7, R::Typed},
        {P::BalanceGet, None, no, F::None, S::Zero, R::Typed},
        // Game calls.
        {P::MainStageStart, Full, no, F::None, S::Zero, R::Typed},
        {P::MainStageEnd, Full, no, F::None, S::Zero, R::Typed, FailureLog::CodeThenName},
        {P::PartyUp, AuthOnly, yes, F::None, S::Zero, R::Typed},
        {P::UnitReinforce, Full, yes, F::OnSuccess, S::Zero, R::Typed},
        {P::HouseLevelUp, OnAnswer, yes, F::None, S::Any, R::Envelope},
        {P::DailyMissionReward, Full, no, F::None, S::Zero, R::Typed},
        {P::PartyNameChange, OnAnswer, yes, F::None, S::Zero, R::Typed},
        {P::LibraryUnitGet, OnAnswer, no, F::None, S::Any, R::Envelope},
        {P::LibraryEnemyGet, OnAnswer, no, F::None, S::Any, R::Envelope},
        {P::LibraryWeaponGet, OnAnswer, no, F::None, S::Any, R::Envelope},
        {P::LibraryUnitUp, OnAnswer, no, F::None, S::Any, R::Envelope},
        {P::LibraryEnemyUp, OnAnswer, no, F::None, S::Any, R::Envelope},
        {P::LibraryWeaponUp, OnAnswer, no, F::None, S::Any, R::Envelope},
        {P::UnitAwakening, Full, yes, F::OnSuccess, S::Zero, R::Typed},
        // Resolves to its own FavoriteUnitChangeRes; its records carry 1005, so a failure logs "HouseLevelUp".
        {P::FavoriteUnitChange, Full, no, F::None, S::Zero, R::Typed},
        {P::TrainingUnitUp, Full, yes, F::None, S::Zero, R::Typed},
        {P::TrainingCheckTime, Full, yes, F::None, S::Zero, R::Typed},
        {P::HouseBuffGet, OnAnswer, yes, F::None, S::Any, R::Envelope},
        {P::HouseBuffUse, OnAnswer, yes, F::None, S::Any, R::Envelope},
        // The passive tree's four calls hand out the record kept after a failure with the result code.
        {P::PassiveRankUp, AuthOnly, yes, F::OnErrorOnly, S::Zero, R::TypedAfterFailure},
        {P::SkillTreeLevelUp, AuthOnly, yes, F::OnErrorOnly, S::Zero, R::TypedAfterFailure},
        {P::PassivePointResetCoin, AuthOnly, yes, F::None, S::Zero, R::TypedAfterFailure},
        {P::MainQuestStart, Full, yes, F::OnSuccess, S::Zero, R::Typed},
        {P::MainQuestEnd, Full, yes, F::OnSuccess, S::Zero, R::Typed, FailureLog::NameAndResult},
        {P::PresentBoxGet, AuthOnly, yes, F::OnErrorOnly, S::Zero, R::TypedAfterFailure},
        {P::PresentReceive, AuthOnly, yes, F::OnErrorOnly, S::Zero, R::TypedAfterFailure},
        {P::PresentAllReceive, AuthOnly, yes, F::OnErrorOnly, S::Zero, R::TypedAfterFailure},
        {P::PlayerPropertyUp, None, no, F::None, S::Zero, R::TypedAfterFailure},
        {P::GachaPlay, Full, yes, F::None, S::Zero, R::Typed},
        {P::HouseRentOpen, OnAnswer, yes, F::None, S::Any, R::Envelope},
        {P::HouseGet, OnAnswer, yes, F::Always, S::Any, R::Field},
        {P::TrainingCheckTime1, Full, no, F::None, S::Zero, R::Typed},
        {P::GachaCheck, Full, yes, F::None, S::Zero, R::RequiredField},
        {P::TutorialGachaPlay, Full, no, F::None, S::Zero, R::RequiredField},
        {P::TutorialGachaCommit, None, no, F::None, S::NotNegative, R::Typed},
        {P::TutorialGachaUnitIDGet, None, no, F::None, S::NotNegative, R::Typed},
        {P::TicketExchange, AuthOnly, yes, F::OnErrorOnly, S::ZeroElseNegativeThrows, R::TypedAfterFailure},
        {P::RankingGet, AuthOnly, yes, F::OnErrorOnly, S::Zero, R::TypedAfterFailure},
        {P::DailyQuestGet, Full, yes, F::OnSuccess, S::Zero, R::Typed},
        {P::DailyQuestStart, Full, yes, F::OnSuccess, S::Zero, R::Typed},
        {P::DailyQuestEnd, Full, no, F::None, S::Zero, R::Typed, FailureLog::NameAndResult},
        {P::PassivePointResetMoney, AuthOnly, yes, F::None, S::Zero, R::TypedAfterFailure},
    });
}();

// Needed beside the comparison below, which walks only this table: without it, a table that lacked
// its last rows would still pass.
static_assert(kServiceCalls.size() == kProtocolCalls.size());
// Compares position by position, so two swapped rows stop the build even though VariantOf would
// still find both.
static_assert(
    [] {
        for (std::size_t i = 0; i < kServiceCalls.size(); ++i)
            if (kServiceCalls[i].Call != kProtocolCalls[i].Code) return false;
        // Together with the equal sizes, getting here means that each code in kProtocolCalls has
        // its row.
        return true;
    }(),
    "one row per call, in ProtocolID order");

// The row of a call. Every ProtocolID has one.
constexpr const CallVariant& VariantOf(ProtocolID call) {
    // Searches by Call instead of indexing, so the numeric values of ProtocolID need not be
    // contiguous. The reference returned points into the constant table and stays valid; Run takes
    // its own copy.
    for (const auto& row : kServiceCalls)
        if (row.Call == call) return row;
    // In a constant expression this throw is a compile error; at run time Send evaluates the
    // lookup before it enters Run, so no overlay has been raised and nothing sent.
    throw plat::ArgumentError("no server call has this ProtocolID");
}
