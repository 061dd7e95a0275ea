/*
 * Kills a process in the middle of saving and checks that nothing it reported as saved is lost. A
 * forked child saves numbered keys and sends each number through a pipe once its saves have
 * returned; the parent kills it after reading 150 or more, drains the pipe and opens the file
 * itself.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/storage/StorageTestSupport.h"

using namespace plat::storage;
using namespace storage_test;

namespace {

// The child saves in a loop and reports each finished iteration through the pipe until it is killed.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int report) {
    try {
        SaveStore store(file, TestKey(1));
        for (int64_t i = 0;; ++i) {
            store.Save(fmt::format("n{}", i), i);
            store.Save("last", i);
            if (i % 7 == 0) store.SaveProtected("AuthToken", fmt::format("t{}", i));
            // Sent after the saves, so a number in the pipe stands for finished writes. _exit
            // skips the exit handlers inherited from the test program.
            if (::write(report, &i, sizeof i) != sizeof i) ::_exit(2);
        }
    } catch (...) {
        ::_exit(3);
    }
}

// False at the end of the pipe, which comes once no process holds its writing end open.
bool ReadReport(int fd, int64_t& value) {
    return ::read(fd, &value, sizeof value) == sizeof value;
}

}  // namespace

TEST(SaveStoreCrash, EveryReportedWriteSurvivesAKillInTheMiddleOfAWriteLoop) {
    TempFolder folder;
    const auto file = folder.Path() / "save.db";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        WriteUntilKilled(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);

    int64_t done = -1;
    for (int64_t value = 0; done < 150 && ReadReport(pipeFds[0], value);) done = value;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    // Reports sent before the kill may still wait in the pipe, and done has to be the last one.
    for (int64_t value = 0; ReadReport(pipeFds[0], value);) done = value;
    ::close(pipeFds[0]);
    ASSERT_GE(done, 150);

    SaveStore store(file, TestKey(1));
    for (int64_t i = 0; i <= done; ++i) ASSERT_EQ(store.Load<int64_t>(fmt::format("n{}", i)), i) << i;
    auto last = store.Load<int64_t>("last");
    EXPECT_TRUE(last == done || last == done + 1) << last;
    // The iteration after the last report may have sealed a newer token before the kill.
    int64_t sealed = done / 7 * 7;
    auto token = store.LoadProtected("AuthToken");
    EXPECT_TRUE(token == fmt::format("t{}", sealed) || token == fmt::format("t{}", sealed + 7)) << token;
}
