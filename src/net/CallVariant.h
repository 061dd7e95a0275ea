#pragma once

#include "net/ProtocolID.h"

// The words in which each server call varies the common call frame.

// When the call shows and hides the connecting overlay. A call that showed it also hides it when it fails
// in transport or in decoding, or throws.
enum class OverlayMode {
    Full,      // shown before the record is built; hidden on success and after the rejected-token path
    OnAnswer,  // shown before the record is built; hidden as soon as any answer is in
    AuthOnly,  // never shown; hidden only on the rejected-token path
    None,      // never touched
};

// When the envelope's new-patch, new-version and maintenance flags are copied into the player state.
enum class FlagCopy {
    None,
    OnSuccess,
    Always,              // on every answer, before the result test
    OnErrorOnly,         // after a failing result only
    AlwaysAndOnSuccess,  // on every answer, and once more on success
    MaintenanceOnly,     // the heartbeat: only the maintenance flag, on every answer
};

// Which results count as success.
enum class SuccessTest {
    Zero,
    ZeroOrOne,     // compared as unsigned 16 bits: every negative code fails
    ZeroOrMinus7,  // a store purchase already credited
    NotNegative,
    Any,                     // every answer resolves; the caller reads the result
    ZeroElseNegativeThrows,  // a negative result other than the rejected token fails the call
};

// What the call resolves to. The frame keeps or drops the response record by it; the call's own
// operation then hands out the record, the envelope, a pair or a field.
enum class ResultShape {
    Typed,              // the record of the call's own response type, or nothing
    TypedAfterFailure,  // the same, also after a failing result
    Envelope,           // the response envelope itself
    Pair,               // the record or nothing, with the result code
    Field,              // a field of the record, or nothing without the record
    RequiredField,      // a field of the record: a success without the record fails the call
    Nothing,            // always nothing
};

// What a failing result logs.
enum class FailureLog {
    Name,           // the call name at error level
    NameAndResult,  // the call name, then the result's name (or its number), both at error level
    CodeThenName,   // the result's number at information level, then the call name at error level
};

struct CallVariant {
    ProtocolID Call;
    OverlayMode Overlay;
    bool RejectedToken;  // result -1043 shows the sign-in-again overlay instead of failing
    FlagCopy Flags;
    SuccessTest Success;
    ResultShape Shape;
    FailureLog Failure = FailureLog::Name;
};
