/*
 * Bundles one outgoing record with its sender and client details, and lists the fields for the
 * wire code.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// The request envelope: who asks, the request record, and for game calls the client's versions and token.
struct ProtocolReq {
    std::int64_t UserSN = 0;
    std::shared_ptr<IProtocol> Req;
    std::int32_t OS = 0;
    std::int32_t PatchVersion = 0;
    // Optional, so that an absent text stays distinct from an empty one.
    std::optional<std::string> ClientVersion;
    std::optional<std::string> AuthToken;

    ProtocolReq() = default;
    // The two last integers and the two strings share a type, so swapped arguments would still
    // compile.
    ProtocolReq(std::int64_t userSn, std::shared_ptr<IProtocol> data, std::int32_t os, std::int32_t pVersion,
                std::optional<std::string> aVersion, std::optional<std::string> authToken)
        : UserSN(userSn),
          Req(std::move(data)),
          OS(os),
          PatchVersion(pVersion),
          ClientVersion(std::move(aVersion)),
          AuthToken(std::move(authToken)) {}

    VD_FIELDS(ProtocolReq, UserSN, Req, OS, PatchVersion, ClientVersion, AuthToken)
};
