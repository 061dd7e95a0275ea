/*
 * Keeps the registered products and the purchase ledger in one SQLite file. The constructor
 * creates file and tables; after that, reads and row changes go through Query, while set-up and
 * transaction control go through Exec. A purchase enters by AddPending under an id from
 * NewTransactionId and is pending until Confirm numbers it. SQLite errors from either path become
 * StoreError.
 */
#include "platform/store/StoreDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "platform/storage/FileHandle.h"

namespace plat::store {
namespace {

// One prepared statement, bound in order and stepped row by row.
class Query {
  public:
    Query(sqlite3* db, const char* sql) : db_(db) {
        // A failed prepare leaves statement_ null, so throwing here, where the destructor does not
        // run, leaks nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Throw();
    }
    ~Query() { sqlite3_finalize(statement_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(std::string_view text) {
        // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // it copy the text, so the caller's view need not outlive the call.
        if (sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            Throw();
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Throw();
        return false;
    }
    std::string Text(int column) const {
        // The text is fetched before its byte count, since the fetch may convert the value. NULL
        // reads as an empty string.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }

  private:
    [[noreturn]] void Throw() const { throw StoreError(sqlite3_errmsg(db_)); }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int bound_ = 0;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS products(id TEXT PRIMARY KEY, type TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS purchases(seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " transaction_id TEXT NOT NULL UNIQUE, product_id TEXT NOT NULL, payload TEXT NOT NULL,"
    " receipt TEXT NOT NULL, confirmed INTEGER);";

}  // namespace

StoreDatabase::StoreDatabase(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    // The purchases it keeps are the player's own: owner-only before SQLite opens it, as its journal then is.
    storage::FileHandle::CreateOwnerOnly(file_);
    try {
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail("cannot be opened");
        Exec("PRAGMA synchronous=FULL");
        Exec(kSchema);
    } catch (...) {
        // SQLite can return a handle even when opening fails, and the destructor does not run
        // after a throwing constructor, so it is closed here; closing null does nothing.
        sqlite3_close_v2(db_);
        throw;
    }
}

StoreDatabase::~StoreDatabase() {
    sqlite3_close_v2(db_);
}

void StoreDatabase::ReplaceProducts(const std::vector<ConfigurationBuilder::Entry>& products) {
    // IMMEDIATE takes the write lock now, so a locked database fails before anything changes, and
    // outside the try, where there is nothing to roll back.
    Exec("BEGIN IMMEDIATE");
    try {
        Query(db_, "DELETE FROM products").Step();
        for (auto& p : products)
            Query(db_, "INSERT INTO products(id, type) VALUES(?1, ?2)").Bind(p.id).Bind(ToString(p.type)).Step();
        Exec("COMMIT");
    } catch (...) {
        // Called directly rather than through Exec, so a failing rollback cannot replace the error
        // being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool StoreDatabase::HasProduct(const std::string& id) const {
    return Query(db_, "SELECT 1 FROM products WHERE id = ?1").Bind(id).Step();
}

// Spells 12 random bytes as 24 hex digits after "HS.", 27 characters in all, and draws again while
// the ledger already holds that id.
std::string StoreDatabase::NewTransactionId() const {
    for (;;) {
        std::array<unsigned char, 12> bytes{};
        sqlite3_randomness(static_cast<int>(bytes.size()), bytes.data());
        std::string id = "HS.";
        for (auto b : bytes) id += fmt::format("{:02x}", b);
        if (!Query(db_, "SELECT 1 FROM purchases WHERE transaction_id = ?1").Bind(id).Step()) return id;
    }
}

void StoreDatabase::AddPending(const PurchaseRecord& purchase) {
    // The confirmed column is left out and so is NULL, which Purchases reads back as 0, the mark
    // of a pending record.
    Query(db_, "INSERT INTO purchases(transaction_id, product_id, payload, receipt) VALUES(?1, ?2, ?3, ?4)")
        .Bind(purchase.transactionId)
        .Bind(purchase.productId)
        .Bind(purchase.payload)
        .Bind(purchase.receipt)
        .Step();
}

bool StoreDatabase::Confirm(const std::string& transactionId) {
    // The new number is one above the highest so far: with 1, 2 and NULL stored, the next is 3.
    // The IS NULL condition keeps a confirmed purchase's number, so confirming again changes no
    // row and returns false.
    Query(db_,
          "UPDATE purchases SET confirmed = (SELECT IFNULL(MAX(confirmed), 0) + 1 FROM purchases)"
          " WHERE transaction_id = ?1 AND confirmed IS NULL")
        .Bind(transactionId)
        .Step();
    return sqlite3_changes(db_) == 1;
}

std::vector<PurchaseRecord> StoreDatabase::Purchases() const {
    std::vector<PurchaseRecord> out;
    Query q(db_,
            "SELECT transaction_id, product_id, payload, receipt, IFNULL(confirmed, 0) FROM purchases ORDER BY seq");
    while (q.Step()) out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), static_cast<int>(q.Int(4))});
    return out;
}

void StoreDatabase::Exec(const char* sql) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot be set up");
}

void StoreDatabase::Fail(const char* what) const {
    // The handle is null only when SQLite could not allocate it, and then it has no message to ask
    // for.
    throw StoreError(fmt::format("store {} {}: {}", file_.string(), what, db_ ? sqlite3_errmsg(db_) : "out of memory"));
}

}  // namespace plat::store
