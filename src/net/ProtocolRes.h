#pragma once

#include <cstdint>
#include <memory>

#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// The response envelope. Missing positions leave their fields at zero; what a missing record means is
// the caller's to decide.
struct ProtocolRes {
    std::int16_t Result = 0;
    std::shared_ptr<IProtocol> Res;  // nothing for nil or for a key of no member
    bool IsNewPatch = false;
    bool IsNewVersion = false;
    bool IsMaintenance = false;
    bool IsAuth = false;  // carried, never read by the client

    // The response record as the call's own type, or nothing.
    template <class T>
    std::shared_ptr<T> ResAs() const {
        return ProtocolCast<T>(Res);
    }

    VD_FIELDS(ProtocolRes, Result, Res, IsNewPatch, IsNewVersion, IsMaintenance, IsAuth)
};
