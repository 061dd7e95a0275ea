#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// The save file as another process sees it: the stored bytes of a key, the number of keys, and a write
// lock that makes the store's own writes fail while it is held.
class RawSaveFile {
  public:
    explicit RawSaveFile(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            throw std::runtime_error("cannot open the save file");
        }
    }
    ~RawSaveFile() { sqlite3_close_v2(db_); }
    RawSaveFile(const RawSaveFile&) = delete;
    RawSaveFile& operator=(const RawSaveFile&) = delete;

    std::string Value(const std::string& key) const { return Query("SELECT value FROM kv WHERE key = ?1", key); }
    int KeyCount() const { return std::stoi(Query("SELECT count(*) FROM kv", "")); }

    void Lock() { Exec("BEGIN EXCLUSIVE"); }
    void Unlock() { Exec("ROLLBACK"); }

  private:
    std::string Query(const char* sql, const std::string& key) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) throw std::runtime_error("bad query");
        if (!key.empty()) sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const void* data = sqlite3_column_blob(statement, 0);
            value.assign(static_cast<const char*>(data), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return value;
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    }

    sqlite3* db_ = nullptr;
};
