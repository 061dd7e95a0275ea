#pragma once

#include <string>
#include <string_view>

#include "platform/storage/KeyProvider.h"

namespace plat::storage {

// AES-256-GCM sealing of protected values. The stored form is "gcm1:" + base64(nonce ‖ ciphertext ‖ tag)
// with a fresh 12-byte nonce per seal; the value's key name is the associated data, so a sealed value
// copied under another name does not open.
class ValueCipher {
  public:
    static constexpr std::string_view kPrefix = "gcm1:";

    static std::string Seal(const SaveKey& key, std::string_view name, std::string_view plain);
    // Throws ProtectedValueError when the text is not a sealed value that opens with this key and name.
    static std::string Open(const SaveKey& key, std::string_view name, std::string_view sealed);
    static bool IsSealed(std::string_view stored) { return stored.starts_with(kPrefix); }
};

}  // namespace plat::storage
