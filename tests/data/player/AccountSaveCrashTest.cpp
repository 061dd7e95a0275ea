#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/player/UserManager.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/PlayerStoreFixture.h"

// The writes and syncs SQLite makes reach the disk through these two calls. Armed in a child process, they
// kill it at the nth of them, so every point between two of them (every commit point among them) is a
// place where a registration can be cut.
namespace {

std::atomic<long> killAt{0};

void CountTowardsKill() {
    if (killAt.load() > 0 && killAt.fetch_sub(1) == 1) ::raise(SIGKILL);
}

template <class Fn>
Fn Real(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    CountTowardsKill();
    return real(fd, buf, count, offset);
}

extern "C" int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    CountTowardsKill();
    return real(fd);
}

namespace {

using plat::storage::SaveStore;

struct Answer {
    std::string UserID = "auth-user-Kc20";
    std::string Token = "tok-55d0c7e1";
    int32_t UserType = 1;
    int64_t UserSN = 730000000042;
    int32_t RealCash = 10;
    int32_t BonusCash = 50;
    int64_t Identity = 9001;
};

using AccountSaveCrash = PlayerStoreTest;

// A device that has started once and holds no account, as the registering start finds it.
void FreshDevice(const std::filesystem::path& folder) {
    SaveStore::CloseDefault();
    for (const char* file : {"save.db", "save.db-wal", "save.db-shm", "save.key"})
        std::filesystem::remove(folder / file);
    UserManager::Reset();
    UserManager::SetUp();
    SaveStore::CloseDefault();
    UserManager::Reset();
}

// The registering start in a process of its own, killed at its nth write or sync; true when it was killed.
bool RegisterKilledAt(long n) {
    const pid_t child = ::fork();
    if (child == 0) {
        UserManager::SetUp();
        killAt.store(n);
        UserManager::SaveUser(Answer{});
        killAt.store(0);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed by itself: " << status;
    return false;
}

TEST_F(AccountSaveCrash, AKillAtAnyWriteOfARegistrationLeavesTheNewAccountWholeOrNoAccountToRegisterAgain) {
    const Answer answer;
    int whole = 0;
    int none = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 500) << "the registration never finished";
        FreshDevice(AppDataDir());
        const bool killed = RegisterKilledAt(n);

        // The next start of the app on this device.
        UserManager::SetUp();
        const bool registers = UserManager::Identity <= 0 && UserManager::UserSN <= 0;
        if (registers) {
            ++none;
            EXPECT_TRUE(UserManager::UserID.empty());
            EXPECT_TRUE(UserManager::Token.empty());
        } else {
            ++whole;
            EXPECT_EQ(UserManager::Identity, answer.Identity);
            EXPECT_EQ(UserManager::UserID, answer.UserID);
            EXPECT_EQ(UserManager::UserType, answer.UserType);
            EXPECT_EQ(UserManager::UserSN, answer.UserSN);
            EXPECT_EQ(UserManager::Token, answer.Token);
        }
        // The keys themselves: all of the new account or none of it.
        auto& store = SaveStore::Default();
        const bool saved = store.Load<int64_t>("Identity") == answer.Identity;
        EXPECT_EQ(store.Load<std::string>("UserID") == answer.UserID, saved);
        EXPECT_EQ(store.Load<int32_t>("UserType") == answer.UserType, saved);
        EXPECT_EQ(store.Load<int64_t>("UserSN") == answer.UserSN, saved);
        EXPECT_EQ(store.LoadProtected("AuthToken") == answer.Token, saved);
        EXPECT_EQ(store.Load<int32_t>("RealCash") == answer.RealCash, saved);
        EXPECT_EQ(store.Load<int32_t>("BonusCash") == answer.BonusCash, saved);
        EXPECT_EQ(saved, !registers);
        if (!killed) {
            EXPECT_FALSE(registers) << "a registration that ran through saved its account";
            break;
        }
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(whole, 0) << "some kill came after the commit";
}

}  // namespace
