/*
 * Builds bosses from enemy ids through the fixture and checks the state that set-up leaves behind:
 * slots, stage models, cover images, boss panel, scaled stats, wind-up lengths and effects. Rows
 * and switches such as withSkill have to be in place before Build, because set-up reads them while
 * it runs. After that the tests read the manager and its bosses directly, with Boss(0) being the
 * first id in the list. The failing case awaits the manager's Initialize itself, so that the
 * exception reaches the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ConstData.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

class BossSetUpTest : public BossFixture {};

// Compares x and y of the position and only x of the scale. The ASSERT leaves this helper alone,
// so on a null transform the calling test still runs its remaining checks.
void ExpectAt(const plat::Ref<plat::Transform>& t, plat::Vector3 at, float scale) {
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->Position().x, at.x);
    EXPECT_FLOAT_EQ(t->Position().y, at.y);
    EXPECT_FLOAT_EQ(t->LocalScale().x, scale);
}

TEST_F(BossSetUpTest, FourEntriesMakeFourSlotsWithTheFirstBossOnStageAndTheOthersCovered) {
    Build({1001, 1002, 1003, 1004});

    ASSERT_EQ(manager->Bosses.size(), 4u);
    // Slot names count from 1 while indices count from 0: Boss(0) is "No1" and Boss(3) is "No4".
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Boss(i).GetGameObject()->Name(), "No" + std::to_string(i + 1));
    EXPECT_EQ(manager->ActiveBoss.Get(), &Boss(0));
    ExpectAt(Boss(0)._ActiveBossTransform, {-21.8f, 1.85f, 0.0f}, 1.0f);
    // A waiting boss shares the stage position of the active one and is kept out of sight by scale
    // 0 alone.
    ExpectAt(Boss(1)._ActiveBossTransform, {-21.8f, 1.85f, 0.0f}, 0.0f);
    ExpectAt(Boss(2)._ActiveBossTransform, {-21.8f, 1.85f, 0.0f}, 0.0f);
    // The fourth keeps where its own set-up put it.
    ExpectAt(Boss(3)._ActiveBossTransform, ConstData::BattleActiveEnemyPos, 1.0f);
    EXPECT_FLOAT_EQ(Boss(3).GetTransform()->LocalPosition().x, ConstData::BattleBoss4Pos.x);
    EXPECT_FLOAT_EQ(Boss(1).GetTransform()->LocalPosition().x, ConstData::BattleBoss2Pos.x);

    EXPECT_FALSE(Boss(0).HideIconImage->Enabled());
    EXPECT_TRUE(Boss(0).FrameImage->Enabled());
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(Boss(i).HideIconImage->Enabled());
        EXPECT_FALSE(Boss(i).FrameImage->Enabled());
        EXPECT_FALSE(Boss(i).UnitIconImage->Enabled());
        EXPECT_FALSE(Boss(i).PersonalImage->GetGameObject()->ActiveSelf());
    }
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Boss(i).DeadIconImage->Enabled());
    EXPECT_EQ(SpriteOf(Boss(0).AttributeImage), std::string(ConstData::AttributeIcon(1)));

    // The panel shows the active boss, here the first entry: its name, its unscaled 5000 HP and
    // its element sprites.
    auto& ui = *manager->battleBossUI;
    EXPECT_EQ(ui.NameText->GetText(), "Boss1001");
    EXPECT_EQ(ui.CurrentHPText->GetText(), "5000");
    EXPECT_EQ(SpriteOf(ui.AttackAttributeSprite), "Attribute_1_2");
    EXPECT_EQ(SpriteOf(ui.DefenceAttributeSprite), "Attribute_1");
    EXPECT_TRUE(ui.AttackElementIcon->ActiveSelf());
}

TEST_F(BossSetUpTest, TheSpecialSkillTextComesFromBossOneAndIsEmptyWithoutASkillRow) {
    // The text component has to exist before Build, since set-up is what fills it.
    manager->SpecialSkillDescText = plat::GameObject::Create("Desc")->AddComponent<plat::Text>();
    Build({1001});
    EXPECT_EQ(manager->SpecialSkillDescText->GetText(), "必殺技の説明");
}

TEST_F(BossSetUpTest, ABossWithoutSpecialSkillRowsIsBuiltAndNeverUsesOne) {
    // Switched off before Build so that set-up finds no skill rows for this boss.
    withSkill = false;
    manager->SpecialSkillDescText = plat::GameObject::Create("Desc")->AddComponent<plat::Text>();
    Build({1001});
    EXPECT_EQ(manager->SpecialSkillDescText->GetText(), "");
    // One HP out of 5000 is as low as a living boss gets, so the flag can stay false only because
    // there is no threshold to reach.
    Boss(0).Hp = 1;
    Boss(0).SpecialSkillCheck();
    EXPECT_FALSE(Boss(0).IsSpecialSkill);
}

TEST_F(BossSetUpTest, AnEmptySortieFailsSetUpWithALoggedError) {
    // Build is left out on purpose: nothing has been entered in the sortie when Initialize runs.
    auto task = manager->Initialize();
    EXPECT_THROW(Await(task), std::exception);
    EXPECT_TRUE(log->Contains(plat::log::Level::Error, "the sortie lists no enemy"));
    EXPECT_TRUE(manager->Bosses.empty());
}

TEST_F(BossSetUpTest, LevelsScaleAttackAndHpButNeverTheInterval) {
    struct Case {
        int level;
        int attack;
        int hp;
    };
    // Levels 0 and 1 both keep the base values. Level 3 multiplies them by 1.21, which is 1.1
    // twice: 100 becomes 121 and 5000 becomes 6050.
    const Case cases[] = {{0, 100, 5000}, {1, 100, 5000}, {3, 121, 6050}};
    int id = 1801;
    // Ids rise with the case index (1801 is level 0, 1802 level 1, 1803 level 3), so the list
    // given to Build has to keep this order for cases[i] to match Boss(i).
    for (const auto& c : cases) AddEnemyRow(id++, 1, c.level);
    Build({1801, 1802, 1803});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].level);
        EXPECT_EQ(Boss(i).Attack, cases[i].attack);
        EXPECT_EQ(Boss(i).Hp, cases[i].hp);
        EXPECT_EQ(Boss(i).HpMax, cases[i].hp);
        EXPECT_FLOAT_EQ(Boss(i).Speed, 3.0f);
        EXPECT_EQ(Boss(i).Level, cases[i].level);
    }
}

TEST_F(BossSetUpTest, EachKindTakesItsWindUpLengthsAndEffects) {
    Build({1001, 1008, 1000});
    BossController& benkei = Boss(0);
    BossController& king = Boss(1);
    BossController& plain = Boss(2);

    for (int i = 0; i < 6; ++i) EXPECT_GT(*benkei.BaseAnimationTimes(i), 0.0f) << i;
    EXPECT_TRUE(benkei.BenkeiCounter1Animation);
    EXPECT_TRUE(benkei.BenkeiCounter2Animation);
    EXPECT_TRUE(benkei.DeathBlow3);
    EXPECT_FALSE(benkei.IsSpecialJankenRate);

    for (int i = 0; i < 5; ++i) EXPECT_GT(*king.BaseAnimationTimes(i), 0.0f) << i;
    // This kind fills only five of the six wind-up times, which is why the loop above stops at 5.
    EXPECT_EQ(king.BaseAnimationTime6, 0.0f);
    EXPECT_TRUE(king.IsSpecialJankenRate);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(*king.ArashiKingBuffAnim(i)) << i;
        // The expected lengths run from 1.1 for index 0 to 1.8 for index 7, so two swapped entries
        // would show up.
        EXPECT_FLOAT_EQ(*king.ArashiKingBuffTime(i), 1.0f + 0.1f * static_cast<float>(i + 1));
    }

    // An id without a kind of its own gets no wind-up times or blow effects, yet it still receives
    // the attack pattern and roulette objects checked below.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(*plain.BaseAnimationTimes(i), 0.0f) << i;
    EXPECT_FALSE(plain.DeathBlow1);
    EXPECT_FALSE(plain.BenkeiCounter1Animation);
    ASSERT_TRUE(plain.AttackPattern);
    ASSERT_TRUE(plain.RouletteProb);
    EXPECT_FLOAT_EQ(plain.AttackPattern->GetTransform()->LocalPosition().x, -1.4f);
    EXPECT_FLOAT_EQ(plain.AttackPattern->GetTransform()->LocalPosition().y, -3.0f);
    EXPECT_FLOAT_EQ(plain.RouletteProb->GetTransform()->LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(plain.RouletteProb->GetTransform()->LocalPosition().y, -3.0f);
}

TEST_F(BossSetUpTest, AnArashiKingAsBossOneHidesBothElementIcons) {
    Build({1901});
    EXPECT_FALSE(manager->battleBossUI->AttackElementIcon->ActiveSelf());
    EXPECT_FALSE(manager->battleBossUI->DefenceElementIcon->ActiveSelf());
}

TEST_F(BossSetUpTest, AnElementChangeStaysWithTheBossAndNeverReachesTheMasterTable) {
    Build({1001});
    // Writes through the boss's own data. If that were the shared master row, the lookup below
    // would return 3 as well.
    Boss(0).OwnBossData().Element = 3;
    EXPECT_EQ(Boss(0).Element(), 3);
    EXPECT_EQ(ClientEnemyData::Instance()->Find(1001)->Element, 1);
}

}  // namespace
