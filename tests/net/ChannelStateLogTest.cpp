/*
 * Checks the log lines GameService writes when it is told of a channel state change. The test
 * signs a player in, makes one real call, then fixes the device's time zone and clock and reports
 * three changes by hand. StateLines picks the resulting lines out of the info log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/FrameRecords.h"
#include "net/GameService.h"
#include "net/Service.h"
#include "platform/device/DateTime.h"
#include "platform/device/Device.h"
#include "platform/device/TimeZone.h"
#include "platform/log/Log.h"
#include "platform/rpc/ConnectivityState.h"
#include "tests/support/game/GameServerFixture.h"

using plat::log::Level;
using plat::rpc::ConnectivityState;

namespace {

class ChannelStateLog : public GameServerFixture {
  protected:
    // The time zone and clock source belong to the device as a whole, so they are reset before the
    // next test can read them.
    void TearDown() override {
        plat::Device::Reset();
        GameServerFixture::TearDown();
    }
    // The state lines: numbered, "(n) ...".
    std::vector<std::string> StateLines() {
        // Other info lines may stand in the same log; the opening bracket tells the numbered ones
        // apart.
        std::vector<std::string> lines;
        for (const auto& line : Log().Lines(Level::Info))
            if (line.starts_with("(")) lines.push_back(line);
        return lines;
    }
};

// The line counts up from one and carries the device's local clock time and both state names; the channel
// itself never reports through it, and no line holds the player's serial number, account or token.
TEST_F(ChannelStateLog, NumbersEachLineWithTheLocalTimeAndTheTwoStatesAndHoldsNoAccount) {
    SignInPlayer(987654321, "secret-token-42");
    UserManager::UserID = "account-5150";
    server.On<ServerTimeGetReq>().Reply(0, ServerTimeGetRes{});
    Await(Service::ServerTimeGet());
    EXPECT_TRUE(StateLines().empty()) << "the channel's own changes do not come here";

    // The offset is in minutes, nine hours here, so 11:22:33 UTC below must appear as 20:22:33.
    plat::Device::SetTimeZone(plat::TimeZone::Fixed(9 * 60));
    const auto utc = plat::DateTime(2026, 12, 28, 11, 22, 33, plat::DateTimeKind::Utc).Ticks();
    // The clock stands still, which is why the three lines carry the same time.
    plat::Device::SetWallClockSource([utc] { return utc; });
    service->OnChannelStateChanged(ConnectivityState::Ready, ConnectivityState::Idle);
    service->OnChannelStateChanged(ConnectivityState::Idle, ConnectivityState::TransientFailure);
    service->OnChannelStateChanged(ConnectivityState::TransientFailure, ConnectivityState::Shutdown);
    EXPECT_EQ(StateLines(),
              (std::vector<std::string>{"(1) 20:22:33 Ready --> Idle", "(2) 20:22:33 Idle --> TransientFailure",
                                        "(3) 20:22:33 TransientFailure --> Shutdown"}));
    // The counter holds the number of the last line written.
    EXPECT_EQ(service->m_Counter, 3);
    Log().ExpectNoSecrets({"987654321", "account-5150", "secret-token-42"});
}

}  // namespace
