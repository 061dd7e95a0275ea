/*
 * Runs the three ways of starting a quest again from a result or game-over screen through one
 * shared table of call failures. Each entry sets up its screen, names the server script to break,
 * gives the good answer, presses the button and tells apart two outcomes: the battle opened, or
 * the screen still usable. The checks read static sortie data in UserManager and the director's
 * start counter, so Fresh() must reset these before a screen is built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/player/UserManager.h"
#include "net/QuestRecords.h"
#include "platform/core/GameObject.h"
#include "results/BattleGameOverPopup.h"
#include "results/ResultPopup1.h"
#include "tests/results/ResultLeavingFixture.h"
#include "tests/support/game/CallFailureTable.h"

namespace {

class ResultCallFailures : public ResultLeaving {
  protected:
    // A fresh battle canvas with no sortie kept, for the quest of this stage.
    void Fresh(int stage) {
        // Reset to zero so that Again() can ask for exactly one start; a battle opened twice would
        // count 2 and fail.
        NextDirector::initialized = 0;
        UserManager::SallyStageID = stage;
        UserManager::SallyStageSN = 0;
        UserManager::MissionUnitData.clear();
        canvas = plat::GameObject::Create("BreltBattleCanvas");
    }
    void GameOver(int stage) {
        Fresh(stage);
        gameOver = plat::Instantiate(BattleGameOverPopup::Prefab(), canvas->GetTransform())
                       ->GetComponent<BattleGameOverPopup>();
        gameOver->Init();
    }
    void Press(const plat::Ref<plat::Button>& button) {
        // A failed assertion leaves only this helper, so the calls are settled only after a click
        // that was accepted.
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click());
        SettleCalls(*this);
    }
    // Success needs both the opened battle and the serial number from the answer, which proves
    // that the answer was stored.
    static bool Again(std::int64_t stageSN) {
        return NextDirector::initialized == 1 && UserManager::SallyStageSN == stageSN;
    }
    // After a failed start neither a serial number nor mission units may be left behind, or a
    // sortie that never began would seem to be running.
    static bool NoSortie() { return UserManager::SallyStageSN == 0 && UserManager::MissionUnitData.empty(); }

    plat::Ref<ResultPopup1> result;
    plat::Ref<BattleGameOverPopup> gameOver;
};

// The connecting overlay a failed start leaves up takes no touches; the next call's answer hides it.
TEST_F(ResultCallFailures, EveryFailedStartAgainKeepsTheScreenUsableAndTheNextTryOpensTheBattle) {
    // The event answer borrows units and enemies from the main one but carries serial number 45 in
    // place of 44, so each check accepts only its own kind of start.
    DailyQuestStartRes daily;
    daily.Units = Started().Units;
    daily.Enemies = Started().Enemies;
    daily.StageSN = 45;
    // The lambdas capture by reference and look up result and gameOver when they are called, since
    // the set-up step of an entry assigns them later. The stage passed to GameOver() decides the
    // request: 3 leads to a main quest start, 100001 to an event quest start.
    const std::vector<CallSite> sites = {
        {"the result's rematch (MainQuestStart)",
         [&] {
             Fresh(3);
             result = Screen();
         },
         [&]() -> GameTestServer::Script& { return server.On<MainQuestStartReq>(); },
         [&] { server.On<MainQuestStartReq>().Reply(0, Started()); }, [&] { Press(result->Rematch); },
         [&] { return Again(44); },
         [&] { return result && result->Rematch->Interactable() && result->Ok->Interactable() && NoSortie(); }},
        {"the game over's retry of a main quest (MainQuestStart)", [&] { GameOver(3); },
         [&]() -> GameTestServer::Script& { return server.On<MainQuestStartReq>(); },
         [&] { server.On<MainQuestStartReq>().Reply(0, Started()); }, [&] { Press(gameOver->RetryButton); },
         [&] { return Again(44); }, [&] { return gameOver && gameOver->RetryButton->Interactable() && NoSortie(); }},
        {"the game over's retry of an event quest (DailyQuestStart)", [&] { GameOver(100001); },
         [&]() -> GameTestServer::Script& { return server.On<DailyQuestStartReq>(); },
         [&] { server.On<DailyQuestStartReq>().Reply(0, daily); }, [&] { Press(gameOver->RetryButton); },
         [&] { return Again(45); }, [&] { return gameOver && gameOver->RetryButton->Interactable() && NoSortie(); }},
    };
    RunCallFailureTable(
        sites, Log(), [&] { EXPECT_FALSE(loading->GetGameObject()->ActiveSelf()) << "the loading overlay stays up"; });
}

}  // namespace
