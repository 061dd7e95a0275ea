#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Fields.h"

namespace plat::storage {
class SaveStore;
}

namespace plat::auth {

// The signed-in account as a device keeps it between runs.
struct StoredAccount {
    std::string uid;
    std::string refreshToken;
    bool isAnonymous = true;
    std::vector<std::string> providerIds;
    VD_FIELDS(StoredAccount, uid, refreshToken, isAnonymous, providerIds)
};

// A save store of its own (sealed with its own key file, mode 0600) holding the account as one protected value.
// Failures are logged without values and leave the service working from memory. Main thread only.
class AccountStore {
  public:
    AccountStore(std::filesystem::path file, std::filesystem::path keyFile);
    ~AccountStore();

    bool IsOpen() const { return store_ != nullptr; }
    // A value that does not open is logged, its store set aside whole (".unreadable"), and nothing returned.
    std::optional<StoredAccount> Load();
    void Save(const StoredAccount& account);
    void Clear();
    // Sets a store that cannot be opened aside (renamed with a ".broken" suffix) and opens a fresh one.
    bool Repair();

  private:
    void Open();
    void SetAside(std::string_view suffix);

    std::filesystem::path file_;
    std::filesystem::path keyFile_;
    std::unique_ptr<storage::SaveStore> store_;
};

}  // namespace plat::auth
