/*
 * Plays battles from start to result on simulated time. Start sets up a stage and waits for play,
 * Beatable makes the enemies fall, and RunUntil then advances the battle until a state, popup or
 * request appears. The tests finish by reading the end request the test server recorded, the popup
 * that opened, or both. Stage 23 is the boss battle and stage 3 the trainer battle.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "net/Sortie.h"
#include "results/ResultPopup1.h"
#include "results/ResultsContent.h"
#include "tests/battle/RealSkillFixture.h"

using namespace plat;

namespace {

// Whole battles on the virtual clock: the real director, party, unit skills and end routines against the
// contract fakes of the enemy side and the game test server.
class FullBattle : public RealSkillFixture {
  protected:
    void Start(int stage) {
        Sortie(stage, {9001, 9002});
        LoadBattle();
        Await(battle->Initialize());
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }))
            << stage;
        for (const auto& unit : units->Units) EXPECT_TRUE(HasRealSkill(*unit)) << stage;
    }
    // Searches by ability and not by category, and passes over empty entries in the buff list.
    static bool Holds(const UnitController& unit, int abilityID) {
        for (int i = 0; i < unit.Buffs.Count(); ++i)
            if (unit.Buffs[i] && unit.Buffs[i]->AbilityID == abilityID) return true;
        return false;
    }
    // Every enemy of the side in play falls to its fourth hit.
    void Beatable(int stage) {
        // The loops end at the first index without an enemy, so this has to run after Start has
        // brought the enemies in.
        if (stage == 23) {
            for (int i = 0; bosses->Boss(i); ++i) bosses->Boss(i)->nextHit = 30;
        } else {
            for (int i = 0; trainers->Trainer(i); ++i) trainers->Trainer(i)->nextHit = 30;
        }
    }
    // Picks the first living unit that is not active, or an empty Ref when no such unit is left.
    Ref<UnitController> Bench() const {
        for (const auto& unit : units->Units)
            if (unit != units->ActiveUnit && !unit->IsDead) return unit;
        return {};
    }
};

TEST_F(FullBattle, FightsATrainerAndABossBattleFromItsSetUpToTheResult) {
    // The server keeps its requests across both battles, so the expected number grows by one for
    // each stage.
    size_t ends = 0;
    for (int stage : {3, 23}) {
        Start(stage);
        Beatable(stage);
        auto bench = Bench();
        // The bench unit has to finish its change wait before the tap that should bring it in.
        ASSERT_TRUE(RunUntil([&] { return !bench->IsChangeWait; })) << stage;
        EXPECT_TRUE(Tap(bench->GetGameObject())) << stage;
        ASSERT_TRUE(RunUntil([&] { return units->ActiveUnit == bench; })) << stage << ": the tapped unit comes in";
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::StageClear; })) << stage;
        EXPECT_EQ(battle->CurrentEnemyCount.Value(), 0) << stage;
        // Read as soon as the stage is cleared, because the Time in the end request is checked
        // against the countdown left at that moment.
        const float left = battle->BossCountDownTimer;
        ASSERT_TRUE(RunUntilOpened<FakeResultPopup>()) << stage;
        EXPECT_EQ(Opened<FakeResultPopup>()->inits, std::vector<std::string>{"main answer " + std::to_string(stage)});

        const auto reqs = server.RequestsOf<MainQuestEndReq>();
        ASSERT_EQ(reqs.size(), ++ends) << stage;
        const auto& req = *reqs.back();
        EXPECT_EQ(req.BattleResult, BattleResult::Clear) << stage;
        EXPECT_EQ(req.StageID, stage);
        EXPECT_EQ(req.StageSN, kStageSN);
        EXPECT_EQ(req.Time, Sortie::ClearTime(left)) << stage;
        EXPECT_GT(req.Time, 0) << stage;
        EXPECT_GT(req.HpRate, 0.0f) << stage;
        ASSERT_TRUE(req.Mission);
        // The single tap above is the one change counted, and the second battle starts again from
        // 0.
        EXPECT_EQ(req.Mission->UnitChangeCount, 1) << stage;
        if (stage == 3) {
            EXPECT_GE(trainers->Trainer(0)->hitsTaken.size(), 4u);
            // The log line calls Lumo back, which happens when the trainer switches monsters.
            EXPECT_NE(BattleLog().find("戻れ！ Lumo！"), std::string::npos) << "the next monster came in";
        }
    }
}

TEST_F(FullBattle, ATrainerBattleEndsOnTheRealResultScreenWithTheRewardsStoredAndOkArmed) {
    // Registers the real result screen that this test waits for, where the other tests look for
    // FakeResultPopup.
    ResultsContent::Register();
    MainQuestEndRes res;
    res.MoneyCount = 220;
    res.StageExp = 110;
    res.CurrentQuestData = std::make_shared<MainQuestData>(MainQuestData{3, true, true, 0});
    // The reply has to be in place before the battle ends and sends its request.
    server.On<MainQuestEndReq>().Reply(0, res);
    Start(3);
    if (!UserManager::Player) UserManager::Player = std::make_shared<PlayerData>();
    // Taken before the battle, so the check below sees exactly the 220 coins of the reply added to
    // whatever the player already had.
    const int coins = UserManager::Player->Coin;
    Beatable(3);
    auto bench = Bench();
    ASSERT_TRUE(bench);
    ASSERT_TRUE(RunUntil([&] { return !bench->IsChangeWait; }));
    EXPECT_TRUE(Tap(bench->GetGameObject()));
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::StageClear; }, 1'000'000));
    ASSERT_TRUE(RunUntil(
        [&] {
            // The screen can exist before its button is ready, so the condition tests each step
            // and keeps waiting until Ok can be pressed.
            auto screen = FindObjectOfType<ResultPopup1>();
            return screen && screen->Ok && screen->Ok->IsInteractable();
        },
        1'000'000));
    auto screen = FindObjectOfType<ResultPopup1>();
    EXPECT_TRUE(screen->Rematch->IsInteractable());
    EXPECT_EQ(screen->CoinText->GetText(), "220");
    EXPECT_EQ(UserManager::Player->Coin, coins + 220);
    EXPECT_EQ(server.RequestsOf<MainQuestEndReq>().size(), 1u);
}

TEST_F(FullBattle, ASkillUseMidBattleAppliesItsEffectAndTheBattleGoesOnToItsClear) {
    // Queued before Start, because the draw that picks the opening unit happens while the battle
    // is being set up.
    Rand().PushInt(0);  // the first unit opens: its sample skill buffs itself with ability 501
    Start(3);
    Beatable(3);
    auto user = units->ActiveUnit;
    ASSERT_EQ(user->UnitData->UnitID, 101);
    EXPECT_EQ(UseSkill(), 5) << "a full combo on the sample chart: three taps and a hold";
    // Checked before more battle time passes; the state must also be back at Play, or the battle
    // could not go on to its clear.
    EXPECT_TRUE(Holds(*user, 501));
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::StageClear; }, 1'000'000));
    ASSERT_TRUE(RunUntilRequested<MainQuestEndReq>());
    const auto reqs = server.RequestsOf<MainQuestEndReq>();
    const auto& req = *reqs.back();
    EXPECT_EQ(req.BattleResult, BattleResult::Clear);
    EXPECT_EQ(req.StageID, 3);
    EXPECT_TRUE(RunUntilOpened<FakeResultPopup>());
}

// Beatable is left out on purpose here, so the countdown is what ends the battle.
TEST_F(FullBattle, RunsThreeMinutesOutIntoAGameOverWhenNothingFalls) {
    Start(3);
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::GameOver; }, 1'000'000));
    EXPECT_EQ(battle->TimerText->GetText(), "0");
    EXPECT_TRUE(battle->Is120Alert && battle->Is60Alert && battle->Is1Alert);
    ASSERT_TRUE(RunUntilRequested<MainQuestEndReq>());
    const auto reqs = server.RequestsOf<MainQuestEndReq>();
    const auto& req = *reqs.back();
    EXPECT_EQ(req.BattleResult, BattleResult::GameOver);
    // A lost battle reports -1 for both time and Hp rate, where a cleared one reports values above
    // 0.
    EXPECT_EQ(req.Time, -1);
    EXPECT_EQ(req.HpRate, -1.0f);
    EXPECT_EQ(Opened<FakeGameOverPopup>()->inits, std::vector<std::string>{"Init"});
}

}  // namespace
