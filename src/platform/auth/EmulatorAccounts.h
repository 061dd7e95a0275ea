#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Fields.h"

namespace plat::auth {

struct ProviderLink {
    std::string providerId;
    std::string subject;  // the identity at the provider
    VD_FIELDS(ProviderLink, providerId, subject)
};

struct EmulatorAccount {
    std::string uid;
    std::vector<ProviderLink> links;
    std::vector<std::string> refreshTokenHashes;  // SHA-256 of each live refresh token, newest last
    VD_FIELDS(EmulatorAccount, uid, links, refreshTokenHashes)

    bool IsAnonymous() const { return links.empty(); }
    std::vector<std::string> ProviderIds() const;
    const ProviderLink* FindLink(std::string_view providerId) const;
};

// The identity emulator's accounts, kept in one JSON file (mode 0600) that each change rewrites whole.
// Not thread-safe: the emulator holds its lock around every use.
class EmulatorAccounts {
  public:
    // A file that does not read as accounts is logged and set aside as <file>.unreadable; one that cannot be set
    // aside is never overwritten (Save throws).
    explicit EmulatorAccounts(std::filesystem::path file);

    EmulatorAccount& Create();
    EmulatorAccount* Find(std::string_view uid);
    EmulatorAccount* FindByLink(std::string_view providerId, std::string_view subject);
    EmulatorAccount* FindByRefreshToken(std::string_view refreshToken);
    // A fresh refresh token for the account; only its hash is kept.
    std::string IssueRefreshToken(EmulatorAccount& account);
    size_t Count() const { return accounts_.size(); }

    // Throws plat::Error when the file cannot be written.
    void Save() const;

  private:
    void Load();

    std::filesystem::path file_;
    bool writable_ = true;
    std::map<std::string, EmulatorAccount, std::less<>> accounts_;
};

}  // namespace plat::auth
