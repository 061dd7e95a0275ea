#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plat::storage {

// SHA-256 through OpenSSL, fed in pieces as a download streams.
class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::string_view bytes);
    // Lower-case hex of everything fed so far; the hasher is spent afterwards.
    std::string HexDigest();

    static std::string Hex(std::string_view bytes);

  private:
    struct Ctx;
    std::unique_ptr<Ctx> ctx_;
};

}  // namespace plat::storage
