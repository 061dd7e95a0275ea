#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/KeyProvider.h"

namespace plat::auth {

// Signed tokens of the identity emulator: base64url(header) "." base64url(claims) "." base64url(mac), with
// the mac an HMAC-SHA256 of the first two parts under the emulator's key.
class IdToken {
  public:
    static std::string Sign(const storage::SaveKey& key, const nlohmann::json& claims);
    // The claims of a token signed with this key; nothing for anything else.
    static std::optional<nlohmann::json> Verify(const storage::SaveKey& key, std::string_view token);
};

}  // namespace plat::auth
