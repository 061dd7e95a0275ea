/*
 * Gives storage tests a throwaway folder, a store opened on a database file inside it, and a
 * second route to the same file that goes round the store: raw bytes to see what lies on disk, and
 * a plain SQLite connection to read or alter rows. The fixture owns the folder, so each test
 * starts with no database file and leaves nothing behind. Test code owns the stores and raw
 * connections it opens, and a local one is closed before the fixture removes the folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/AppData.h"
#include "platform/storage/SaveStore.h"

namespace storage_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, which is why the pattern is a mutable
        // string and is stored as the path only afterwards.
        std::string pattern = (fs::temp_directory_path() / "vd-storage-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // With an error_code, a failed removal is ignored instead of throwing out of the
        // destructor, which would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A file that can't be opened reads as an empty string, so a missing log adds nothing to
// DiskBytes.
inline std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything SQLite keeps on disk for the store: the database and its write-ahead log.
inline std::string DiskBytes(const fs::path& db) {
    return FileBytes(db) + FileBytes(fs::path(db.string() + "-wal"));
}

// The key is one byte repeated, so the same number reopens a store with the same key and another
// number gives a different key.
inline plat::storage::KeyProvider TestKey(uint8_t fill) {
    std::array<uint8_t, plat::storage::SaveKey::kSize> bytes;
    bytes.fill(fill);
    return plat::storage::KeyProvider::FromBytes(bytes);
}

// Direct access to the database file, beside the store, as another program on the device would have.
class RawDb {
  public:
    explicit RawDb(const fs::path& file) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        db_.reset(db);
    }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        // A failed ASSERT returns from Exec only; the calling test carries on.
        ASSERT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    }
    void SetRow(const std::string& key, const char* type, const std::string& value) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_.get(), "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1, &s,
                           nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // A null type leaves ?2 unbound, which SQLite stores as NULL.
        if (type) sqlite3_bind_text(s, 2, type, -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
    }
    // (type, value) of a row, or nothing.
    std::optional<std::pair<std::string, std::string>> Row(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_.get(), "SELECT type, value FROM kv WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::pair<std::string, std::string>> row;
        if (sqlite3_step(s) == SQLITE_ROW) {
            auto text = [&](int c) {
                // SQLite gives a null pointer for NULL and for an empty blob, so both come back as
                // an empty string.
                auto p = static_cast<const char*>(sqlite3_column_blob(s, c));
                return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, c))) : std::string();
            };
            row.emplace(text(0), text(1));
        }
        sqlite3_finalize(s);
        return row;
    }

  private:
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

// A store on a file of its own, opened and reopened with a chosen key.
class StoreTest : public ::testing::Test {
  protected:
    fs::path File() const { return folder_.Path() / "save.db"; }
    std::unique_ptr<plat::storage::SaveStore> Open(uint8_t key = 1) const {
        return std::make_unique<plat::storage::SaveStore>(File(), TestKey(key));
    }

    TempFolder folder_;
};

}  // namespace storage_test
