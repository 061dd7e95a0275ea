/*
 * Checks the clock that follows the server's time. Init asks the server once and keeps the answer
 * together with the local real time; Now adds the real time passed since then and gives the result
 * in the device's zone. Before any Init it counts from the zero date. A failed Init must leave
 * both stored values alone, so that the clock goes on from the last good answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/master/ServerClock.h"
#include "net/FrameRecords.h"
#include "net/GameTime.h"
#include "platform/device/DateTime.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "tests/support/game/GameServerFixture.h"

using plat::DateTime;
using plat::DateTimeKind;

namespace {

class ServerClockTest : public GameServerFixture {
  protected:
    static ServerTimeGetRes At(DateTime utc) {
        ServerTimeGetRes res;
        res.Date = utc;
        return res;
    }
};

TEST_F(ServerClockTest, BeforeAnySyncCountsFromTheZeroDate) {
    AdvanceMs(5000);
    // Read in the same frame as Now and converted from the same float, so the two sides agree
    // exactly in spite of the float's rounding.
    const float since = plat::Time::RealtimeSinceStartup();
    EXPECT_EQ(clock->Now(), DateTime().AddMilliseconds(static_cast<double>(since) * 1000.0));
}

TEST_F(ServerClockTest, AdvancesTheServerTimeByRealTimeInTheDevicesZone) {
    server.On<ServerTimeGetReq>().Reply(0, At(DateTime(2025, 3, 1, 12, 0, 0, DateTimeKind::Utc)));
    Await(clock->Init());
    EXPECT_EQ(clock->Now(), DateTime(2025, 3, 1, 21, 0, 0, DateTimeKind::Local)) << "the fixture's zone is +09:00";

    // A battle at double speed leaves the server clock on real time.
    plat::Time::SetTimeScale(2);
    // At scale 2 a clock on game time would show 21:00:20; real time gives 21:00:10.
    AdvanceMs(10'000);
    EXPECT_EQ(clock->Now(), DateTime(2025, 3, 1, 21, 0, 10, DateTimeKind::Local));
    EXPECT_EQ(ServerClock::Now(), clock->Now()) << "the master tables read the same clock";
}

TEST_F(ServerClockTest, AFailedReadFailsInitAndLeavesTheClock) {
    struct Case {
        std::string what;
        std::function<void(GameTestServer::Script&)> answer;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"a failing result",
         [](auto& s) { s.Reply(99, At(DateTime(2030, 1, 1, 0, 0, 0, DateTimeKind::Utc))); },
         {"ServerTimeGet"}},
        {"another call's record", [](auto& s) { s.Reply(0, AliveRes{}); }, {}},
        {"a transport failure",
         [](auto& s) { s.Status(plat::rpc::StatusCode::Unavailable, "down"); },
         {"ServerTimeGet: /IGameService/Request failed: Unavailable"}},
    };
    // A good answer comes first, so that there are stored values for the failures to damage. The
    // first failing case carries a valid 2030 date, which would show if it were taken over.
    server.On<ServerTimeGetReq>().Reply(0, At(DateTime(2025, 3, 1, 12, 0, 0, DateTimeKind::Utc)));
    Await(clock->Init());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log().Clear();
        const auto serverTime = clock->serverTime;
        const float startTime = clock->startTime;
        c.answer(server.On<ServerTimeGetReq>());
        // Moves real time on, so that an Init that stored its start time before checking the
        // answer would be caught.
        AdvanceMs(1000);
        EXPECT_ANY_THROW(Await(clock->Init()));
        EXPECT_EQ(clock->serverTime, serverTime);
        EXPECT_EQ(clock->startTime, startTime);
        EXPECT_EQ(Log().Lines(plat::log::Level::Error), c.errors);
    }
}

}  // namespace
