#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Loading.h"
#include "net/Connecting.h"
#include "net/GameService.h"
#include "net/GameTime.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/game/GameTestServer.h"

// The engine with the game test server, the client's content and the start-up objects as the client
// makes them (GameService with GameTime, Connecting, Loading with the tap effects it switches, the
// canvas), connected to the server and started.
class GameServerFixture : public plat::testing::EngineFixture {
  protected:
    GameTestServer server;
    plat::Ref<GameService> service;
    plat::Ref<GameTime> clock;
    plat::Ref<Connecting> connecting;
    plat::Ref<Loading> loading;

    void SetUp() override;
    void TearDown() override;

    // Registers the content and makes the objects, pointed at the server, and runs the frame in which
    // they start.
    void StartConnection();
    // Replaces Loading with a fresh one, as a new process would have (its sign-in-again state lasts).
    void FreshLoading();
    // The version table that the envelopes of game calls read, with this patch version for OS 11.
    static void LoadVersionTable(int patchVersion = 1);
    // A registered player as the envelopes of game calls need it: serial number, token and version table.
    // Tear-down puts the whole player state back to its start values.
    static void SignInPlayer(std::int64_t userSN, const std::string& token, int patchVersion = 1);

    // Every captured log line with its level, in order.
    std::vector<std::pair<plat::log::Level, std::string>> Lines();
    // Lets a shown overlay go, as the next call's Off would.
    void HideOverlay();
};
