/*
 * Tests what a store keeps when something goes wrong: a failed transaction, a broken database file
 * or a lost key file. The transaction tests open stores directly, while the recovery tests go
 * through SaveStore::Default(), which sets an unusable file aside and starts afresh. That default
 * store is shared by the whole process, so it is closed before a test changes files under it and
 * whenever a fresh open is needed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/log/LogCapture.h"
#include "tests/platform/storage/StorageTestSupport.h"

using namespace plat::storage;
using namespace storage_test;

namespace {

unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    // A missing file gives 0, which cannot pass for 0600.
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

using SaveStoreTransaction = StoreTest;

TEST_F(SaveStoreTransaction, ItsWritesLandTogetherOrNotAtAll) {
    auto store = Open();
    store->Save<int64_t>("Identity", -1);
    store->Transaction([&] {
        store->Save<int64_t>("Identity", 9001);
        store->Save<std::string>("UserID", "u-1");
        store->SaveProtected("AuthToken", "t-1");
    });
    EXPECT_EQ(Open()->Load<int64_t>("Identity"), 9001);
    EXPECT_EQ(Open()->LoadProtected("AuthToken"), "t-1");

    // A failure inside undoes what came before it, the sealed value included.
    EXPECT_THROW(store->Transaction([&] {
        store->Save<int64_t>("Identity", 7);
        store->SaveProtected("AuthToken", "t-2");
        // The caller gets this same exception back, not one of the store's own.
        throw std::runtime_error("the answer was incomplete");
    }),
                 std::runtime_error);
    // A write the database refuses fails the whole transaction.
    RawDb(File()).Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'UserType' "
        "BEGIN SELECT RAISE(ABORT, 'disk refused'); END;");
    EXPECT_THROW(store->Transaction([&] {
        // The trigger refuses only inserts of UserType, so this save goes through and the 8 has to
        // be rolled back.
        store->Save<int64_t>("Identity", 8);
        store->Save<int32_t>("UserType", 1);
    }),
                 plat::SaveError);
    const auto reopened = Open();
    // The store that failed and a fresh one must agree, so nothing undone lingers in the open
    // store.
    for (SaveStore* reader : {store.get(), reopened.get()}) {
        EXPECT_EQ(reader->Load<int64_t>("Identity"), 9001);
        EXPECT_EQ(reader->Load<std::string>("UserID"), "u-1");
        EXPECT_EQ(reader->LoadProtected("AuthToken"), "t-1");
        EXPECT_FALSE(reader->KeyExists("UserType"));
    }
    EXPECT_THROW(store->Transaction([&] { store->Transaction([] {}); }), plat::InvalidOperationError);
    store->Save<int32_t>("BattleSpeed", 2);
    EXPECT_EQ(Open()->Load<int32_t>("BattleSpeed"), 2) << "the store goes on after a failed transaction";
}

TEST_F(SaveStoreTransaction, TheStoreFilesAreReadableByTheOwnerOnly) {
    // Under this umask new files would normally come out as 0644, so 0600 has to be the store's
    // doing. The umask belongs to the whole process, hence the restore at the end.
    const auto old = ::umask(022);
    {
        auto store = Open();
        store->Save<int32_t>("BattleSpeed", 2);
        // The two side files exist while the store is open, so they are checked before it closes.
        for (const char* part : {"", "-wal", "-shm"}) EXPECT_EQ(ModeOf(File().string() + part), 0600u) << part;
    }
    // A file made before is narrowed when it is opened.
    ::chmod(File().c_str(), 0644);
    Open();
    EXPECT_EQ(ModeOf(File()), 0600u);
    ::umask(old);
}

class DefaultStoreRecovery : public StoreTest {
  protected:
    void SetUp() override {
        AppData::SetRoot(folder_.Path());
        SaveStore::CloseDefault();
    }
    // Runs before the fixture is destroyed, so the default store does not outlive its folder.
    void TearDown() override { SaveStore::CloseDefault(); }
};

TEST_F(DefaultStoreRecovery, AFileThatIsNoStoreIsSetAsideKeptAndReplacedByAFreshStore) {
    plat::log::LogCapture log;
    const std::string junk(4096, 'x');
    std::ofstream(File(), std::ios::binary) << junk;

    SaveStore::Default().Save<int32_t>("BattleSpeed", 2);
    EXPECT_EQ(FileBytes(folder_.Path() / "save.db.broken"), junk);
    EXPECT_EQ(
        log.Count(plat::log::Level::Warning, "save store " + File().string() + " cannot be used; it was set aside as " +
                                                 File().string() + ".broken and a new one made"),
        1);
    // Closing makes the next Default() open the file again instead of answering from the store in
    // hand.
    SaveStore::CloseDefault();
    EXPECT_EQ(SaveStore::Default().Load<int32_t>("BattleSpeed"), 2) << "the fresh store is kept from then on";
    EXPECT_FALSE(fs::exists(folder_.Path() / "save.db.broken.1"));

    // A later broken file does not replace the one set aside first.
    SaveStore::CloseDefault();
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << "again";
    SaveStore::Default();
    EXPECT_EQ(FileBytes(folder_.Path() / "save.db.broken"), junk);
    // The plain .broken name is taken, so the next file set aside gets .1.
    EXPECT_EQ(FileBytes(folder_.Path() / "save.db.broken.1"), "again");
}

TEST_F(DefaultStoreRecovery, AStoreWithDamagedPagesIsSetAsideToo) {
    {
        auto store = Open();
        // 400 values of 100 bytes come to 40000, well past the 12288 bytes that the damage below
        // needs.
        for (int i = 0; i < 400; ++i) store->Save<std::string>("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = FileBytes(File());
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Spoils bytes 4096 to 12287 and leaves the first 4096 alone, so the file still begins like a
    // real database and the damage lies further in.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 7);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;

    plat::log::LogCapture log;
    // key1 was saved above, so its absence shows that a fresh store answers.
    EXPECT_FALSE(SaveStore::Default().KeyExists("key1"));
    SaveStore::Default().Save<int32_t>("BattleSpeed", 2);
    EXPECT_EQ(FileBytes(folder_.Path() / "save.db.broken"), bytes);
    EXPECT_TRUE(log.Contains(plat::log::Level::Warning, "is damaged"));
}

TEST_F(DefaultStoreRecovery, AValueSealedWithAKeyFileThatIsGoneIsReportedAsMissing) {
    SaveStore::Default().SaveProtected("AuthToken", "t-1");
    SaveStore::CloseDefault();
    fs::remove(folder_.Path() / "save.key");

    plat::log::LogCapture log;
    try {
        (void)SaveStore::Default().LoadProtected("AuthToken");
        ADD_FAILURE() << "opened";
    } catch (const ProtectedValueError& e) {
        EXPECT_NE(std::string(e.what()).find("the key file is missing"), std::string::npos) << e.what();
    }
    EXPECT_EQ(log.Count(plat::log::Level::Warning,
                        "save store " + File().string() +
                            ": AuthToken does not open: the key file is missing or was set aside, a new "
                            "key was made"),
              1);

    // With the key file in place, a value that does not open is still called tampered.
    SaveStore::CloseDefault();
    // The load above made a new key file, so this time one is found, and the reported cause
    // changes from a missing key to tampering.
    RawDb(File()).SetRow("AuthToken", "protected", "gcm1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_THROW((void)SaveStore::Default().LoadProtected("AuthToken"), ProtectedValueError);
    EXPECT_TRUE(log.Contains(plat::log::Level::Warning, "tampered"));
}

}  // namespace
