/*
 * Drives the enemy side of a battle through a sortie of two enemies. Hits go through the active
 * enemy's Damage(), which lowers its Hp, writes the log and, on a kill, collects drops, lowers the
 * enemy count and either brings on the next enemy or clears the stage. The tests step game time by
 * hand to look between those stages. They share static state in UserManager and the master data
 * rows, which SetUp fills before the road is initialised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/AbilityManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/EnemyManager.h"
#include "platform/assets/Content.h"
#include "tests/battle/BattleFixture.h"

using namespace plat;

namespace {

// Item 0 stands for a drop without an item: the tests use it for an empty drop, and for coins,
// where the money amount counts instead.
std::shared_ptr<DropData> Drop(std::int64_t sn, int item, int money = 0) {
    auto drop = std::make_shared<DropData>();
    drop->DropSN = sn;
    drop->ItemID = item;
    drop->ItemCount = 1;
    drop->MoneyCount = money;
    return drop;
}

ClientAbilityData::Data Ability(AbilityCategory category, float value) {
    ClientAbilityData::Data row;
    row.Category = static_cast<int32_t>(category);
    row.ActivateType = 1;
    row.Value = value;
    return row;
}

// The road over the sortie "Lumo" then "Brisk", driven directly on a running battle.
class EnemyRoad : public BattleFixture {
  protected:
    // The base SetUp comes first, and the enemy rows and prefab templates go in before the road
    // initialises. Rows 9101 to 9104 carry no prefab; they serve as bare element data that a test
    // swaps into the active enemy.
    void SetUp() override {
        BattleFixture::SetUp();
        LoadRows<ClientEnemyData>({{{"EnemyID", 9001}, {"Name", "Lumo"}, {"Element", 3}, {"Prefab", "Enemy_Lumo"}},
                                   {{"EnemyID", 9002}, {"Name", "Brisk"}, {"Element", 3}, {"Prefab", "Enemy_Brisk"}},
                                   {{"EnemyID", 9101}, {"Element", 1}},
                                   {{"EnemyID", 9102}, {"Element", 2}},
                                   {{"EnemyID", 9103}, {"Element", 3}},
                                   {{"EnemyID", 9104}, {"Element", 4}}});
        for (const char* prefab : {"Enemy_Lumo", "Enemy_Brisk"})
            Content().RegisterTemplate({prefab, [](Ref<GameObject>) {}});
        Playing();
        // Drops are written into the sortie before the road is created. Drop 502 has no item and
        // coin 510 no money, so neither may turn up among the collected drops.
        auto& lumo = UserManager::MissionEnemyData[0];
        lumo->Drop = {Drop(501, 10), Drop(502, 0), Drop(503, 11)};
        lumo->Coin = Drop(509, 0, 30);
        UserManager::MissionEnemyData[1]->Coin = Drop(510, 0, 0);
        road = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        Frame();
        Await(road->Initialize());
    }
    static assets::Content& Content() { return assets::Content::Instance(); }

    // Gives the first party unit of that element, or an empty Ref when there is none. The tests
    // use the result at once, so they may ask only for elements the party has.
    Ref<UnitController> UnitOf(int element) {
        for (const auto& unit : units->Units)
            if (unit->Element() == element) return unit;
        return {};
    }

    Ref<EnemyManager> road;
};

TEST_F(EnemyRoad, TakesTheHitsDropsItsItemsAndCoinAndBringsOnTheNext) {
    auto lumo = road->_ActiveEnemy;
    units->ActiveUnit = UnitOf(1);  // loses to both: its hits equal its attack
    EXPECT_EQ(road->battleEnemyUI->NameText->GetText(), "Lumo");
    EXPECT_EQ(road->battleEnemyUI->LevelText->GetText(), "1");
    lumo->Hp = 500;
    // 500 - 120 - 80 leaves 300. The second, smaller hit also gives DamageMin a value different
    // from the first.
    for (int hit : {120, 80}) {
        units->ActiveUnit->Attack = hit;
        Await(lumo->Damage());
    }
    EXPECT_EQ(lumo->Hp, 300);
    EXPECT_EQ(road->battleEnemyUI->CurrentHPText->GetText(), "300");
    const std::string unit = units->ActiveUnit->UnitData->Name;
    // The log line says that the unit dealt 120 damage to Lumo.
    EXPECT_NE(BattleLog().find(unit + "は、Lumoに120のダメージを与えた！"), std::string::npos) << BattleLog();

    // Exactly the Hp that is left, so reaching 0 counts as a kill.
    units->ActiveUnit->Attack = 300;
    // The task is kept and not awaited yet, so that the steps of the death can be checked while
    // game time is moved forward in between.
    auto kill = lumo->Damage();
    Frame(3);
    EXPECT_EQ(battle->CurrentState(), BattleState::EnemyDead);
    // Collected drops are recorded while the enemy is still dying: 501 and 503 as items and 509 as
    // coin. The drop animation plays for the two items but not for the coin.
    EXPECT_EQ(UserManager::MissionDropData, (std::vector<std::int64_t>{501, 503, 509}));
    EXPECT_EQ(FakeDropItem::played, (std::vector<int>{10, 11}));
    EXPECT_NE(BattleLog().find(unit + "は、Lumoを倒した！"), std::string::npos);
    // The count still includes Lumo at 250 ms and drops within the next 100 ms, by which time the
    // enemy object is gone and its Ref tests false.
    AdvanceGameMs(250);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 2);
    AdvanceGameMs(100);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 1);
    EXPECT_FALSE(lumo);
    AdvanceGameMs(500);
    EXPECT_EQ(battle->DropItemCount.Value(), 2) << "each drop lands once";
    // Damage() finishes only after the next enemy has come on, so the state is Play again and
    // CurrentNo has moved from 0 to 1.
    Await(kill);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(road->CurrentNo, 1);
    EXPECT_EQ(road->battleEnemyUI->NameText->GetText(), "Brisk");
    const auto mission = MissionManager::Instance()->mission;
    EXPECT_EQ(mission->DamageMin, 80);
    EXPECT_EQ(mission->DamageMax, 300);

    auto brisk = road->_ActiveEnemy;
    brisk->Hp = 1;
    auto last = brisk->Damage();
    // With no enemy left the count reaches 0 first, and the state stays EnemyDead for a moment
    // before it becomes StageClear instead of Play.
    AdvanceGameMs(380);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 0);
    EXPECT_EQ(battle->CurrentState(), BattleState::EnemyDead);
    AdvanceGameMs(60);
    EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
    EXPECT_EQ(UserManager::MissionDropData, (std::vector<std::int64_t>{501, 503, 509})) << "no coin of 0";
}

TEST_F(EnemyRoad, RefusesASortieWithoutEnemiesAndAnIndexBeyondIt) {
    // The sortie holds indices 0 and 1, so 2 is one past its end. The error arrives in the
    // returned task, which is why IsFaulted is checked and not a thrown exception.
    auto none = road->_ActiveEnemy->Initialize(0, 2);
    EXPECT_TRUE(none.IsFaulted());
    UserManager::MissionEnemyData.clear();
    auto empty = road->Initialize();
    EXPECT_TRUE(empty.IsFaulted());
}

TEST_F(EnemyRoad, SettlesTheMatchupsAndTotalsOfTheActiveEnemy) {
    auto enemy = road->_ActiveEnemy;
    struct Case {
        int unitElement, enemyElement;
        bool unitBeats, enemyBeats;
    } cases[] = {{1, 2, true, false}, {2, 1, false, true}, {3, 3, false, false}, {1, 4, false, false}};
    // Argument 0 asks whether the unit beats the enemy and 1 asks the reverse. The last case shows
    // that element 4 counts as a win for neither side.
    for (const auto& c : cases) {
        units->ActiveUnit = UnitOf(c.unitElement);
        enemy->EnemyData = ClientEnemyData::Instance()->Find(9100 + c.enemyElement);
        EXPECT_EQ(DamageCalc::CheckWeakness(0), c.unitBeats) << c.unitElement << " on " << c.enemyElement;
        EXPECT_EQ(DamageCalc::CheckWeakness(1), c.enemyBeats) << c.enemyElement << " on " << c.unitElement;
    }

    units->ActiveUnit = UnitOf(2);
    enemy->EnemyData = ClientEnemyData::Instance()->Find(9101);  // beats the unit: 1.5
    enemy->Attack = 100;
    enemy->Abilities = {Ability(AbilityCategory::AttackUp, 20.0f), Ability(AbilityCategory::DefenceUp, 90.0f),
                        Ability(AbilityCategory::Regeneration3Sec, 5.0f)};
    EXPECT_FLOAT_EQ(AbilityManager::GetEnemyValue(AbilityCategory::AttackUp), 20.0f);
    EXPECT_FLOAT_EQ(AbilityManager::GetEnemyValue(AbilityCategory::Regeneration3Sec), 0.0f) << "no total for it";
    // 1.2 x 1.5 x 100 gives 180. DefenceUp 90 does not change the enemy's own attack.
    EXPECT_EQ(DamageCalc::Enemy2Unit(), static_cast<int>(1.2f * (1.5f * 100.0f)));

    auto buff = [](AbilityCategory category, float value) {
        auto b = std::make_shared<BuffData>();
        b->Category = static_cast<int32_t>(category);
        b->Value = value;
        return b;
    };
    // The two AttackUp buffs add up to 15 without the ability's 20. DamageCutTime 30 totals 0
    // because the enemy has no ability of that category, and Regeneration3Sec totals 0 even though
    // it has one.
    enemy->Buffs.Add(buff(AbilityCategory::AttackUp, 10.0f));
    enemy->Buffs.Add(buff(AbilityCategory::AttackUp, 5.0f));
    enemy->Buffs.Add(buff(AbilityCategory::DamageCutTime, 30.0f));
    enemy->Buffs.Add(buff(AbilityCategory::Regeneration3Sec, 7.0f));
    EXPECT_FLOAT_EQ(BuffManager::GetEnemyValue(AbilityCategory::AttackUp), 15.0f);
    EXPECT_FLOAT_EQ(BuffManager::GetEnemyValue(AbilityCategory::DamageCutTime), 0.0f) << "no ability of it";
    EXPECT_FLOAT_EQ(BuffManager::GetEnemyValue(AbilityCategory::Regeneration3Sec), 0.0f) << "not a totalled kind";
}

}  // namespace
