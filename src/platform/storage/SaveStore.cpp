#include "platform/storage/SaveStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/storage/FileHandle.h"
#include "platform/storage/ValueCipher.h"

namespace plat::storage {
namespace {

constexpr std::string_view kProtectedTag = "protected";

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One use of a prepared statement; it is reset afterwards, also when a step fails.
class Use {
  public:
    explicit Use(const Statement& statement) : statement_(statement.get()) {}
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Use& Text(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // A pointer is always passed, so an empty value is a zero-length blob rather than NULL.
    Use& Blob(int index, std::string_view bytes) {
        sqlite3_bind_blob(statement_, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    int Step() { return sqlite3_step(statement_); }
    sqlite3_stmt* Get() const { return statement_; }

  private:
    sqlite3_stmt* statement_;
};

std::unique_ptr<SaveStore>& DefaultStore() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

}  // namespace

// The connection and its prepared statements, declared after it so they are finalized before it closes.
class SaveStore::Database {
  public:
    explicit Database(const std::filesystem::path& file) : file_(file) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // Owner-only before SQLite opens it; its log and shared memory take its mode.
        FileHandle::CreateOwnerOnly(file);
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        connection_.reset(raw);
        if (rc != SQLITE_OK) Fail("cannot be opened");
        sqlite3_extended_result_codes(raw, 1);
        if (QueryText("PRAGMA journal_mode=WAL") != "wal") Fail("cannot use a write-ahead log");
        // The log and shared-memory files take the database's mode when SQLite makes them; older ones are
        // narrowed here.
        for (auto part : {"-wal", "-shm"}) ::chmod((file.string() + part).c_str(), 0600);
        Exec("PRAGMA synchronous=FULL");
        // Deleted and replaced values are overwritten on disk, so a token once saved in clear does not linger.
        Exec("PRAGMA secure_delete=ON");
        // A file that opens but whose pages are damaged would fail every later read or write.
        if (QueryText("PRAGMA quick_check") != "ok") Unusable("is damaged");
        Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type TEXT, value BLOB)");
        upsert = Prepare(
            "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        select = Prepare("SELECT type, value FROM kv WHERE key = ?1");
        remove = Prepare("DELETE FROM kv WHERE key = ?1");
        removeAll = Prepare("DELETE FROM kv");
        opening_ = false;
    }

    // While the store opens, a failure that retrying would not mend marks the file as unusable.
    [[noreturn]] void Fail(std::string_view what) const {
        const int code = connection_ ? (sqlite3_errcode(connection_.get()) & 0xff) : SQLITE_NOMEM;
        const bool transient = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM;
        Throw(what, connection_ ? sqlite3_errmsg(connection_.get()) : "out of memory", opening_ && !transient);
    }
    [[noreturn]] void Unusable(std::string_view what) const { Throw(what, "the integrity check failed", true); }

    void Exec(const char* sql, std::string_view what) {
        if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
    }
    // Undoes an open transaction, if SQLite has not undone it already.
    void Rollback() {
        if (!sqlite3_get_autocommit(connection_.get()))
            sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void Run(Use& use, std::string_view what) const {
        if (use.Step() != SQLITE_DONE) Fail(what);
    }

    // Moves the log into the database file and empties it, so replaced bytes leave the disk.
    void Checkpoint() const {
        if (sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
            SQLITE_OK) {
            log::Debug(fmt::format("save store {}: checkpoint deferred", file_.string()));
        }
    }

  private:
    [[noreturn]] void Throw(std::string_view what, std::string_view reason, bool unusable) const {
        auto message = fmt::format("save store {} {}: {}", file_.string(), what, reason);
        log::Warning(message);
        if (unusable) throw UnusableStoreError(message);
        throw SaveError(message);
    }

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, ConnectionCloser> connection_;
    bool opening_ = true;

  public:
    Statement upsert;
    Statement select;
    Statement remove;
    Statement removeAll;

  private:
    void Exec(const char* sql) { Exec(sql, "cannot be set up"); }
    Statement Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(connection_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK) Fail("cannot be set up");
        return Statement(statement);
    }
    std::string QueryText(const char* sql) {
        Statement statement = Prepare(sql);
        Use use(statement);
        if (use.Step() != SQLITE_ROW) Fail("cannot be set up");
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        return text ? text : "";
    }
};

SaveStore::SaveStore(std::filesystem::path file, KeyProvider keys)
    : file_(std::move(file)), db_(std::make_unique<Database>(file_)), keys_(std::move(keys)) {}

SaveStore::~SaveStore() = default;

SaveStore& SaveStore::Default() {
    auto root = AppData::Root();
    auto& store = DefaultStore();
    if (!store || store->File() != root / "save.db") {
        store.reset();
        const auto file = root / "save.db";
        try {
            store = std::make_unique<SaveStore>(file, KeyProvider::FromFile(root / "save.key"));
        } catch (const UnusableStoreError&) {
            // Kept for whoever wants to look at it; the app goes on with a fresh store, so the player
            // registers once rather than at every start. Without a file to set aside nothing would change.
            const auto aside = SetAside(file);
            if (aside.empty()) throw;
            log::Warning(fmt::format("save store {} cannot be used; it was set aside as {} and a new one made",
                                     file.string(), aside.string()));
            store = std::make_unique<SaveStore>(file, KeyProvider::FromFile(root / "save.key"));
        }
    }
    return *store;
}

std::filesystem::path SaveStore::SetAside(const std::filesystem::path& file) {
    const auto aside = FileHandle::SetAside(file);
    if (aside.empty()) return {};
    // The log and shared memory belong to the file set aside; a fresh store must not replay them.
    std::error_code ec;
    for (auto part : {"-wal", "-shm"}) {
        const auto from = file.string() + part;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside.string() + part, ec);
    }
    return aside;
}

void SaveStore::Transaction(const std::function<void()>& writes) {
    if (inTransaction_) throw InvalidOperationError("save store transactions do not nest");
    db_->Exec("BEGIN IMMEDIATE", "cannot begin a transaction");
    inTransaction_ = true;
    try {
        writes();
        db_->Exec("COMMIT", "cannot commit a transaction");
    } catch (...) {
        db_->Rollback();
        inTransaction_ = false;
        checkpointPending_ = false;
        throw;
    }
    inTransaction_ = false;
    if (checkpointPending_) {
        checkpointPending_ = false;
        db_->Checkpoint();
    }
}

void SaveStore::CloseDefault() {
    DefaultStore().reset();
}

bool SaveStore::KeyExists(std::string_view key) const {
    return Read(key).has_value();
}

void SaveStore::DeleteKey(std::string_view key) {
    Use use(db_->remove);
    use.Text(1, key);
    db_->Run(use, fmt::format("cannot delete {}", key));
}

void SaveStore::DeleteAll() {
    {
        Use use(db_->removeAll);
        db_->Run(use, "cannot delete all keys");
    }
    if (inTransaction_) {
        checkpointPending_ = true;
    } else {
        db_->Checkpoint();
    }
}

std::optional<SaveStore::Row> SaveStore::Read(std::string_view key) const {
    Use use(db_->select);
    use.Text(1, key);
    int rc = use.Step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) db_->Fail(fmt::format("cannot read {}", key));
    if (sqlite3_column_type(use.Get(), 0) != SQLITE_TEXT || sqlite3_column_type(use.Get(), 1) == SQLITE_NULL) {
        Malformed(key, "a tagged value");
    }
    return Row{ColumnBytes(use.Get(), 0), ColumnBytes(use.Get(), 1)};
}

void SaveStore::Write(std::string_view key, std::string_view type, std::string_view value) {
    Use use(db_->upsert);
    use.Text(1, key).Text(2, type).Blob(3, value);
    db_->Run(use, fmt::format("cannot save {}", key));
}

void SaveStore::Malformed(std::string_view key, std::string_view type) const {
    auto message = fmt::format("save store {}: the value of {} is not a valid {}", file_.string(), key, type);
    log::Warning(message);
    throw SaveError(message);
}

void SaveStore::SaveProtected(std::string_view key, std::string_view secret) {
    Write(key, kProtectedTag, ValueCipher::Seal(keys_.Key(), key, secret));
    // Inside a transaction the log can only be moved once it commits.
    if (inTransaction_) {
        checkpointPending_ = true;
    } else {
        db_->Checkpoint();
    }
}

std::string SaveStore::LoadProtected(std::string_view key) {
    auto row = Read(key);
    if (!row) throw KeyNotFoundError(std::string(key));
    bool legacy = row->type == SaveCodec<std::string>::Tag() && !ValueCipher::IsSealed(row->value);
    if (legacy) {
        SaveProtected(key, row->value);
        return std::move(row->value);
    }
    if (row->type != kProtectedTag && row->type != SaveCodec<std::string>::Tag()) {
        throw SaveTypeError(std::string(key), row->type, std::string(kProtectedTag));
    }
    try {
        return ValueCipher::Open(keys_.Key(), key, row->value);
    } catch (const ProtectedValueError& e) {
        if (keys_.WasMissing()) {
            auto message = fmt::format(
                "save store {}: {} does not open: the key file is missing or was set aside, a new key was made",
                file_.string(), key);
            log::Warning(message);
            throw ProtectedValueError(message);
        }
        log::Warning(fmt::format("save store {}: {}: {}", file_.string(), key, e.what()));
        throw;
    }
}

}  // namespace plat::storage
