/*
 * Brings up the engine, points the client's settings at the test server and builds the start-up
 * objects for tests of game calls. SetUp does this through StartConnection, and tests then use the
 * references it stores. The client keeps some state in statics, which TearDown has to reset.
 */
#include "tests/support/game/GameServerFixture.h"

#include <string>

#include "data/master/ClientVersionData.h"
#include "data/player/UserManager.h"
#include "net/ServerSettings.h"
#include "net/Service.h"
#include "platform/core/Template.h"
#include "startup/StartUpScene.h"

void GameServerFixture::SetUp() {
    EngineFixture::SetUp();
    StartConnection();
}

void GameServerFixture::TearDown() {
    EngineFixture::TearDown();
    // These statics outlive the fixture, so the next test in the process would otherwise start
    // with this test's request, versions, player and server address.
    Service::lastReq.reset();
    ClientVersionData::Unload();
    UserManager::Reset();
    ServerSettings::Set({});
}

void GameServerFixture::StartConnection() {
    // Set before the objects exist and run their first frame.
    ServerSettings::Set({.Host = "127.0.0.1", .Port = server.Port()});
    StartUpScene::RegisterContent();
    const auto objects = StartUpScene::Build();
    service = objects.Service;
    clock = objects.Clock;
    connecting = objects.Overlay;
    loading = objects.LoadingOverlay;
    Frame();
}

void GameServerFixture::FreshLoading() {
    plat::Destroy(loading->GetGameObject());
    Frame();
    loading = plat::Instantiate(Loading::Prefab())->GetComponent<Loading>();
    Frame();
}

void GameServerFixture::LoadVersionTable(int patchVersion) {
    // A patch version of 3 gives one row with "PatchVersion": 3.
    ClientVersionData::LoadText(R"([{"OS": 11, "PatchVersion": )" + std::to_string(patchVersion) +
                                R"(, "StoreUrl": ""}])");
}

void GameServerFixture::SignInPlayer(std::int64_t userSN, const std::string& token, int patchVersion) {
    LoadVersionTable(patchVersion);
    UserManager::UserSN = userSN;
    UserManager::Token = token;
}

std::vector<std::pair<plat::log::Level, std::string>> GameServerFixture::Lines() {
    std::vector<std::pair<plat::log::Level, std::string>> lines;
    for (const auto& line : Log().All()) lines.emplace_back(line.level, line.message);
    return lines;
}

void GameServerFixture::HideOverlay() {
    connecting->Off();
    AdvanceGameMs(1100);
}
