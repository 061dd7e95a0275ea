#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/log/Log.h"
#include "platform/rpc/StatusCode.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestLog.h"
#include "tests/support/game/GameTestServer.h"

// How a call's exchange goes wrong: before any answer, in the reading of the answer, or with a failing
// result.
struct Spoil {
    std::string Name;
    std::function<void(GameTestServer::Script&)> Apply;
};

inline const std::vector<Spoil>& CallSpoils() {
    static const std::vector<Spoil> spoils = {
        {"no connection", [](auto& s) { s.Status(plat::rpc::StatusCode::Unavailable); }},
        {"an unreadable answer", [](auto& s) { s.Raw("\xc1"); }},
        {"result 99", [](auto& s) { s.Reply(99); }},
        {"result -1018", [](auto& s) { s.Reply(-1018); }},
    };
    return spoils;
}

// Every call in flight answered and handled, its follow-ups and the overlay's fade included.
inline void SettleCalls(plat::testing::EngineFixture& fixture) {
    ASSERT_TRUE(fixture.RunUntil([] { return plat::ExternalOp::InFlight() == 0 && plat::MainThread::Pending() == 0; }));
    fixture.Frame(5);
    fixture.AdvanceGameMs(1100);
}

// One place of the client that awaits a server call, reached the way the player reaches it.
struct CallSite {
    std::string Name;
    std::function<void()> Prepare;                       // brings the screen up
    std::function<GameTestServer::Script&()> Script;     // the call's script, started afresh
    std::function<void()> Answer;                        // a good answer to the call
    std::function<void()> Act;                           // what the player does; the call goes out
    std::function<bool()> Done;                          // the screen shows what the call was for
    std::function<bool()> Usable = [] { return true; };  // after a failure: the screen takes the next try
};

// Each site spoiled each way: no unhandled failure is logged, nothing is taken for a success, the screen's
// blocking parts are down (Lowered adds its own expectations) and it takes the next try; then a good
// answer works.
inline void RunCallFailureTable(const std::vector<CallSite>& sites, plat::testing::TestLog& log,
                                const std::function<void()>& lowered) {
    for (const auto& site : sites) {
        SCOPED_TRACE(site.Name);
        site.Prepare();
        for (const auto& spoil : CallSpoils()) {
            SCOPED_TRACE(spoil.Name);
            log.Clear();
            spoil.Apply(site.Script());
            site.Act();
            for (const auto& line : log.Lines(plat::log::Level::Error))
                EXPECT_EQ(line.find("Unhandled exception"), std::string::npos) << line;
            EXPECT_FALSE(site.Done()) << "a failed call is taken for a success";
            lowered();
            EXPECT_TRUE(site.Usable()) << "the screen takes no next try";
        }
        if (!site.Answer) continue;
        site.Answer();
        site.Act();
        EXPECT_TRUE(site.Done()) << "the screen does not work after the failures";
    }
}
