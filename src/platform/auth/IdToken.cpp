/*
 * Builds and checks compact HS256 tokens with one symmetric key. Sign encodes a fixed header and
 * the claims, then appends the MAC of that text; Verify splits a token at its dots, recomputes the
 * MAC over the received text and only then decodes and parses the rest. Both go through the same
 * base64url and Mac helpers, so they agree on the exact bytes that are signed.
 */
#include "platform/auth/IdToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Error.h"
#include "platform/storage/Base64.h"

namespace plat::auth {
namespace {

constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

// Base64url is standard base64 with two characters swapped and the padding dropped: a 32-byte MAC
// encodes to 44 characters ending in one '=', which leaves 43.
std::string ToBase64Url(std::string_view bytes) {
    auto text =
        storage::Base64::Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

// Undoes ToBase64Url. Characters of the standard alphabet and padding are refused, and the padding
// is then restored from the length: 43 characters get one '=' to reach 44.
std::optional<std::string> FromBase64Url(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return std::nullopt;
    }
    while (standard.size() % 4 != 0) standard.push_back('=');
    auto bytes = storage::Base64::Decode(standard);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::array<unsigned char, 32> Mac(const storage::SaveKey& key, std::string_view signedPart) {
    std::array<unsigned char, 32> mac{};
    unsigned int size = 0;
    auto bytes = key.Bytes();
    // HMAC returns null on failure; the size check also ensures the whole array was filled.
    if (!HMAC(EVP_sha256(), bytes.data(), static_cast<int>(bytes.size()),
              reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size(), mac.data(), &size) ||
        size != mac.size())
        throw Error("token signing failed");
    return mac;
}

}  // namespace

std::string IdToken::Sign(const storage::SaveKey& key, const nlohmann::json& claims) {
    auto signedPart = ToBase64Url(kHeader) + "." + ToBase64Url(claims.dump());
    auto mac = Mac(key, signedPart);
    return signedPart + "." + ToBase64Url(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

std::optional<nlohmann::json> IdToken::Verify(const storage::SaveKey& key, std::string_view token) {
    auto firstDot = token.find('.');
    if (firstDot == std::string_view::npos) return std::nullopt;
    auto secondDot = token.find('.', firstDot + 1);
    // Exactly two dots are accepted, so a token has three parts.
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos)
        return std::nullopt;
    auto signedPart = token.substr(0, secondDot);
    auto mac = FromBase64Url(token.substr(secondDot + 1));
    if (!mac || mac->size() != 32) return std::nullopt;
    auto expected = Mac(key, signedPart);
    // The comparison takes the same time wherever the bytes differ; the length check above keeps
    // it inside both buffers.
    if (CRYPTO_memcmp(expected.data(), mac->data(), expected.size()) != 0) return std::nullopt;
    auto header = FromBase64Url(token.substr(0, firstDot));
    // The header must equal the one Sign writes, byte for byte, so no other algorithm name is
    // accepted.
    if (!header || *header != kHeader) return std::nullopt;
    auto payload = FromBase64Url(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!payload) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value instead of a throw.
    auto claims = nlohmann::json::parse(*payload, nullptr, false);
    if (claims.is_discarded() || !claims.is_object()) return std::nullopt;
    return claims;
}

}  // namespace plat::auth
