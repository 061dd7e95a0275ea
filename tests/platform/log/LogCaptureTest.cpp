/*
 * Checks that a LogCapture records lines with their level and thread while it lives, from any
 * thread, and that searches match parts of a line.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/log/LogCapture.h"

using namespace plat::log;

TEST(LogCapture, RecordsLevelsAndExactLines) {
    LogCapture capture;
    Info("hello");
    Error("broken: 3");
    Warning("careful");
    EXPECT_EQ(capture.Lines(Level::Info), std::vector<std::string>{"hello"});
    EXPECT_EQ(capture.Count(Level::Error, "broken: 3"), 1);
    EXPECT_TRUE(capture.Contains(Level::Warning, "care"));
    EXPECT_FALSE(capture.Contains(Level::Info, "broken"));
}

TEST(LogCapture, FindsSecretsAndIgnoresEmptyValues) {
    LogCapture capture;
    Info("user signed in");
    // An empty value occurs in every line, so it must be ignored; an empty result means nothing
    // was found.
    EXPECT_EQ(capture.FindSecret({"", "tok-123"}), "");
    Info("token tok-123 leaked");
    EXPECT_EQ(capture.FindSecret({"tok-123"}), "token tok-123 leaked");
}

TEST(LogCapture, TakesLinesFromOtherThreads) {
    LogCapture capture;
    std::thread t([] { Info("from worker"); });
    t.join();
    auto all = capture.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].thread, std::this_thread::get_id());
}

TEST(LogCapture, StopsCapturingWhenDestroyed) {
    // Held by pointer so that its life can end before the second capture begins.
    auto capture = std::make_unique<LogCapture>();
    capture.reset();
    LogCapture other;
    Info("after");
    EXPECT_EQ(other.Count("after"), 1);
}
