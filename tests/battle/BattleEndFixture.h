#pragma once

#include <cstdint>
#include <string>

#include "battle/EnemySide.h"
#include "battle/MissionManager.h"
#include "data/master/ClientVersionData.h"
#include "foundation/ScenarioContent.h"
#include "foundation/ScenarioManager.h"
#include "net/Connecting.h"
#include "net/GameService.h"
#include "net/HomeRecords.h"
#include "net/QuestRecords.h"
#include "net/ServerSettings.h"
#include "net/Service.h"
#include "platform/novel/NovelEngine.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/game/GameTestServer.h"

// A battle scene connected to the game test server, with the scenario player for the end scenarios.
// Stage 3 (main, trainers), 23 (main, boss), 100001 (daily) and 4 and 101 (their own music channels); stage 3
// ends with the scenario "Stage1End".
class BattleEndFixture : public BattleFixture {
  protected:
    static constexpr std::int64_t kUserSN = 77'000'123;
    static constexpr std::int64_t kStageSN = 5'000'000'321;
    static constexpr int kDailyStage = 100001;

    void SetUp() override {
        BattleFixture::SetUp();
        auto trainerStage = Stage(3, 11);
        trainerStage["EndScenario"] = "Stage1End";
        LoadRows<ClientMainQuestData>(
            {trainerStage, Stage(23, 2), Stage(kDailyStage, 11), Stage(4, 11), Stage(101, 11), Stage(1, 3)});
        ClientVersionData::LoadText(R"([{"OS": 11, "PatchVersion": 1, "StoreUrl": ""}])");
        UserManager::UserSN = kUserSN;
        UserManager::Token = "battle-end-token";
        UserManager::SallyStageSN = kStageSN;
        ServerSettings::Set({.Host = "127.0.0.1", .Port = server.Port()});
        plat::Instantiate(GameService::Prefab());
        plat::Instantiate(Connecting::Prefab());
        ScenarioContent::Register();
        plat::NovelEngine::RegisterScenario("Stage1End", {});
        scenario = plat::Instantiate(ScenarioManager::Prefab())->GetComponent<ScenarioManager>();
        SeenScenario();
        server.On<MainQuestEndReq>().Reply(0, MainQuestEndRes{});
        server.On<DailyQuestEndReq>().Reply(0, DailyQuestEndRes{});
        server.On<PlayerPropertyUpReq>().Reply(0, PlayerPropertyUpRes{});
        Frame();
    }
    void TearDown() override {
        BattleFixture::TearDown();
        Service::lastReq.reset();
        ClientVersionData::Unload();
        ServerSettings::Set({});
    }

    // The end scenario has been seen, so a clear goes straight to its result.
    static void SeenScenario() { UserManager::PropertyUp("Stage1End", 200); }

    // A running battle on this stage with its statistics showing two switches.
    void Running(int stageID) {
        Sortie(stageID, {9001, 9002});
        Playing();
        UserManager::MissionDropData = {71, 72};
        MissionManager::Instance()->UnitChangeCount();
        MissionManager::Instance()->UnitChangeCount();
    }

    template <class Popup>
    plat::Ref<Popup> Opened() {
        return plat::FindObjectOfType<Popup>();
    }
    // Runs until the result or game-over popup has been set up.
    template <class Popup>
    bool RunUntilOpened() {
        return RunUntil([&] {
            auto popup = Opened<Popup>();
            return popup && !popup->inits.empty();
        });
    }
    template <class Req>
    bool RunUntilRequested(size_t n = 1) {
        return RunUntil([&] { return server.RequestsOf<Req>().size() >= n; });
    }

    GameTestServer server;
    plat::Ref<ScenarioManager> scenario;
};
