#pragma once

#include <tuple>

#include "net/IProtocol.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// The records of the call frame's own calls: the heartbeat and the server clock.

struct AliveReq final : Protocol<AliveReq> {
    static constexpr auto Fields = std::tuple{};
};

struct AliveRes final : Protocol<AliveRes> {
    static constexpr auto Fields = std::tuple{};
};

struct ServerTimeGetReq final : Protocol<ServerTimeGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct ServerTimeGetRes final : Protocol<ServerTimeGetRes> {
    plat::DateTime Date;  // the server's current time, UTC once read
    VD_FIELDS(ServerTimeGetRes, Date)
};
