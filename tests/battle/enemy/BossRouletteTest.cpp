/*
 * Checks the roulette on the boss display that cycles through element icons and then gives the
 * active boss a new element, along with the personality icon. The fixture's unit gets two
 * companions with other elements, because some personality types choose the element by looking at
 * the party. A test loads the personality type with SetType, scripts the random draws for it and
 * starts the roulette, and Spin runs the game until it ends while recording the icons. The results
 * are read from the sprites, the sounds played and the boss's element.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemy/BattleBossUI.h"
#include "data/master/ClientEnemyPersonalityDetaileData.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

class BossRouletteTest : public BossFixture {
  protected:
    plat::Ref<UnitController> second, third;

    void SetUp() override {
        BossFixture::SetUp();
        second = plat::GameObject::Create("Unit2")->AddComponent<UnitController>();
        third = plat::GameObject::Create("Unit3")->AddComponent<UnitController>();
        second->UnitData = ClientUnitData::Instance()->Find(1);
        third->UnitData = ClientUnitData::Instance()->Find(3);
        SetUnitElement(2);
        // The party's elements are 2, 1 and 3 in this order, and the party index in the test cases
        // refers to it. The first unit is also the active one.
        units->Units = {unit, second, third};
        for (const auto& u : units->Units) u->Hp = u->HpMax = 100;
        SetType(1);
    }

    // Personality 2 (the fixture's only one) always shows this type.
    void SetType(int type) {
        // The row carries personality 2 because the enemy rows lead there through the fixture's
        // personality table. Loading it again with another type is how a test switches types
        // between roulettes.
        LoadRows<ClientEnemyPersonalityDetaileData>(
            {{{"PersonalityID", 2}, {"Type", type}, {"Attack", 1.0}, {"Defence", 1.0}}});
    }

    // The band draw (all weights 0) and the type draw of one attack-side roulette.
    void ScriptPersonality() {
        // Needs a built boss and has to run before the roulette starts. A type that makes a
        // further draw, such as 4, takes it after these two, so its value is pushed afterwards.
        Boss(0).CurrentPersonality = {0, 0};
        draws->PushFloat(0.0f).PushFloat(1.0f);
    }

    BattleBossUI& Ui() { return *manager->battleBossUI; }

    bool IconShown() { return Ui().DefenceAttributeSprite->GetGameObject()->ActiveSelf(); }

    // Runs a roulette to its end, noting each new defence icon with the game time it appeared.
    std::vector<std::string> Spin(plat::Task<> roulette, std::vector<int64_t>* at = nullptr) {
        // The list starts with the icon already in view, which has no time, so the times are one
        // entry shorter: the first time belongs to the second icon.
        std::vector<std::string> shown{SpriteOf(Ui().DefenceAttributeSprite)};
        const int64_t start = plat::Time::GameMicros() / 1000;
        RunUntil([&] {
            // Checked before the test for completion, so a change in the very last frame is still
            // recorded. A step that shows the same icon again leaves no entry.
            const std::string now = SpriteOf(Ui().DefenceAttributeSprite);
            if (now != shown.back()) {
                shown.push_back(now);
                if (at) at->push_back(plat::Time::GameMicros() / 1000 - start);
            }
            return roulette.IsCompleted();
        });
        return shown;
    }
};

// Starting at 3 the cycle wraps to 1, 2 and back to 3, with one SE_049 for each of the three
// changes and a single SE_050 at the end. The attack icon's suffix goes with the second argument:
// 1 gives "_2" here, and 0 gives "_1" in the hyper roulette.
TEST_F(BossRouletteTest, InPlayTheIconCyclesEveryTenthOfASecondThenSettlesAndClosesHidden) {
    // A type that changes nothing leaves the last icon of the cycle in view.
    SetType(5);
    AddEnemyRow(1002, 3);
    Build({1002});
    MakeActive(0);
    SetState(BattleState::Play);
    ScriptPersonality();
    plat::AudioLog::Clear();
    std::vector<int64_t> at;
    const auto shown = Spin(Ui().ShuffleAttribute(0.65f, 1), &at);
    EXPECT_EQ(shown, (std::vector<std::string>{"Attribute_3", "Attribute_1", "Attribute_2", "Attribute_3"}));
    ASSERT_GE(at.size(), 3u);
    EXPECT_EQ(at[1] - at[0], 100);
    EXPECT_EQ(at[2] - at[1], 100);
    EXPECT_EQ(Plays("SE_049"), 3);
    EXPECT_EQ(Plays("SE_050"), 1);
    EXPECT_EQ(SpriteOf(Ui().AttackAttributeSprite), "Attribute_3_2");
    EXPECT_EQ(Boss(0).Element(), 3);
    EXPECT_FALSE(IconShown());
    EXPECT_FLOAT_EQ(Ui().DefenceAttributeSprite->GetTransform()->LocalScale().x, 0.0f);
    EXPECT_EQ(SpriteOf(Boss(0).PersonalImage), "Personal_Negative");
}

TEST_F(BossRouletteTest, DuringASkillTheRouletteStandsStillAndSilentAndGoesOnInPlay) {
    AddEnemyRow(1002, 3);
    Build({1002});
    MakeActive(0);
    SetState(BattleState::SkillActivation);
    ScriptPersonality();
    plat::AudioLog::Clear();
    auto roulette = Ui().ShuffleAttribute(0.65f, 1);
    // Nearly the whole 0.65 seconds pass in the skill state, yet the three changes still all come
    // afterwards, so this time does not count towards the roulette.
    AdvanceGameMs(600);
    EXPECT_EQ(SpriteOf(Ui().DefenceAttributeSprite), "Attribute_3");
    EXPECT_EQ(Plays("SE_049"), 0);
    EXPECT_TRUE(IconShown());
    SetState(BattleState::Play);
    RunUntil([&] { return roulette.IsCompleted(); });
    EXPECT_EQ(Plays("SE_049"), 3);
    EXPECT_EQ(Boss(0).Element(), 1);
}

// Type 3 answers the unit with the lowest HP with the element one step below it in the cycle:
// element 3 gives 2, and element 1 wraps round to 3. With all units full the result is 1, which
// fits the first unit's element 2. Type 4 takes the scripted draw itself as the element, and types
// 0, 5, 6 and 7 leave the boss at 3.
TEST_F(BossRouletteTest, ThePersonalityTypeChoosesTheNewElementAgainstTheParty) {
    struct Case {
        int type;
        int lowestHpUnit;  // index in the party, -1 all full
        int scripted;      // the draw of type 4, 0 none
        int element;       // the boss's element after; it starts at 3
    };
    const Case cases[] = {
        {1, -1, 0, 1}, {2, -1, 0, 2}, {3, 2, 0, 2},  {3, 1, 0, 3},  {3, -1, 0, 1},
        {4, -1, 2, 2}, {0, -1, 0, 3}, {5, -1, 0, 3}, {6, -1, 0, 3}, {7, -1, 0, 3},
    };
    AddEnemyRow(1002, 3);
    Build({1002});
    MakeActive(0);
    SetState(BattleState::Play);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " lowest " << c.lowestHpUnit);
        // The previous case may have changed the element, and the cases share one boss.
        Boss(0).OwnBossData().Element = 3;
        for (const auto& u : units->Units) u->Hp = 100;
        // A fallen unit counts as the lowest.
        if (c.lowestHpUnit >= 0) units->Units[static_cast<size_t>(c.lowestHpUnit)]->Hp = 0;
        SetType(c.type);
        ScriptPersonality();
        if (c.scripted) draws->PushInt(c.scripted);
        plat::AudioLog::Clear();
        Spin(Ui().ShuffleAttribute(0.45f, 1));
        EXPECT_EQ(Boss(0).Element(), c.element);
        // Other types leave the icon wherever the cycle stopped, so only these four have a
        // predictable sprite. The sprite can still be read after the icon is hidden.
        if (c.type >= 1 && c.type <= 4) {
            EXPECT_EQ(SpriteOf(Ui().AttackAttributeSprite), "Attribute_" + std::to_string(c.element) + "_2");
            EXPECT_EQ(SpriteOf(Ui().DefenceAttributeSprite), "Attribute_" + std::to_string(c.element));
        }
        EXPECT_EQ(Plays("SE_050"), 1);
        EXPECT_FALSE(IconShown());
    }
}

TEST_F(BossRouletteTest, TheHyperRouletteCanSettleOnTheFourthElement) {
    AddEnemyRow(1008, 1);
    Build({1008});
    MakeActive(0);
    SetState(BattleState::Play);
    // The only scripted draw: the hyper roulette takes the element straight from it and needs no
    // personality draws.
    draws->PushInt(4);
    const auto shown = Spin(Ui().HyperShuffleAttribute(0.95f, 0));
    EXPECT_EQ(shown, (std::vector<std::string>{"Attribute_1", "Attribute_2", "Attribute_3", "Attribute_4",
                                               "Attribute_1", "Attribute_4"}));
    EXPECT_EQ(SpriteOf(Ui().AttackAttributeSprite), "Attribute_4_1");
    EXPECT_EQ(Boss(0).Element(), 4);
}

TEST_F(BossRouletteTest, TheNewElementStaysWithItsBossAndNeverReachesTheMasterTable) {
    SetType(2);
    // Two bosses from one table row, so an element written to the row instead of the boss would
    // show up in the second boss and in the table.
    Build({1002, 1002});
    MakeActive(0);
    SetState(BattleState::Play);
    ScriptPersonality();
    Spin(Ui().ShuffleAttribute(0.45f, 1));
    EXPECT_EQ(Boss(0).Element(), 2);
    EXPECT_EQ(Boss(1).Element(), 1);
    EXPECT_EQ(ClientEnemyData::Instance()->Find(1002)->Element, 1);
}

TEST_F(BossRouletteTest, ThePersonalityIconShowsEachTypeAndKeepsItsSpriteForOthers) {
    Build({1002});
    MakeActive(0);
    const char* names[] = {"Personal_Strong2",  "Personal_Strong", "Personal_Bearish", "Personal_Bearish2",
                           "Personal_Negative", "Personal_Weirdo", "Personal_Free"};
    for (int type = 1; type <= 7; ++type) {
        Ui().PersonalIconChange(type);
        Frame();
        Frame();
        EXPECT_EQ(SpriteOf(Boss(0).PersonalImage), names[type - 1]);
    }
    // Relies on the loop having ended with type 7: type 0 has no icon of its own, so that sprite
    // stays and the image remains visible.
    Ui().PersonalIconChange(0);
    Frame();
    EXPECT_TRUE(Boss(0).PersonalImage->GetGameObject()->ActiveSelf());
    EXPECT_EQ(SpriteOf(Boss(0).PersonalImage), "Personal_Free");
}

}  // namespace
