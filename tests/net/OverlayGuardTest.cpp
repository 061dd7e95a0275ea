/*
 * A small coroutine raises the loading overlay, awaits a server call that raises the connecting
 * overlay, and leaves by one of four exits. The test runs it for each exit and checks that both
 * overlays are up while the call is pending and which of them remain afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Loading.h"
#include "foundation/ScopeGuard.h"
#include "net/FrameRecords.h"
#include "net/Service.h"
#include "platform/async/Task.h"
#include "platform/base/Error.h"
#include "platform/device/DateTime.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

// Transport has no branch in the operation below: the awaited call throws by itself when the
// server is scripted to be unavailable.
enum class Exit { Transport, EarlyReturn, Throw, HandOn };

// A screen's operation as the features write it: the loading overlay over one server call (whose frame
// raises the connecting overlay), lowered on every way out unless the path hands it on.
plat::Task<> ScreenOperation(Exit exit) {
    auto loading = Loading::Instance();
    loading->On(false);
    // The guard is a local of the coroutine, so it runs on a return as well as on an exception
    // from the await. HandOn disarms it and leaves the overlay up for whoever takes over.
    ScopeGuard lowered([loading] {
        if (loading) loading->Off();
    });
    auto call = Service::ServerTimeGet();
    const auto res = co_await call;
    if (exit == Exit::EarlyReturn && res) co_return;
    if (exit == Exit::Throw) throw plat::Error("the answer does not fit the screen");
    if (exit == Exit::HandOn) lowered.HandOn();
}

class OverlayGuard : public GameServerFixture {
  protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        SignInPlayer(31337, "tok-guard");
    }
};

TEST_F(OverlayGuard, BothOverlaysComeDownWhenTheCallFailsInTransportTheScreenReturnsEarlyOrThrows) {
    struct Case {
        std::string what;
        Exit exit;
        bool transportFails;
        bool faults;
        bool loadingStays;
    };
    const std::vector<Case> cases = {
        {"a transport failure", Exit::Transport, true, true, false},
        {"an early return", Exit::EarlyReturn, false, false, false},
        {"a throw", Exit::Throw, false, true, false},
        {"a path that hands the overlay on", Exit::HandOn, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.transportFails) {
            server.On<ServerTimeGetReq>().Status(plat::rpc::StatusCode::Unavailable, "down");
        } else {
            ServerTimeGetRes res;
            res.Date = plat::DateTime(2025, 3, 1, 12, 0, 0, plat::DateTimeKind::Utc);
            server.On<ServerTimeGetReq>().Reply(0, res);
        }
        // The operation runs up to its await before control returns here, which is why both
        // overlays can be checked at once.
        auto operation = ScreenOperation(c.exit);
        EXPECT_TRUE(loading->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(connecting->IsShown());
        ASSERT_TRUE(RunUntil([&] { return operation.IsCompleted(); }, 50));
        EXPECT_EQ(operation.IsFaulted(), c.faults);

        EXPECT_EQ(loading->GetGameObject()->ActiveSelf(), c.loadingStays);
        AdvanceGameMs(1000);
        EXPECT_FALSE(connecting->IsShown()) << "gone once its minimum time is over";
        // The overlay is shared by the cases, and the hand-on case leaves it up, so it is lowered
        // before another case starts.
        loading->Off();
    }
}

}  // namespace
