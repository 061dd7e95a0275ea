/*
 * Tests protected values, which SaveStore seals under a key before they reach the database, and
 * the key file behind them. A test saves through a store, reads or alters the raw row through
 * RawDb, then loads through the same store or a fresh one on the same file. Several also capture
 * the log, since the secret must not appear there either. The last test pins down the Base64 form
 * in which sealed bytes are stored.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/storage/Base64.h"
#include "tests/platform/storage/StorageTestSupport.h"

using namespace plat::storage;
using namespace storage_test;

namespace {

const std::string kToken = "eyJhbGciOi-token-7f3c9a";

// The bytes between "gcm1:" and the end, decoded.
std::vector<uint8_t> SealedBytes(const std::string& stored) {
    // 5 is the length of "gcm1:"; a shorter string would make substr throw.
    return Base64::Decode(std::string_view(stored).substr(5)).value();
}

}  // namespace

using ProtectedValueTest = StoreTest;

TEST_F(ProtectedValueTest, TheSecretNeverReachesTheDiskOrTheLog) {
    plat::log::LogCapture log;
    Open()->SaveProtected("AuthToken", kToken);
    EXPECT_EQ(DiskBytes(File()).find(kToken), std::string::npos);

    auto row = RawDb(File()).Row("AuthToken");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->first, "protected");
    ASSERT_TRUE(row->second.starts_with("gcm1:"));
    // 12 bytes of nonce, the text at its own length, 23 here, and 16 bytes of tag: 51 in all.
    EXPECT_EQ(SealedBytes(row->second).size(), 12 + kToken.size() + 16);

    auto store = Open();
    EXPECT_EQ(store->LoadProtected("AuthToken"), kToken);
    // The type tag keeps a plain load from handing out the sealed text as if it were the value.
    EXPECT_THROW((void)store->Load<std::string>("AuthToken"), SaveTypeError);
    EXPECT_EQ(log.FindSecret({kToken}), "");
}

TEST_F(ProtectedValueTest, EachSaveTakesAFreshNonce) {
    auto store = Open();
    store->SaveProtected("AuthToken", kToken);
    auto first = RawDb(File()).Row("AuthToken")->second;
    store->SaveProtected("AuthToken", kToken);
    auto second = RawDb(File()).Row("AuthToken")->second;
    // 16 Base64 characters hold exactly 12 bytes, so this compares the nonces and nothing else.
    EXPECT_NE(first.substr(5, 16), second.substr(5, 16));
    // Empty text is still a value: it is sealed and must not be taken for an absent key.
    store->SaveProtected("Empty", "");
    EXPECT_EQ(store->LoadProtected("Empty"), "");
}

TEST_F(ProtectedValueTest, AlteredOrForeignValuesRaiseTheDefinedErrorNeverText) {
    struct Case {
        const char* name;
        // sealed is the row just saved for AuthToken; other holds the same text, sealed under the
        // same key for UserID.
        std::function<std::string(const std::string& sealed, const std::string& other)> alter;
        const char* type = "protected";
    };
    // A negative position counts from the end.
    auto flip = [](std::ptrdiff_t at) {
        return [at](const std::string& sealed, const std::string&) {
            auto bytes = SealedBytes(sealed);
            bytes[at >= 0 ? size_t(at) : bytes.size() - size_t(-at)] ^= 0x01;
            return "gcm1:" + Base64::Encode(bytes);
        };
    };
    auto cut = [](size_t n) {
        return [n](const std::string& sealed, const std::string&) {
            auto bytes = SealedBytes(sealed);
            bytes.resize(bytes.size() - n);
            return "gcm1:" + Base64::Encode(bytes);
        };
    };
    // Of the 51 sealed bytes, 0 to 11 are nonce, 12 to 34 text and 35 to 50 tag. Cutting 24 leaves
    // 27, one fewer than nonce and tag need. 51 bytes make 68 Base64 characters, so dropping one
    // leaves 67, not a multiple of four. The last case carries the tag of an ordinary string, yet
    // its "gcm1:" text must not be returned as a plain value.
    const std::vector<Case> cases = {
        {"nonce bit", flip(0)},
        {"ciphertext bit", flip(12 + 3)},
        {"tag bit", flip(-1)},
        {"one byte short", cut(1)},
        {"tag cut off", cut(16)},
        {"shorter than nonce and tag", cut(kToken.size() + 1)},
        {"prefix only", [](auto&, auto&) { return std::string("gcm1:"); }},
        {"not base64", [](const std::string& s, auto&) { return s.substr(0, s.size() - 4) + "!!!!"; }},
        {"unpadded", [](const std::string& s, auto&) { return s.substr(0, s.size() - 1); }},
        {"sealed for another key name", [](auto&, const std::string& other) { return other; }},
        {"plain text under the protected tag", [](auto&, auto&) { return kToken; }},
        {"sealed text under the string tag", flip(0), "string"},
    };
    plat::log::LogCapture log;
    auto store = Open();
    store->SaveProtected("UserID", kToken);
    const auto other = RawDb(File()).Row("UserID")->second;
    for (const auto& c : cases) {
        // Each case starts from a good row, because the one before left an altered row behind.
        store->SaveProtected("AuthToken", kToken);
        auto sealed = RawDb(File()).Row("AuthToken")->second;
        RawDb(File()).SetRow("AuthToken", c.type, c.alter(sealed, other));
        EXPECT_THROW((void)store->LoadProtected("AuthToken"), ProtectedValueError) << c.name;
    }
    store->SaveProtected("AuthToken", kToken);
    // The wrong key fails like an altered value and leaves the row alone, so the right key still
    // opens it.
    EXPECT_THROW((void)Open(2)->LoadProtected("AuthToken"), ProtectedValueError);
    EXPECT_EQ(Open(1)->LoadProtected("AuthToken"), kToken);
    EXPECT_EQ(log.FindSecret({kToken}), "");
    EXPECT_TRUE(log.Contains(plat::log::Level::Warning, "AuthToken"));
}

TEST_F(ProtectedValueTest, APlainValueSavedBeforeProtectionLoadsAndIsSealedInPlace) {
    Open()->Save("AuthToken", kToken);
    // Shows that this search does find a plain token; without it, finding nothing further down
    // would prove little.
    ASSERT_NE(DiskBytes(File()).find(kToken), std::string::npos);

    auto store = Open();
    EXPECT_EQ(store->LoadProtected("AuthToken"), kToken);
    EXPECT_EQ(RawDb(File()).Row("AuthToken")->first, "protected");
    // Checked while the store is still open: closing would fold the log into the file anyway.
    EXPECT_EQ(DiskBytes(File()).find(kToken), std::string::npos);
    EXPECT_EQ(Open()->LoadProtected("AuthToken"), kToken);
}

TEST_F(ProtectedValueTest, OtherTypesAndAbsentKeysAreNotSecrets) {
    auto store = Open();
    store->Save<int64_t>("UserSN", 5);
    EXPECT_THROW((void)store->LoadProtected("UserSN"), SaveTypeError);
    EXPECT_THROW((void)store->LoadProtected("AuthToken"), KeyNotFoundError);
}

TEST_F(ProtectedValueTest, TheKeyFileIsMadeOnFirstUseReadableOnlyByTheUserAndReused) {
    const auto keyFile = folder_.Path() / "keys" / "save.key";
    {
        SaveStore store(File(), KeyProvider::FromFile(keyFile));
        store.Save<int32_t>("BattleSpeed", 2);
        // A plain save needs no key; the first protected save makes the file, its folder included.
        EXPECT_FALSE(fs::exists(keyFile));
        store.SaveProtected("AuthToken", kToken);
    }
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    EXPECT_EQ(fs::directory_iterator(keyFile.parent_path())->path(), keyFile);  // no temporary left beside it

    // A new provider has to read the key back from the file; a freshly made key could not open the
    // value.
    SaveStore again(File(), KeyProvider::FromFile(keyFile));
    EXPECT_EQ(again.LoadProtected("AuthToken"), kToken);
}

// A key file that holds no key is renamed aside, never deleted, and a new key takes its place: what it
// sealed reads as absent once, and what is saved next stays readable.
TEST_F(ProtectedValueTest, AKeyFileThatHoldsNoKeyIsSetAsideAndANewKeyMade) {
    const auto keyFile = folder_.Path() / "save.key";
    const auto aside = folder_.Path() / "save.key.broken";
    const auto rightKey = folder_.Path() / "right.key";
    std::ofstream(rightKey, std::ios::binary) << std::string(32, 'r');
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::string line;
    };
    // content is copied into the lambda because the parameter is gone by the time a case runs it.
    const auto bytes = [&](std::string content) {
        return [&, content] { std::ofstream(keyFile, std::ios::binary | std::ios::trunc) << content; };
    };
    const std::vector<Case> cases = {
        {"too short", bytes("short"), "is malformed (5 bytes)"},
        {"too long", bytes(std::string(33, 'k')), "is longer than a key"},
        {"empty", bytes(""), "is malformed (0 bytes)"},
        {"a directory", [&] { fs::create_directory(keyFile); }, "is not a regular file"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(keyFile.c_str(), 0600), 0); }, "is not a regular file"},
        {"a link to a key", [&] { fs::create_symlink(rightKey, keyFile); }, "is a symbolic link, refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::log::LogCapture log;
        // remove_all takes files, folders and links alike and does not follow a link, so right.key
        // survives the clean-up.
        fs::remove_all(aside);
        fs::remove_all(keyFile);
        c.leave();
        // Taken before the store moves it and without following a link, so that the link itself
        // must turn up aside.
        const auto kind = fs::symlink_status(keyFile).type();
        {
            SaveStore store(File(), KeyProvider::FromFile(keyFile));
            EXPECT_NO_THROW(store.SaveProtected("AuthToken", kToken));
        }
        EXPECT_EQ(fs::symlink_status(aside).type(), kind) << "what stood there is kept beside";
        EXPECT_EQ(fs::file_size(keyFile), 32u);
        EXPECT_EQ(fs::symlink_status(keyFile).type(), fs::file_type::regular);
        EXPECT_TRUE(log.Contains(plat::log::Level::Warning, "save key file " + keyFile.string() + " " + c.line +
                                                                "; it was set aside as " + aside.string()))
            << c.line;
        SaveStore again(File(), KeyProvider::FromFile(keyFile));
        EXPECT_EQ(again.LoadProtected("AuthToken"), kToken) << "the new key is kept and reused";
    }
    EXPECT_EQ(FileBytes(rightKey), std::string(32, 'r')) << "a link's target is left alone";
}

TEST(Base64, DecodesOnlyTheOneSpellingOfEachValue) {
    const std::vector<std::pair<std::string, std::string>> valid = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, text] : valid) {
        std::vector<uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
    // "Zh==" and "Zm9=" have leftover bits that are not zero: g is 100000 and h is 100001, but "f"
    // needs only the first two of those bits, so a lenient decoder would read both spellings as
    // "f". The others have missing or misplaced padding, a line break, a character of the URL
    // alphabet, or text after the padding.
    for (const char* bad : {"Zg=", "Zg", "Zh==", "Zm9=", "Z===", "=Zm9", "Zm=v", "Zm9v\n", "Zm-v", "Zg==Zg=="}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}
