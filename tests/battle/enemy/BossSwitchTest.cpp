/*
 * Drives boss switches and first entries, checking the battle state, the announced lines, the
 * marks on the boss icons and the movement of the model. A switch goes through the manager's
 * ActiveChange, an entry through the boss's Appear, and both are tasks that spread over frames.
 * Where a test looks at a moment in between, it keeps the task and advances game time by hand;
 * otherwise it awaits it. Requests a boss makes for itself are read from the battle's action
 * queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/TrainerBall.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

class BossSwitchTest : public BossFixture {
  protected:
    // Puts the first id on stage and the battle in Play, one of the states from which a switch may
    // start.
    void Fight(const std::vector<int>& ids) {
        Build(ids);
        MakeActive(0);
        SetState(BattleState::Play);
    }

    // Copies the display's lines into a vector so they can be compared with a whole expected list.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < disp->strings.Count(); ++i) out.push_back(disp->strings[i]);
        return out;
    }
};

TEST_F(BossSwitchTest, ASwitchRunsOnlyInPlayOrAfterAFallAndNeverToTheActiveBoss) {
    struct Case {
        BattleState state;
        bool switched;
    };
    // Only Play and BossDead let a switch through; the other four states have to come out
    // unchanged.
    const Case cases[] = {{BattleState::Play, true},        {BattleState::BossDead, true},
                          {BattleState::UnitAttack, false}, {BattleState::SkillActivation, false},
                          {BattleState::UnitChange, false}, {BattleState::Pause, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Fight({1000, 1002});
        battle->_State.SetValue(c.state);
        // Boss 0 is already active, so this call must do nothing in any state, not even announce a
        // line.
        Await(manager->ActiveChange(manager->Bosses[0]));
        EXPECT_TRUE(Lines().empty());
        Await(manager->ActiveChange(manager->Bosses[1]));
        EXPECT_EQ(manager->ActiveBoss.Get(), c.switched ? &Boss(1) : &Boss(0));
        // A finished switch ends in Play, also when it began in BossDead.
        EXPECT_EQ(battle->CurrentState(), c.switched ? BattleState::Play : c.state);
        // Renews the fixture by hand between cases. The last SetUp is matched by the TearDown that
        // gtest runs after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(BossSwitchTest, ASwitchBringsTheIncomingBossInAndMarksItAsTheSelectedOne) {
    Fight({1000, 1002});
    // These values are the opposite of what a switch leaves behind, so each check on them below
    // shows a real change.
    bossAI->IsAction = true;
    Boss(0).DeadIconImage->SetEnabled(true);
    Boss(0).IsChangeReserve = true;
    Boss(0).isFirst = false;
    // Not awaited yet: UnitChange is a passing state that can be seen only while the switch is
    // under way.
    auto change = manager->ActiveChange(manager->Bosses[1]);
    Frame();
    EXPECT_EQ(battle->CurrentState(), BattleState::UnitChange);
    Await(change);

    // The outgoing boss is called back before the incoming one is sent out.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"戻れ！ Boss1000！", "いけっ！ Boss1002！"}));
    EXPECT_TRUE(log->Contains("No2"));
    EXPECT_FALSE(bossAI->IsAction);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(manager->ActiveBoss.Get(), &Boss(1));
    EXPECT_EQ(manager->battleBossUI->NameText->GetText(), "Boss1002");
    EXPECT_FALSE(Boss(0).DeadIconImage->Enabled());
    EXPECT_TRUE(Boss(0).isFirst);
    EXPECT_FALSE(Boss(0).IsChangeReserve);
    // The dead icon image doubles as the selection mark: it is switched on with the select sprite
    // for the incoming boss and off for the outgoing one.
    EXPECT_TRUE(Boss(1).DeadIconImage->Enabled());
    EXPECT_EQ(SpriteOf(Boss(1).DeadIconImage), "Battle_EHensei_Select");
    EXPECT_TRUE(Boss(1).IsChangeFirst);
    EXPECT_TRUE(Boss(1).IsBarrier.Value());
    EXPECT_TRUE(Boss(1).IsAppear);
    EXPECT_FALSE(Boss(1).HideIconImage->Enabled());
    EXPECT_FLOAT_EQ(Boss(1)._ActiveBossTransform->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Boss(0)._ActiveBossTransform->LocalScale().x, 0.0f);
}

TEST_F(BossSwitchTest, AFallenOutgoingBossKeepsItsFallenMark) {
    Fight({1000, 1002});
    Boss(0).IsDead = true;
    Boss(0).DeadIconImage->SetEnabled(true);
    battle->_State.SetValue(BattleState::BossDead);
    Await(manager->ActiveChange(manager->Bosses[1]));
    // For a living boss the switch turns this image off; here it means fallen and has to survive.
    EXPECT_TRUE(Boss(0).DeadIconImage->Enabled());
}

// The enemy side's one ball is thrown for a boss as for a monster: the model drops in once it has flown.
TEST_F(BossSwitchTest, TheFirstEntryWaitsForTheBallsThrowAndSendsItBack) {
    Build({1000});
    auto ball = plat::GameObject::Create("TrainerBall")->AddComponent<TrainerBall>();
    ball->basePos = {3.0f, -2.0f, 0.0f};
    // The ball ends its flight at x -2.8, and the one point in back returns it to the base
    // position at x 3.
    ball->path = {{1.0f, 3.0f, 0.0f}, {-2.8f, 5.0f, 0.0f}};
    ball->back = {{3.0f, -2.0f, 0.0f}};
    battle->trainerBall = ball;
    Frame();
    auto appear = Boss(0).Appear();
    auto model = Boss(0)._ActiveBossTransform;
    // With a ball the drop starts late: at 700 ms the model still hangs at 4.8, at 1000 ms the
    // ball is at the end of its path and the model is falling, and by 1600 ms the entry is done.
    // The ball is back at 2500 ms, after the entry task has completed.
    AdvanceGameMs(700);
    EXPECT_NEAR(model->LocalPosition().y, 4.8f, 0.01f) << "still waiting for the throw";
    AdvanceGameMs(300);
    EXPECT_NEAR(ball->GetTransform()->Position().x, -2.8f, 0.01f);
    EXPECT_LT(model->LocalPosition().y, 4.8f);
    AdvanceGameMs(600);
    ASSERT_TRUE(appear.IsCompleted());
    EXPECT_TRUE(Boss(0).IsAppear);
    AdvanceGameMs(900);
    EXPECT_NEAR(ball->GetTransform()->Position().x, 3.0f, 0.01f) << "the ball came back";
}

TEST_F(BossSwitchTest, TheFirstEntryDropsTheModelInAfterAHundredMilliseconds) {
    Build({1000});
    auto appear = Boss(0).Appear();
    Frame();
    EXPECT_EQ(Lines(), std::vector<std::string>{"Boss1000 が現れた！"});
    auto model = Boss(0)._ActiveBossTransform;
    // Without a ball the model waits only 100 ms at its starting pose, up at 4.8 with scale 0. At
    // 350 ms it is between there and the ground, and at 650 ms it has landed at full size.
    AdvanceGameMs(100);
    EXPECT_NEAR(model->LocalPosition().x, -1.8f, 0.1f);
    EXPECT_NEAR(model->LocalPosition().y, 4.8f, 0.2f);
    EXPECT_NEAR(model->LocalScale().x, 0.0f, 0.1f);
    AdvanceGameMs(250);
    // On its way down.
    EXPECT_GT(model->LocalPosition().y, 0.0f);
    EXPECT_LT(model->LocalPosition().y, 4.8f);
    // The flag must stay down while the model is falling; it is expected only once the entry has
    // ended.
    EXPECT_FALSE(Boss(0).IsAppear);
    AdvanceGameMs(300);
    ASSERT_TRUE(appear.IsCompleted());
    EXPECT_FLOAT_EQ(model->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(model->LocalScale().x, 1.0f);
    EXPECT_TRUE(Boss(0).IsAppear);
    EXPECT_TRUE(Boss(0).IsChangeFirst);
    EXPECT_TRUE(Boss(0).BossAnim->IsPlaying("Wait"));
    EXPECT_EQ(Boss(0).localChangeAITime, 0);
    EXPECT_FLOAT_EQ(manager->battleBossUI->AttackSpeedSlider->MaxValue(), 3.0f);
}

TEST_F(BossSwitchTest, TheGaugeFillFollowsTheChargingAttack) {
    Build({1000});
    auto& fill = manager->battleBossUI->SliderSprite;
    struct Case {
        int type;
        const char* sprite;
    };
    // Types 1 to 3 have a sprite of their own. Type 4 uses the EDb one, which is also the fallback
    // for values outside the range, such as 0 and 5.
    const Case cases[] = {{1, "Battle_AttackSpeed_Guage_E"},   {2, "Battle_AttackSpeed_Guage_E1"},
                          {3, "Battle_AttackSpeed_Guage_E2"},  {4, "Battle_AttackSpeed_Guage_EDb"},
                          {0, "Battle_AttackSpeed_Guage_EDb"}, {5, "Battle_AttackSpeed_Guage_EDb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Await(manager->ChangeFillImage(c.type));
        EXPECT_EQ(SpriteOf(fill), c.sprite);
    }
}

TEST_F(BossSwitchTest, ABossAsksForItsOwnSwitchOnceAndNeverWhenFallen) {
    Build({1000, 1002});
    // Cleared so that the first call can queue a request; the second call must add nothing,
    // leaving the count at 1.
    Boss(1).IsChangeWait = false;
    Boss(1).Change();
    Boss(1).Change();
    EXPECT_EQ(battle->actionQueue.size(), 1u);
    Boss(0).IsDead = true;
    // Clearing the wait flag here as well leaves IsDead as the reason why the queue does not grow.
    Boss(0).IsChangeWait = false;
    Boss(0).Change();
    EXPECT_EQ(battle->actionQueue.size(), 1u);
}

TEST_F(BossSwitchTest, WithoutAStageRuleTheStageSwitchStaysQuiet) {
    Build({1000, 1002});
    MakeActive(0);
    // Even with this value set, a stage without a rule returns false and queues nothing.
    manager->ChangeTimeWeakness = 3;
    EXPECT_FALSE(manager->StageTimeChangeAI());
    EXPECT_TRUE(battle->actionQueue.empty());
}

}  // namespace
