/*
 * Keeps one account under a single key of a protected store. While the store cannot be opened,
 * store_ is null: Load finds nothing, and Save and Clear do nothing. An entry that exists but
 * cannot be used makes Load move the store's files aside and open a new store, whereas a store
 * that failed to open is moved only by Repair.
 */
#include "platform/auth/AccountStore.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/auth/JsonFields.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"

namespace plat::auth {
namespace {

constexpr std::string_view kAccountKey = "account";

}  // namespace

AccountStore::AccountStore(std::filesystem::path file, std::filesystem::path keyFile)
    : file_(std::move(file)), keyFile_(std::move(keyFile)) {
    Open();
}

AccountStore::~AccountStore() = default;

void AccountStore::Open() {
    try {
        store_ = std::make_unique<storage::SaveStore>(file_, storage::KeyProvider::FromFile(keyFile_));
    } catch (const std::exception&) {
        store_.reset();
        log::Warning(fmt::format("auth: the account store {} cannot be opened", file_.string()));
    }
}

std::optional<StoredAccount> AccountStore::Load() {
    if (!store_ || !store_->KeyExists(kAccountKey)) return std::nullopt;
    try {
        // Malformed JSON gives a discarded value here instead of an exception, while a failed read
        // goes to the catch.
        auto json = nlohmann::json::parse(store_->LoadProtected(kAccountKey), nullptr, false);
        StoredAccount account;
        // An account without a uid or a refresh token counts as unreadable too.
        if (FromJson(json, account) && !account.uid.empty() && !account.refreshToken.empty()) return account;
    } catch (const std::exception&) {
    }
    log::Warning("auth: the saved account does not open; the device is signed out");
    SetAside(".unreadable");
    return std::nullopt;
}

void AccountStore::Save(const StoredAccount& account) {
    if (!store_) return;
    try {
        store_->SaveProtected(kAccountKey, ToJson(account).dump());
    } catch (const std::exception&) {
        log::Warning("auth: the account could not be saved; it is kept for this run only");
    }
}

void AccountStore::Clear() {
    if (!store_) return;
    try {
        store_->DeleteKey(kAccountKey);
    } catch (const std::exception&) {
        log::Warning("auth: the saved account could not be removed");
    }
}

bool AccountStore::Repair() {
    // An open store is left alone. Otherwise SetAside ends by opening again, so the result tells
    // whether that worked.
    if (!store_) SetAside(".broken");
    return store_ != nullptr;
}

void AccountStore::SetAside(std::string_view suffix) {
    // Closed before the renames, since some platforms refuse to rename an open file.
    store_.reset();
    // An earlier copy set aside is never replaced.
    std::error_code ec;
    std::string tag(suffix);
    // Takes the first free name: with .broken in use it tries .broken.1, then .broken.2.
    for (int n = 1; std::filesystem::exists(file_.string() + tag, ec); ++n) tag = fmt::format("{}.{}", suffix, n);
    // The side files move under the same tag, or they would be left lying beside the new store.
    for (auto part : {"", "-wal", "-shm"}) {
        auto from = file_.string() + part;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, from + tag, ec);
    }
    log::Warning(fmt::format("auth: the account store {} was set aside as {}{}", file_.string(), file_.string(), tag));
    Open();
}

}  // namespace plat::auth
