#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/store/ConfigurationBuilder.h"
#include "platform/store/HeadlessStore.h"

struct sqlite3;

namespace plat::store {

// store.db cannot be opened, read or written. The message never holds a receipt.
class StoreError : public Error {
  public:
    using Error::Error;
};

// The ledger file: products(id, type) and purchases in purchase order, each pending until its
// confirmation number is set. Every write is durable when it returns; failures throw StoreError.
class StoreDatabase {
  public:
    explicit StoreDatabase(std::filesystem::path file);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    const std::filesystem::path& File() const { return file_; }

    void ReplaceProducts(const std::vector<ConfigurationBuilder::Entry>& products);
    bool HasProduct(const std::string& id) const;

    // A fresh id no purchase in the ledger holds.
    std::string NewTransactionId() const;
    void AddPending(const PurchaseRecord& purchase);
    // False when no pending purchase has this id.
    bool Confirm(const std::string& transactionId);
    std::vector<PurchaseRecord> Purchases() const;

  private:
    void Exec(const char* sql) const;
    [[noreturn]] void Fail(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

}  // namespace plat::store
