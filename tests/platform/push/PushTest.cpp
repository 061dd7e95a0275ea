/*
 * Feeds device tokens and messages into PushService and checks their delivery to subscribed
 * handlers. Events injected on another thread wait until a frame runs the main-thread queue, then
 * arrive in injection order. A handler that throws is logged and does not stop later events.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/push/PushService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PushInjector.h"

using namespace plat;
using plat::push::PushMessage;
using plat::push::PushService;

namespace {

class PushMessaging : public plat::testing::EngineFixture {};

TEST_F(PushMessaging, InjectedTokensAndMessagesReachTheHandlersOnTheMainThreadInOrder) {
    std::vector<std::string> seen;
    bool onMainThread = true;
    PushService::TokenReceived().Add([&](std::string token) {
        seen.push_back("token " + token);
        // Once one delivery comes on the wrong thread the flag stays false, so a later correct one
        // cannot hide it.
        onMainThread = onMainThread && MainThread::IsCurrent();
    });
    PushService::MessageReceived().Add([&](PushMessage m) {
        seen.push_back("message " + m.from + " " + m.title + " " + m.data.at("kind"));
        onMainThread = onMainThread && MainThread::IsCurrent();
    });

    std::thread service([] {
        PushService::Inject(std::string("device-token-1"));
        PushService::Inject(PushMessage{"sender-7", {{"kind", "news"}}, "お知らせ", "メンテナンス"});
    });
    // Joining first means both events are already injected and nothing else touches seen, so its
    // being empty proves that delivery was deferred.
    service.join();
    EXPECT_TRUE(seen.empty()) << "events wait for the main-thread queue";
    Frame();
    Push().Token("device-token-2");

    EXPECT_EQ(seen, (std::vector<std::string>{"token device-token-1", "message sender-7 お知らせ news",
                                              "token device-token-2"}));
    EXPECT_TRUE(onMainThread);
    // Tokens reach the handlers in full but must not appear in the log.
    Log().ExpectNoSecrets({"device-token-1", "device-token-2"});
}

TEST_F(PushMessaging, AFailingHandlerIsLoggedAndLaterEventsStillArrive) {
    int calls = 0;
    PushService::TokenReceived().Add([&](std::string) {
        ++calls;
        throw std::runtime_error("handler broke");
    });
    Push().Token("a");
    Push().Token("b");
    EXPECT_EQ(calls, 2);
    // The log entry names the event and carries the exception text, once for each failing call.
    EXPECT_EQ(Log().Count(log::Level::Error, "Unhandled exception in PushService.TokenReceived: handler broke"), 2);
}

}  // namespace
