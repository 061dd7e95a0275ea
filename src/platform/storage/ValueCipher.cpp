/*
 * Seals and opens secrets as single text values. Seal lays out nonce, ciphertext and tag in one
 * buffer and encodes it behind the prefix; Open checks the prefix and length, takes the same
 * layout apart and authenticates it. Both set up their cipher through Start, so key, nonce and
 * name are applied alike in both directions.
 */
#include "platform/storage/ValueCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

#include "platform/storage/Base64.h"
#include "platform/storage/StorageError.h"

namespace plat::storage {
namespace {

constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Clears plain text left in buffers that are given up.
struct WipedBytes {
    std::vector<uint8_t> bytes;
    ~WipedBytes() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

const uint8_t* Data(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// The order counts: the cipher is chosen first, then the nonce length, and only then are key and
// nonce loaded. The name goes in with a null output buffer, which makes it associated data:
// covered by the tag but not encrypted or stored. An empty name is skipped.
Context Start(const SaveKey& key, const uint8_t* nonce, std::string_view name, bool encrypt) {
    Context ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.Bytes().data(), nonce, encrypt) != 1 ||
        (!name.empty() && EVP_CipherUpdate(ctx.get(), nullptr, &len, Data(name), static_cast<int>(name.size())) != 1)) {
        throw ProtectedValueError("protected value: cipher set-up failed");
    }
    return ctx;
}

}  // namespace

std::string ValueCipher::Seal(const SaveKey& key, std::string_view name, std::string_view plain) {
    // GCM ciphertext is as long as its plain text, so a 5-byte secret takes 12 + 5 + 16 = 33 bytes
    // before encoding.
    std::vector<uint8_t> out(kNonceSize + plain.size() + kTagSize);
    uint8_t* nonce = out.data();
    uint8_t* body = nonce + kNonceSize;
    if (RAND_bytes(nonce, kNonceSize) != 1) throw ProtectedValueError("protected value: random source failed");
    auto ctx = Start(key, nonce, name, true);
    int len = 0;
    if ((!plain.empty() &&
         EVP_EncryptUpdate(ctx.get(), body, &len, Data(plain), static_cast<int>(plain.size())) != 1) ||
        EVP_EncryptFinal_ex(ctx.get(), body + plain.size(), &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, body + plain.size()) != 1) {
        throw ProtectedValueError("protected value: sealing failed");
    }
    return std::string(kPrefix) + Base64::Encode(out);
}

std::string ValueCipher::Open(const SaveKey& key, std::string_view name, std::string_view sealed) {
    if (!IsSealed(sealed)) throw ProtectedValueError("protected value is not sealed");
    auto decoded = Base64::Decode(sealed.substr(kPrefix.size()));
    // An empty secret still has 12 + 16 = 28 bytes; anything shorter would make the size
    // subtraction below wrap round.
    if (!decoded || decoded->size() < kNonceSize + kTagSize) throw ProtectedValueError("protected value is malformed");
    const std::vector<uint8_t>& raw = *decoded;
    size_t bodySize = raw.size() - kNonceSize - kTagSize;
    const uint8_t* body = raw.data() + kNonceSize;
    std::vector<uint8_t> tag(body + bodySize, body + bodySize + kTagSize);

    auto ctx = Start(key, raw.data(), name, false);
    WipedBytes plain;
    // The spare byte keeps the buffer non-empty, so its pointer is usable for an empty secret too;
    // it is not part of the result.
    plain.bytes.resize(bodySize + 1);
    int len = 0;
    // The expected tag must be set before the final call, because that call does the comparison.
    if ((bodySize > 0 &&
         EVP_DecryptUpdate(ctx.get(), plain.bytes.data(), &len, body, static_cast<int>(bodySize)) != 1) ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), plain.bytes.data() + bodySize, &len) != 1) {
        // Nothing decrypted is handed out unless the tag verifies.
        throw ProtectedValueError("protected value does not open: tampered, or sealed with another key");
    }
    return std::string(reinterpret_cast<const char*>(plain.bytes.data()), bodySize);
}

}  // namespace plat::storage
