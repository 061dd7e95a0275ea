/*
 * Hashes bytes through OpenSSL's EVP interface: the constructor starts one SHA-256 context, Update
 * feeds it in as many pieces as wanted, and HexDigest ends it and spells out the result.
 */
#include "platform/storage/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace plat::storage {

struct Sha256::Ctx {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Ctx() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : ctx_(std::make_unique<Ctx>()) {
    if (!ctx_->md || EVP_DigestInit_ex(ctx_->md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) {
    EVP_DigestUpdate(ctx_->md, bytes.data(), bytes.size());
}

std::string Sha256::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_->md, digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Each byte gives two digits, high half first: 0xA7 becomes "a7", so the 32-byte digest yields
    // 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::string Sha256::Hex(std::string_view bytes) {
    Sha256 h;
    h.Update(bytes);
    return h.HexDigest();
}

}  // namespace plat::storage
