/*
 * Draws random bytes in batches and maps the usable ones onto an alphabet, and offers a
 * hexadecimal SHA-256 beside it.
 */
#include "platform/auth/Nonce.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>

#include "platform/base/Error.h"
#include "platform/storage/Sha256.h"

namespace plat::auth {

std::string GenerateNonce(int length, std::string_view alphabet) {
    if (length <= 0) return {};
    // One byte picks one character, so it cannot reach past 256 of them.
    if (alphabet.empty() || alphabet.size() > 256) throw ArgumentError("a nonce alphabet has 1 to 256 characters");
    // Bytes at or above the largest multiple of the alphabet's size are skipped, so no character is favoured.
    const unsigned size = static_cast<unsigned>(alphabet.size());
    // With 65 characters, 256 % 65 is 61 and the limit 195: byte 130 gives index 0, byte 200 is
    // skipped.
    const unsigned limit = 256 - 256 % size;
    std::string out;
    out.reserve(static_cast<size_t>(length));
    std::array<uint8_t, 64> batch{};
    // Skipped bytes can leave a batch short, so batches are drawn until the length is met.
    while (out.size() < static_cast<size_t>(length)) {
        if (RAND_bytes(batch.data(), static_cast<int>(batch.size())) != 1) throw Error("random source failed");
        for (uint8_t b : batch) {
            if (out.size() == static_cast<size_t>(length)) break;
            if (b < limit) out.push_back(alphabet[b % size]);
        }
    }
    return out;
}

std::string Sha256Hex(std::string_view bytes) {
    return storage::Sha256::Hex(bytes);
}

}  // namespace plat::auth
