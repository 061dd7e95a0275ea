/*
 * Checks what a unit holds right after the party is built: stats, abilities, the guts roll, skill
 * cost, buffs and its interface objects. The flow is the same throughout: put rows into the master
 * tables and the player's data, call BuildParty(), then read the unit through Slot(). The order
 * matters, because the build works the values out from whatever the tables hold at that moment.
 * Expected numbers come from a base of 100 attack, 1000 HP, speed 3.0 and recovery 0.1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BuffData.h"
#include "data/master/ConstData.h"
#include "tests/battle/PartyFixture.h"

using namespace plat;

namespace {

class PartyUnitSetUp : public PartyFixture {
  protected:
    // Type picks which stat gets the 0.5 specialization; attack and HP take their own rates of 0.1
    // and 0.2 whatever the type. For type 1 that gives attack 100 x (1 + 0.1 + 0.5) = 160 and HP
    // 1000 x 1.2 = 1200. With awakening 0 none of the rates apply.
    static void Awaken(int awakening, int type) {
        UserManager::MissionUnitData[0]->Awakening = awakening;
        LoadRows<ClientUnitBreakThroughStatusData>({{{"UnitBreakThroughStatusID", 1}, {"Type", type}}});
        LoadRows<ClientUnitBreakThroughStatusData_1>({{{"Rarerity", 3},
                                                       {"Count", 1},
                                                       {"Type", 1},
                                                       {"AttackRate", 0.1},
                                                       {"HpRate", 0.2},
                                                       {"SpecializationRate", 0.5}}});
    }
    // Weapon 1 of world 1 with ability 11; partners 2 (same world, ability 12) and 3 (other world, 13).
    static void Weapons(std::vector<nlohmann::ordered_json> abilities) {
        LoadRows<ClientWeaponData>({{{"WeaponID", 1}, {"World", 1}, {"AbilityID", 11}},
                                    {{"WeaponID", 2}, {"UpgradeWorld", 1}, {"AbilityID", 12}},
                                    {{"WeaponID", 3}, {"UpgradeWorld", 2}, {"AbilityID", 13}}});
        LoadRows<ClientWeaponSetBuffData>(
            {{{"WeaponID", 1}, {"LinkWeaponID", 2}}, {{"WeaponID", 1}, {"LinkWeaponID", 3}}});
        Ability(std::move(abilities));
        // The weapon's effects are expected on slot 1 only; the skill cost test checks that slot 2
        // goes without.
        Equip(1);
    }
};

// One row of the table test below: the data to prepare and the values that slot 1 must then show.
struct StatCase {
    std::string name;
    std::function<void()> arrange;
    int attack, hp;
    float speed, recovery;
    std::vector<int> abilities;  // of slot 1, in list order
    std::vector<float> values;   // their values
};

// The fractions are cut, not rounded: 1.05 to the power of 10 is about 1.6289, so level 11 has 162
// attack and 1628 HP. Type 2 gives speed 3.0 / 1.5 = 2.0, type 3 gives HP 1000 x (1 + 0.2 + 0.5) =
// 1700, and type 4 gives recovery 0.1 x 1.5 = 0.15.
TEST_F(PartyUnitSetUp, BuildsTheStatsAndAbilitiesOfTheFirstSlotCaseByCase) {
    const std::vector<StatCase> cases = {
        {"level 1 keeps the base", [] {}, 100, 1000, 3.0f, 0.1f, {}, {}},
        {"level 11 grows by 1.05 ^ 10",
         [] { UserManager::MissionUnitData[0]->Level = 11; },
         162,
         1628,
         3.0f,
         0.1f,
         {},
         {}},
        {"awakening 0 changes nothing", [] { Awaken(0, 1); }, 100, 1000, 3.0f, 0.1f, {}, {}},
        {"break-through 1 adds the specialization to attack", [] { Awaken(1, 1); }, 160, 1200, 3.0f, 0.1f, {}, {}},
        {"break-through 2 divides the speed", [] { Awaken(1, 2); }, 110, 1200, 2.0f, 0.1f, {}, {}},
        {"break-through 3 adds the specialization to HP", [] { Awaken(1, 3); }, 110, 1700, 3.0f, 0.1f, {}, {}},
        {"break-through 4 raises the recovery", [] { Awaken(1, 4); }, 110, 1200, 3.0f, 0.15f, {}, {}},
        {"a weapon's attack speed divides the speed, a unit's own does not",
         [] {
             // Only the weapon's 50 counts, 3.0 / (1 + 0.5) = 2.0. If the unit's own 100 counted
             // as well, the speed would drop to 1.2. Both abilities still enter the list, the
             // weapon's first.
             Weapons({AbilityRow(11, 13, 50), AbilityRow(21, 13, 100)});
             UnitAbilities({{{"UnitID", 101}, {"AbilityID", 21}}});
         },
         100,
         1000,
         2.0f,
         0.1f,
         {11, 21},
         {50, 100}},
        {"a same-world partner raises the weapon ability, an other-world one joins as it is",
         [] {
             // Partner 2 raises the weapon's value by its own percentage, 20 x (1 + 50 / 100) =
             // 30, and adds no entry. Partner 3 adds its ability unchanged and stands ahead of the
             // main one. Attack stays at 100: these abilities are only listed here, not worked
             // into the stat.
             Weapons({AbilityRow(11, 1, 20), AbilityRow(12, 1, 50), AbilityRow(13, 1, 7)});
             Hold(2);
             Hold(3);
         },
         100,
         1000,
         3.0f,
         0.1f,
         {13, 11},
         {7, 30}},
        {"a partner the player lacks is skipped",
         [] {
             Weapons({AbilityRow(11, 1, 20), AbilityRow(12, 1, 50), AbilityRow(13, 1, 7)});
             // Without partner 2 the main ability keeps its plain 20, though the link row and
             // ability 12 are both loaded.
             Hold(3);
         },
         100,
         1000,
         3.0f,
         0.1f,
         {13, 11},
         {7, 20}},
        {"Arg2 2 suits a unit of PersonType 2",
         [] { Weapons({AbilityRow(11, 1, 20, 0, 2)}); },
         100,
         1000,
         3.0f,
         0.1f,
         {11},
         {20}},
        {"Arg2 3 does not", [] { Weapons({AbilityRow(11, 1, 20, 0, 3)}); }, 100, 1000, 3.0f, 0.1f, {}, {}},
        {"Arg2 -1 suits nobody", [] { Weapons({AbilityRow(11, 1, 20, 0, -1)}); }, 100, 1000, 3.0f, 0.1f, {}, {}},
        {"Arg1 adds an extra ability raised like the main one",
         [] {
             // The fourth argument is Arg1, here the ID of the extra ability. Partner 2 raises
             // both by half, 20 to 30 and 10 to 15.
             Weapons({AbilityRow(11, 1, 20, 14), AbilityRow(12, 1, 50), AbilityRow(14, 2, 10)});
             Hold(2);
         },
         100,
         1000,
         3.0f,
         0.1f,
         {11, 14},
         {30, 15}},
        // The extra ability is held to the Arg2 rule by its own Arg2, as every weapon ability is.
        {"an extra ability of another PersonType stays out while the main one suits",
         [] {
             // Ability 11 has Arg2 0, which suits every unit, while ability 14 asks for PersonType
             // 3 and slot 1's unit is of type 2.
             Weapons({AbilityRow(11, 1, 20, 14, 0), AbilityRow(14, 2, 10, 0, 3)});
         },
         100,
         1000,
         3.0f,
         0.1f,
         {11},
         {20}},
        {"an extra ability for every unit joins while the main one does not suit",
         [] {
             // The reverse of the case above: the main ability drops out, yet its Arg1 is still
             // followed.
             Weapons({AbilityRow(11, 1, 20, 14, 3), AbilityRow(14, 2, 10, 0, 0)});
         },
         100,
         1000,
         3.0f,
         0.1f,
         {14},
         {10}},
        {"HP through the max-HP total and the rank's rate",
         [] {
             // The two rates are added before they multiply: 1000 x (1 + 0.1 + 0.2) = 1300.
             // Multiplying one by the other would give 1320.
             Weapons({AbilityRow(11, 4, 10)});
             LoadRows<ClientPlayerExpData>({{{"Level", 1}, {"HpRate", 0.2}}});
         },
         100,
         1300,
         3.0f,
         0.1f,
         {11},
         {10}},
        {"then x 1.1 once the first passive category is complete",
         [] {
             Weapons({AbilityRow(11, 4, 10)});
             LoadRows<ClientPlayerExpData>({{{"Level", 1}, {"HpRate", 0.2}}});
             // The bonus applies to the finished total, 1300 x 1.1 = 1430.
             CompleteCategory(1);
         },
         100,
         1430,
         3.0f,
         0.1f,
         {11},
         {10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the rows and player data of the case before, so that no weapon or level carries
        // over.
        TearDown();
        SetUp();
        c.arrange();
        BuildParty();
        auto unit = Slot(1);
        EXPECT_EQ(unit->Attack, c.attack);
        EXPECT_EQ(unit->Hp, c.hp);
        EXPECT_EQ(unit->HpMax, c.hp);
        EXPECT_EQ(unit->DefaultHp, c.hp);
        // Speed and recovery come out of float arithmetic, so they are compared with a small
        // tolerance; the ability values below must match exactly.
        EXPECT_FLOAT_EQ(unit->Speed, c.speed);
        EXPECT_FLOAT_EQ(unit->Recovery, c.recovery);
        EXPECT_EQ(AbilityIDs(1), c.abilities);
        std::vector<float> values;
        for (const auto& a : unit->Abilities) values.push_back(a.Value);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(unit->HpSlider->MaxValue(), static_cast<float>(c.hp));
        EXPECT_EQ(unit->CurrentHPText->GetText(), std::to_string(c.hp));
    }
}

// The chance is Value / 100 and the limit itself wins: with a value of 50, a draw of 0.5 succeeds
// and 0.51 fails.
TEST_F(PartyUnitSetUp, RollsTheGutsOnceOverTheWeaponAbilitiesOnly) {
    struct Case {
        std::string name;
        bool weapon;
        float draw;
        bool guts;
    };
    const std::vector<Case> cases = {{"a draw at Value / 100 wins", true, 0.5f, true},
                                     {"a draw just above loses", true, 0.51f, false},
                                     {"a unit's own guts is never rolled", false, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.weapon) {
            Weapons({AbilityRow(11, 601, 50)});
            // Queued before the build, because the roll happens during it.
            Rand().PushFloat(c.draw);
        } else {
            // A value of 100 would win on any draw, so a false flag shows that no roll took place.
            // The case's draw field is not used in this branch.
            Ability({AbilityRow(21, 601, 100)});
            UnitAbilities({{{"UnitID", 101}, {"AbilityID", 21}}});
        }
        // The only other draw is the first active unit's, an int.
        BuildParty();
        EXPECT_EQ(Slot(1)->AbilityIsGuts, c.guts);
    }
}

TEST_F(PartyUnitSetUp, CutsTheSkillCostAndPlacesEachSkillButtonBySlot) {
    LoadRows<ClientUnitSkillData>({{{"SkillID", 101}, {"Cost", 95}, {"IconName", "SkillIcon_101"}},
                                   {{"SkillID", 102}, {"Cost", 95}, {"IconName", "SkillIcon_102"}},
                                   {{"SkillID", 103}, {"Cost", 40}, {"IconName", "SkillIcon_103"}}});
    // Slots 1 and 2 start from the same cost of 95, so the difference between them comes from the
    // weapon alone. The cut must land on the unit's own skill data, as the table row is shared.
    Weapons({AbilityRow(11, 18, 10)});
    BuildParty();
    EXPECT_EQ(Slot(1)->UnitSkillData->Cost, 85);
    EXPECT_EQ(Slot(2)->UnitSkillData->Cost, 95);
    EXPECT_EQ(ClientUnitSkillData::Instance()->Find(101)->Cost, 95) << "the table row stays as it was";
    // The buttons stand 225 apart around the middle slot, x = (no - 2) x 225.
    const float xs[] = {-225.0f, 0.0f, 225.0f};
    for (int no = 1; no <= 3; ++no) {
        auto button = Slot(no)->_skill_button->GetTransform();
        EXPECT_EQ(button->Parent()->Name(), "HenseiGroup");
        EXPECT_EQ(button->LocalPosition(), (Vector3{xs[no - 1], -45.0f, 0.0f})) << no;
    }
    EXPECT_EQ(Slot(1)->SkillImage->GetSprite()->Name(), "SkillIcon_101_Off");
}

TEST_F(PartyUnitSetUp, TurnsTheFirstRegenerationAbilityIntoABuffAndWiresTheIconAndModel) {
    // Two abilities of the same type with different values: the buff's ID tells which of them was
    // taken, and the count shows that the second adds nothing.
    Ability({AbilityRow(31, 15, 3), AbilityRow(32, 15, 9)});
    UnitAbilities({{{"UnitID", 101}, {"AbilityID", 31}}, {{"UnitID", 101}, {"AbilityID", 32}}});
    BuildParty();
    auto unit = Slot(1);
    ASSERT_EQ(unit->Buffs.Count(), 1);
    EXPECT_EQ(unit->Buffs[0]->AbilityID, 31);
    EXPECT_EQ(Slot(2)->Buffs.Count(), 0);
    EXPECT_EQ(unit->GetGameObject()->Name(), "HenseiUnit(Clone)");
    EXPECT_EQ(unit->FrameImage->GetSprite()->Name(), "RarityFrame_R");
    EXPECT_EQ(unit->UnitImage->GetSprite()->Name(), "UnitIcon_101");
    EXPECT_EQ(unit->WaitingImage->GetSprite()->Name(), "Battle_UnitIcon_Wait");
    EXPECT_EQ(unit->LifeFrameImage, units->LifeFrameUnit1);
    EXPECT_EQ(Slot(3)->LifeFrameImage, units->LifeFrameUnit3);
    EXPECT_FLOAT_EQ(unit->eventTiming, 0.5f);
    EXPECT_FLOAT_EQ(unit->BaseAnimationTime, 1.0f);
    EXPECT_EQ(unit->_ActiveUnitTransform->Position(), ConstData::BattleActiveUnitPos);
    ASSERT_TRUE(unit->GoldAura);
    EXPECT_EQ(unit->GoldAura->GetTransform()->LocalPosition(), (Vector3{2.0f, -2.6f, 0.0f}));
    // A newly built unit starts locked and not yet appeared, so a test that wants to switch must
    // first wait for the release.
    EXPECT_TRUE(unit->IsChangeWait);
    EXPECT_FALSE(unit->IsAppear);
}

}  // namespace
