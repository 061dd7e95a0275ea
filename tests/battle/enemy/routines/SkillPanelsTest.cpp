#include <gtest/gtest.h>

#include "battle/BattleUnitUI.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/TrainerManager.h"
#include "tests/battle/enemy/routines/WholeBossBattleFixture.h"

namespace {

// A skill use on the scene's own sides: the party's status panel and the whole enemy panel go while the skill
// plays and come back after it.
class SkillPanels : public WholeBossBattleFixture {
  protected:
    void Fight(int stage) {
        // Nobody falls while the skill plays.
        Patch("UnitBaseStatusData", "UnitBaseStatusID", {101, 102, 103}, "Hp", 1'000'000);
        Patch("EnemyBaseStatusData", "EnemyBaseStatusID", {1001, 1002, 1003, 1004, 1005, 1008, 1101}, "Hp", 1'000'000);
        LoadSampleMaster();
        SortieAgainst(stage, {});
        Cleared(19);
        LoadWholeBattle();
        Await(battle->Initialize());
        TapThroughIntro();
        ASSERT_TRUE(battle->CheckState(BattleState::Play)) << BattleStateName(battle->CurrentState());
    }
    static bool Shown(const plat::Ref<plat::GameObject>& panel) { return panel && panel->ActiveInHierarchy(); }

    // Fires the active unit's skill; checks both panels while the video plays and after the use.
    void UseAndWatch(const plat::Ref<plat::GameObject>& enemyPanel) {
        auto unit = units->ActiveUnit;
        auto unitPanel = units->battleUnitUI->GetGameObject();
        ASSERT_TRUE(Shown(enemyPanel));
        ASSERT_TRUE(Shown(unitPanel));
        units->SkillGuage->SetValue(100.0f);
        ASSERT_TRUE(RunUntil([&] { return unit->IsSkill && battle->CheckState(BattleState::Play); }));
        ASSERT_TRUE(Tap(unit->_skill_button));
        auto game = unit->GetGameObject()->GetComponent<TaviskoSkillManager>();
        ASSERT_TRUE(RunUntil([&] { return game->isPlaying; }));
        EXPECT_FALSE(Shown(unitPanel));
        EXPECT_FALSE(Shown(enemyPanel));
        ASSERT_TRUE(RunUntil([&] { return !unit->IsSkillActive; }, 400'000));
        EXPECT_TRUE(Shown(unitPanel));
        EXPECT_TRUE(Shown(enemyPanel));
    }
};

TEST_F(SkillPanels, ATrainerBattleHidesTheWholeTrainerPanel) {
    Fight(3);
    auto team = TrainerManager::Instance();
    ASSERT_TRUE(team && team->battleTrainerUIObject);
    UseAndWatch(team->battleTrainerUIObject);
}

TEST_F(SkillPanels, ABossBattleHidesTheBossPanel) {
    Fight(23);
    ASSERT_TRUE(bossSide->battleBossUI);
    UseAndWatch(bossSide->battleBossUI->GetGameObject());
}

}  // namespace
