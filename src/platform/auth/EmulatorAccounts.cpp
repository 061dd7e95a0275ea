/*
 * Keeps the emulator's accounts in a map by uid, read from a JSON file at construction and written
 * back by Save(). Create(), IssueRefreshToken() and edits to a returned account change memory
 * only, so the caller must call Save() afterwards. A file that fails to load is renamed out of the
 * way; if that fails too, writable_ turns false and later saves throw. The lookups return pointers
 * into the map, or null when nothing matches.
 */
#include "platform/auth/EmulatorAccounts.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/auth/JsonFields.h"
#include "platform/auth/Nonce.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/storage/FileHandle.h"

namespace plat::auth {
namespace {

constexpr std::string_view kIdAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr size_t kRefreshTokensKept = 8;
constexpr size_t kFileLimit = 64 * 1024 * 1024;

struct AccountFile {
    int64_t version = 1;
    std::vector<EmulatorAccount> accounts;
    VD_FIELDS(AccountFile, version, accounts)
};

// False when the file could not be moved; it must then not be overwritten.
bool SetAside(const std::filesystem::path& file, std::string_view why) {
    // The suffix goes after the whole name, so "accounts.json" becomes "accounts.json.unreadable";
    // the rename replaces an earlier file of that name.
    auto aside = file;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        log::Warning(
            fmt::format("identity emulator: the account file {} {} and cannot be set aside", file.string(), why));
        return false;
    }
    log::Warning(
        fmt::format("identity emulator: the account file {} {}; set aside as {}", file.string(), why, aside.string()));
    return true;
}

}  // namespace

std::vector<std::string> EmulatorAccount::ProviderIds() const {
    std::vector<std::string> ids;
    for (auto& link : links) ids.push_back(link.providerId);
    return ids;
}

// The pointer leads into links and holds only until that vector is changed.
const ProviderLink* EmulatorAccount::FindLink(std::string_view providerId) const {
    for (auto& link : links)
        if (link.providerId == providerId) return &link;
    return nullptr;
}

EmulatorAccounts::EmulatorAccounts(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void EmulatorAccounts::Load() {
    // O_NOFOLLOW makes a symbolic link at this path fail to open; it is then set aside like
    // another unopenable file, and the rename moves the link, not its target.
    storage::FileHandle fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.IsOpen()) {
        // A missing file is a first start: the map stays empty and writable_ stays true.
        if (errno != ENOENT) writable_ = SetAside(file_, "cannot be opened");
        return;
    }
    std::vector<uint8_t> bytes;
    // Asking for one byte past the limit lets a file of exactly 64 MiB pass while a longer one is
    // noticed.
    if (!fd.ReadAll(bytes, kFileLimit + 1) || bytes.size() > kFileLimit) {
        fd.Close();
        writable_ = SetAside(file_, "cannot be read");
        return;
    }
    fd.Close();
    auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    AccountFile parsed;
    if (j.is_discarded() || !FromJson(j, parsed) || parsed.version != 1) {
        writable_ = SetAside(file_, "is malformed");
        return;
    }
    for (auto& account : parsed.accounts) {
        if (account.uid.empty() || accounts_.contains(account.uid)) {
            writable_ = SetAside(file_, "holds a duplicate or empty account id");
            // Accounts ahead of the bad one are in the map by now; clearing it keeps a rejected
            // file from being loaded in part.
            accounts_.clear();
            return;
        }
        auto uid = account.uid;
        accounts_.emplace(std::move(uid), std::move(account));
    }
}

void EmulatorAccounts::Save() const {
    if (!writable_) throw Error(fmt::format("identity emulator: {} is kept as it was", file_.string()));
    AccountFile out;
    for (auto& [uid, account] : accounts_) out.accounts.push_back(account);
    auto text = ToJson(out).dump();
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!storage::FileHandle::Replace(file_, bytes, true))
        throw Error(fmt::format("identity emulator: cannot write {}: {}", file_.string(), std::strerror(errno)));
}

EmulatorAccount& EmulatorAccounts::Create() {
    for (;;) {
        auto uid = GenerateNonce(28, kIdAlphabet);
        if (accounts_.contains(uid)) continue;
        // std::map leaves its elements in place, so this reference survives later Create() calls.
        auto& account = accounts_[uid];
        account.uid = uid;
        return account;
    }
}

EmulatorAccount* EmulatorAccounts::Find(std::string_view uid) {
    auto it = accounts_.find(uid);
    return it == accounts_.end() ? nullptr : &it->second;
}

EmulatorAccount* EmulatorAccounts::FindByLink(std::string_view providerId, std::string_view subject) {
    for (auto& [uid, account] : accounts_)
        if (auto* link = account.FindLink(providerId); link && link->subject == subject) return &account;
    return nullptr;
}

EmulatorAccount* EmulatorAccounts::FindByRefreshToken(std::string_view refreshToken) {
    if (refreshToken.empty()) return nullptr;
    // Only hashes are stored, so the given token is hashed once and looked for in each account's
    // list.
    auto hash = Sha256Hex(refreshToken);
    for (auto& [uid, account] : accounts_) {
        auto& hashes = account.refreshTokenHashes;
        if (std::find(hashes.begin(), hashes.end(), hash) != hashes.end()) return &account;
    }
    return nullptr;
}

std::string EmulatorAccounts::IssueRefreshToken(EmulatorAccount& account) {
    auto token = GenerateNonce(48, kIdAlphabet);
    auto& hashes = account.refreshTokenHashes;
    hashes.push_back(Sha256Hex(token));
    // With a ninth hash, end - 8 is begin + 1, so just the oldest goes and its token stops
    // working.
    if (hashes.size() > kRefreshTokensKept) hashes.erase(hashes.begin(), hashes.end() - kRefreshTokensKept);
    return token;
}

}  // namespace plat::auth
