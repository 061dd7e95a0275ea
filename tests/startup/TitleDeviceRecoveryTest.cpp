/*
 * Starts the client again and again on one device whose saved state was spoiled, and tells from
 * the protocol calls whether a start registered a new account or signed in with the saved one.
 * NewProcess drops what is held in memory and leaves the files; StartToHome then runs from the
 * title to "Home" and returns the calls of that start. The tests spoil the files before a start,
 * expect that start to register, and expect the later ones to sign in. What was logged is checked
 * too, including that no token or id shows up there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "tests/startup/TitleFixture.h"

namespace {

using plat::log::Level;
using plat::storage::SaveStore;

constexpr int kStartUp = static_cast<int>(ProtocolID::StartUp);
constexpr int kUserRegist1 = static_cast<int>(ProtocolID::UserRegist1);
constexpr int kAuth1 = static_cast<int>(ProtocolID::Auth1);
constexpr int kServerTimeGet = static_cast<int>(ProtocolID::ServerTimeGet);
constexpr int kStart = static_cast<int>(ProtocolID::Start);
constexpr int kBalanceGet = static_cast<int>(ProtocolID::BalanceGet);

// The two lists differ only in UserRegist1, so comparing a start with one of them shows whether it
// made a new account.
const std::vector<int> kRegistering = {kStartUp, kUserRegist1, kAuth1, kServerTimeGet, kStart, kBalanceGet};
const std::vector<int> kSigningIn = {kStartUp, kAuth1, kServerTimeGet, kStart, kBalanceGet};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts of the client on one device whose save file was damaged or left half written.
class TitleDeviceRecovery : public TitleFixture {
  protected:
    // A new process: the save file and the device values are read anew.
    void NewProcess() {
        // "Home" is loaded and given two frames so that the old title is gone before the store and
        // the user values are dropped.
        plat::SceneManager::LoadScene("Home");
        Frame(2);
        SaveStore::CloseDefault();
        UserManager::Reset();
    }
    // One start from the title to "Home"; the calls it made.
    std::vector<int> StartToHome() {
        // The server keeps the requests of the whole test, so this count marks where the new start
        // begins. After a registering start of 6 calls, the 5 of a sign-in are entries 6 to 10.
        const auto before = Calls().size();
        auto title = OpenTitle();
        Click(title->StartButton);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A start
        // that falls short of "Home" still returns its calls.
        EXPECT_TRUE(RunUntil([] { return InHome(); }, 500));
        const auto calls = Calls();
        return {calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()};
    }
};

TEST_F(TitleDeviceRecovery, ASaveFileThatIsNoStoreIsSetAsideOnceAndTheNextStartsRegisterOnceThenSignIn) {
    const std::string junk(4096, 'x');
    // SetUp leaves the store closed, so the first start is the one that meets this file.
    std::ofstream(AppDataDir() / "save.db", std::ios::binary) << junk;
    ScriptServer(1, true);

    EXPECT_EQ(StartToHome(), kRegistering);
    NewProcess();
    EXPECT_EQ(StartToHome(), kSigningIn);
    NewProcess();
    EXPECT_EQ(StartToHome(), kSigningIn);

    EXPECT_EQ(FileBytes(AppDataDir() / "save.db.broken"), junk) << "kept";
    EXPECT_FALSE(std::filesystem::exists(AppDataDir() / "save.db.broken.1")) << "set aside once";
    // Three starts may give only one warning: the second and third must open the new store without
    // complaint.
    EXPECT_EQ(Log().Count(Level::Warning, "save store " + (AppDataDir() / "save.db").string() +
                                              " cannot be used; it was set aside as " +
                                              (AppDataDir() / "save.db.broken").string() + " and a new one made"),
              1);
    Log().ExpectNoSecrets({kToken, kUserID, "730000000042"});
}

TEST_F(TitleDeviceRecovery, ADeviceLeftWithPartOfAnAccountRegistersAgainInsteadOfNeverSigningIn) {
    // One way to leave an account incomplete: leave writes it into the store, and line is the
    // error the next start must log, naming the values that are gone.
    struct Partial {
        std::string what;
        std::function<void(SaveStore&, const std::filesystem::path&)> leave;
        std::string line;
    };
    const std::vector<Partial> cases = {
        {"an older save cut after the identity",
         [](SaveStore& store, const auto&) { store.Save<std::int64_t>("Identity", kIdentity); },
         "UserManager: the saved account is incomplete (no UserID, AuthToken); the device registers again"},
        {"a key file that went missing",
         [](SaveStore& store, const std::filesystem::path& folder) {
             store.Save<std::int64_t>("Identity", kIdentity);
             store.Save<std::string>("UserID", kUserID);
             store.Save<std::int64_t>("UserSN", kUserSN);
             store.SaveProtected("AuthToken", kToken);
             // The store is closed before its key is removed, so the next start opens it without
             // the key. The sealed token is then lost while the plain UserID can still be read.
             SaveStore::CloseDefault();
             std::filesystem::remove(folder / "save.key");
         },
         "UserManager: the saved account is incomplete (no AuthToken); the device registers again"},
    };
    ScriptServer(1, true);
    for (const Partial& c : cases) {
        SCOPED_TRACE(c.what);
        NewProcess();
        // Without this, the account registered in the previous case would fill the gaps that leave
        // is meant to make.
        SaveStore::Default().DeleteFile();
        c.leave(SaveStore::Default(), AppDataDir());
        // A second new process makes the start read the partial account from the file instead of
        // from the store that wrote it.
        NewProcess();
        Log().Clear();

        EXPECT_EQ(StartToHome(), kRegistering);
        EXPECT_TRUE(Log().Contains(Level::Error, c.line));
        // The last Auth1 belongs to this start, as those of earlier cases are still listed. It
        // must carry the token from the new registration.
        EXPECT_EQ(server.RequestsOf<Auth1Req>().back()->AuthToken, kToken);
        NewProcess();
        EXPECT_EQ(StartToHome(), kSigningIn);
    }
    // The log was last cleared in the key file case, so that case has to stay last for this line
    // to be found.
    EXPECT_TRUE(Log().Contains(Level::Error, "the key file is missing"));
    Log().ExpectNoSecrets({kToken, kUserID, "730000000042"});
}

// A key file that holds no key used to fail every seal, so the token was never saved and each start
// registered a new account. It is set aside and replaced: one registration, then sign-ins.
TEST_F(TitleDeviceRecovery, AKeyFileThatHoldsNoKeyIsSetAsideAndTheDeviceRegistersOnceThenSignsIn) {
    namespace fs = std::filesystem;
    const auto keyFile = AppDataDir() / "save.key";
    const auto aside = AppDataDir() / "save.key.broken";
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"of another size", [&] { std::ofstream(keyFile, std::ios::binary | std::ios::trunc) << "short"; }},
        {"empty", [&] { std::ofstream(keyFile, std::ios::binary | std::ios::trunc); }},
        {"a directory",
         [&] {
             // The file goes first, because a directory cannot be created under a name that a file
             // still holds.
             fs::remove(keyFile);
             fs::create_directory(keyFile);
         }},
        {"a link to the right key",
         [&] {
             // The key behind the link is the right one, so only the link itself gives cause to
             // refuse it.
             fs::rename(keyFile, AppDataDir() / "right.key");
             fs::create_symlink(AppDataDir() / "right.key", keyFile);
         }},
    };
    ScriptServer(1, true);
    // This start makes the key file and a token sealed with it, which the cases below need before
    // they can spoil anything.
    EXPECT_EQ(StartToHome(), kRegistering);
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        NewProcess();
        // The item set aside by the previous case may be a directory, hence remove_all. With the
        // name free, the check below sees only what this case left.
        fs::remove_all(aside);
        spoil();
        Log().Clear();

        EXPECT_EQ(StartToHome(), kRegistering) << "the token sealed with the old key reads as absent";
        // symlink_status does not follow a link, so the link case is judged by the renamed link
        // and not by the key behind it.
        EXPECT_TRUE(fs::symlink_status(aside).type() != fs::file_type::not_found) << "kept, renamed";
        EXPECT_TRUE(Log().Contains(Level::Warning, "save key file " + keyFile.string()));
        NewProcess();
        EXPECT_EQ(StartToHome(), kSigningIn);
        NewProcess();
        // A second sign-in shows that the new key was kept and is not replaced at each start.
        EXPECT_EQ(StartToHome(), kSigningIn);
    }
    // Only messages of the last case are left in the log, so the link case must stay at the end of
    // the list.
    EXPECT_TRUE(Log().Contains(Level::Warning, "is a symbolic link, refused"));
    Log().ExpectNoSecrets({kToken, kUserID, "730000000042"});
}

}  // namespace
