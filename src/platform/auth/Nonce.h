#pragma once

#include <string>
#include <string_view>

namespace plat::auth {

inline constexpr std::string_view kNonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-._";

// length characters drawn uniformly from the alphabet (1 to 256 characters) with the cryptographic
// random source; empty for length <= 0. Throws plat::Error when the random source fails.
std::string GenerateNonce(int length, std::string_view alphabet = kNonceAlphabet);

// SHA-256 of the bytes, as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace plat::auth
