/*
 * Sets up what a result screen needs to be left: a signed-in player, the Home and Battle scenes,
 * the popups that can interrupt, and a canvas. Tests choose the sign-in age and the UserManager
 * flags, take a screen from Screen, click a button, and watch for HomeRoot, a popup or the
 * director's count.
 */
#pragma once

#include <memory>
#include <string>

#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/SimplePopup.h"
#include "net/QuestRecords.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/device/DateTime.h"
#include "results/BattleGameOverPopup.h"
#include "results/ResultPopup1.h"
#include "shell/InstanceNeighbours.h"
#include "shell/UIManager.h"
#include "tests/support/game/GameServerFixture.h"

// The director of the next "Battle" scene.
class NextDirector final : public plat::Component, public IBattleDirector {
  public:
    plat::Task<> Initialize() override {
        ++initialized;
        co_return;
    }
    // The scene creates the director, so tests have no reference to it and read this static count
    // instead. It outlives a test, hence the reset in SetUp.
    static inline int initialized = 0;
};

// Leaving a result through its buttons, against the game test server: the way home, the same quest again,
// and the game-over popup's retry.
class ResultLeaving : public GameServerFixture {
  protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        SignInPlayer(7, "tok-leave");
        SetWallClock(plat::DateTime(2025, 3, 1, 3, 0, 0, plat::DateTimeKind::Utc));
        UIManager::RegisterVersionPopUps();
        Content().RegisterResource(std::string(UIManager::kNewDataPopUp), SimplePopup::Prefab("NewDataPopUp", "", {}));
        NextDirector::initialized = 0;
        plat::SceneManager::Register("Home", [](plat::Scene) { plat::GameObject::Create("HomeRoot"); });
        plat::SceneManager::Register(
            "Battle", [](plat::Scene) { plat::GameObject::Create("BattleManager")->AddComponent<NextDirector>(); });
        canvas = plat::GameObject::Create("BreltBattleCanvas");
        SignedInHoursAgo(1);
        UserManager::SallyStageID = 3;
    }
    // Moves the start time back instead of waiting: 3 hours gives -10800 seconds. The tests use 3
    // hours to make the reminder due and 1 hour to keep it away.
    void SignedInHoursAgo(double hours) {
        clock->serverTime = plat::DateTime(2025, 3, 1, 10, 0, 0, plat::DateTimeKind::Local);
        clock->startTime = static_cast<float>(-hours * 3600);
    }
    // Arms the buttons without running Init, so they can be clicked at once.
    plat::Ref<ResultPopup1> Screen() {
        auto screen = plat::Instantiate(ResultPopup1::Prefab(), canvas->GetTransform())->GetComponent<ResultPopup1>();
        screen->Res = std::make_shared<MainQuestEndRes>();
        screen->ArmButtons();
        return screen;
    }
    // Looks the popup up by name under the canvas; instantiated objects carry the "(Clone)"
    // suffix.
    bool Shown(const char* name) const { return static_cast<bool>(canvas->GetTransform()->Find(name)); }
    static MainQuestStartRes Started() {
        MainQuestStartRes res;
        res.Units.push_back(std::make_shared<UnitData>(UnitData{11, 101, 3, 0, 0, 0, 0}));
        res.Enemies = RecordList<BattleEnemyData>{std::make_shared<BattleEnemyData>()};
        res.StageSN = 44;
        return res;
    }

    plat::Ref<plat::GameObject> canvas;
};
