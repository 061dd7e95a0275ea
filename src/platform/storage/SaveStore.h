#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/KeyProvider.h"
#include "platform/storage/SaveCodec.h"
#include "platform/storage/StorageError.h"

namespace plat::storage {

// The device's typed key-value store: one SQLite table kv(key, type, value) in WAL mode with full sync, in
// files readable by the owner only. Every value carries its codec's type tag. Main thread only. Stored values
// never reach the log.
class SaveStore {
  public:
    // Throws SaveError when the file cannot be opened as a store (UnusableStoreError when retrying would not
    // help: not a database, damaged, unreadable); the file is then left untouched.
    SaveStore(std::filesystem::path file, KeyProvider keys);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // The app's store, <appdata>/save.db sealed with <appdata>/save.key. Opened on first use, and opened
    // anew when the app-data root has changed since. A file that cannot be used as a store (not a database,
    // damaged, unreadable) is renamed aside whole as save.db.broken (then .broken.1, ...), never deleted,
    // and a fresh store is made in its place.
    static SaveStore& Default();
    static void CloseDefault();

    const std::filesystem::path& File() const { return file_; }

    bool KeyExists(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Removes every key; the key file and other files of the app-data folder stay.
    void DeleteAll();
    void DeleteFile() { DeleteAll(); }

    // Durable when it returns; a failed write throws SaveError.
    template <class T>
    void Save(std::string_view key, const T& value) {
        Write(key, SaveCodec<T>::Tag(), SaveCodec<T>::Encode(value));
    }
    void Save(std::string_view key, const char* value) { Save<std::string>(key, value); }

    // Throws KeyNotFoundError for an absent key, SaveTypeError for a value saved as another type, and
    // SaveError for a stored value that does not decode.
    template <class T>
    T Load(std::string_view key) const {
        auto row = Read(key);
        if (!row) throw KeyNotFoundError(std::string(key));
        return Decode<T>(key, *row);
    }
    // The default covers an absent key only; a value of another type still throws.
    template <class T>
    T Load(std::string_view key, const T& defaultValue) const {
        auto row = Read(key);
        return row ? Decode<T>(key, *row) : defaultValue;
    }

    // Runs the writes as one commit: every Save, SaveProtected and DeleteKey they make is durable together
    // when this returns, or none is made. A throw from writes, or a failed commit, rolls all of them back
    // and is rethrown. Transactions do not nest.
    void Transaction(const std::function<void()>& writes);

    // Seals the secret with the store's key before it is written.
    void SaveProtected(std::string_view key, std::string_view secret);
    // Opens a sealed value; throws ProtectedValueError when it does not open. A plain string saved before
    // protection is accepted and sealed in its place.
    std::string LoadProtected(std::string_view key);

  private:
    struct Row {
        std::string type;
        std::string value;
    };
    class Database;

    // Renames the file and its log aside; the name it now has, or an empty path when it could not be moved.
    static std::filesystem::path SetAside(const std::filesystem::path& file);
    std::optional<Row> Read(std::string_view key) const;
    void Write(std::string_view key, std::string_view type, std::string_view value);
    [[noreturn]] void Malformed(std::string_view key, std::string_view type) const;

    template <class T>
    T Decode(std::string_view key, const Row& row) const {
        auto tag = SaveCodec<T>::Tag();
        if (row.type != tag) throw SaveTypeError(std::string(key), row.type, tag);
        try {
            return SaveCodec<T>::Decode(row.value);
        } catch (const std::exception&) {
            Malformed(key, tag);
        }
    }

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
    KeyProvider keys_;
    bool inTransaction_ = false;
    bool checkpointPending_ = false;
};

}  // namespace plat::storage
