/*
 * Checks the figures and pictures that a party view draws from master rows, player units and
 * weapons. The usual path is to load rows or change the player's unit, call Init on the view, and
 * read the texts of its slots. The preview test instead writes a slot's figures directly and calls
 * AddStatus, which isolates the weapon's bonus. Data changes do not show until one of these calls
 * runs, so the order within a test matters. The last test replaces the pick list with a recording
 * fake to count what a tap sets off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/player/PartyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "platform/core/GameObject.h"
#include "tests/party/PartyScreen.h"
#include "tests/support/shell/ShellFakes.h"
#include "tests/support/shell/ShellJournal.h"

namespace {

using J = nlohmann::ordered_json;

// Adds a way to give one unit a chosen awakening type and a short name for that unit's slot.
class PartyView : public PartyScreen {
  protected:
    // Unit 201 (unit 11 in party 0's slot 1) with this awakening row kind; the other members keep theirs.
    static void UnitKind(int btType, float spec) {
        // The rows cover the three units of the party, because Init draws the whole view and not
        // just the slot under test. BTStatusID ties unit 201 to the awakening rows loaded below.
        LoadRows<ClientUnitData>({
            J{{"UnitID", 201},
              {"Name", "リオ"},
              {"BaseStatusID", 1},
              {"LevelStatusID", 1},
              {"BTStatusID", btType},
              {"SkillID", 1},
              {"Rarerity", 7},
              {"Element", 1},
              {"BattleType", 1},
              {"PersonType", 1}},
            J{{"UnitID", 202},
              {"BaseStatusID", 2},
              {"LevelStatusID", 1},
              {"BTStatusID", 2},
              {"Rarerity", 5},
              {"Element", 2},
              {"PersonType", 2}},
            J{{"UnitID", 203},
              {"BaseStatusID", 3},
              {"LevelStatusID", 1},
              {"BTStatusID", 3},
              {"Rarerity", 3},
              {"Element", 3},
              {"PersonType", 3}},
        });
        // An awakening row is found by rarity, count and type together. For rarity 7 the count 0
        // row has no rates, and the count 1 row gives 0.1 to attack and hp plus the specialisation
        // rate, whose target depends on the type.
        LoadRows<ClientUnitBreakThroughStatusData_1>({
            J{{"Rarerity", 7}, {"Count", 0}, {"Type", btType}},
            J{{"Rarerity", 7},
              {"Count", 1},
              {"Type", btType},
              {"AttackRate", 0.1},
              {"HpRate", 0.1},
              {"SpecializationRate", spec}},
            J{{"Rarerity", 5}, {"Count", 0}, {"Type", 2}},
            J{{"Rarerity", 3}, {"Count", 0}, {"Type", 3}},
        });
    }
    // Slot 1 of party 0, which holds the unit that UnitKind alters.
    const HenseiParty::UnitSlot& First() const { return View(0)->Units[0]; }
};

// The expected values are the texts as shown, so rounding and the number of decimals are tested
// along with the figures.
struct StatusCase {
    std::string what;
    int level, awakening, btType;
    float spec;
    std::string hp, heal, attack, speed;
};

// Base: attack 100, hp 1000, interval 2.0 s, heal 0.3; growth 0.05 attack, 0.02 hp; awakening rows 0.1.
TEST_F(PartyView, StatusFiguresFollowLevelGrowthAndTheAwakeningRowOfTheUnitsCount) {
    // Growth compounds over the levels gained: at level 11 attack is 100 x 1.05^10 = 162.8, shown
    // as 162, and hp is 1000 x 1.02^10 = 1218.9, shown as 1218. At awakening 1 the attack type
    // gets 100 x (1 + 0.1 + 0.2) = 130, the speed type 2 / 1.2 = 1.67 seconds and the heal type
    // 30% x 1.2 = 36%. Type 5 ignores even the 0.1 rates of its row.
    const StatusCase cases[] = {
        {"level 1 keeps the base", 1, 0, 1, 0.2f, "1000", "30%", "100", "2"},
        {"level 11 grows in single precision", 11, 0, 1, 0.2f, "1218", "30%", "162", "2"},
        {"the speed type shows two decimals at awakening 0", 1, 0, 2, 0.2f, "1000", "30%", "100", "2.00"},
        {"the speed type shortens the interval", 1, 1, 2, 0.2f, "1100", "30%", "110", "1.67"},
        {"the heal type raises the heal", 1, 1, 4, 0.2f, "1100", "36%", "110", "2"},
        {"the attack type adds its specialisation to attack", 1, 1, 1, 0.2f, "1100", "30%", "130", "2"},
        {"the hp type adds its specialisation to hp", 1, 1, 3, 0.2f, "1300", "30%", "110", "2"},
        {"any other type changes nothing", 1, 1, 5, 0.2f, "1000", "30%", "100", "2"},
    };
    for (const auto& c : cases) {
        UnitKind(c.btType, c.spec);
        // The player's own unit is changed in place, so the values of one case would carry into
        // the next if both fields were not set every time.
        auto unit = UserManager::GetUnit(11);
        unit->Level = c.level;
        unit->Awakening = c.awakening;
        // Init must come after the rows and the unit are set, since the slot's texts are filled
        // there.
        Await(View(0)->Init(UserManager::Parties[0]));
        EXPECT_EQ(First().StatusHpText->GetText(), c.hp) << c.what;
        EXPECT_EQ(First().StatusHealText->GetText(), c.heal) << c.what;
        EXPECT_EQ(First().StatusPowerText->GetText(), c.attack) << c.what;
        EXPECT_EQ(First().StatusSpeedText->GetText(), c.speed) << c.what;
        EXPECT_EQ(First().StatusLevelText->GetText(), std::to_string(c.level)) << c.what;
    }
}

// Unit 12 (202, the speed type, awakening 0) in slot 2 shows its plain interval as "N2": the float is cut
// to seven digits, then rounded half away from zero (3.125 gives 3.13; 2.675 is 2.67499995 in single
// precision, 2.675000 at seven digits, so 2.68). Unit 11 (201, the attack type) shows the general format.
TEST_F(PartyView, TheIntervalsOnTheViewAndTheDetailPanelRoundAsTheirFormatsDo) {
    const struct {
        float speed;
        std::string twoDecimals, general;
    } cases[] = {
        {3.125f, "3.13", "3.125"}, {2.675f, "2.68", "2.675"}, {1.5f, "1.50", "1.5"}, {0.005f, "0.01", "0.005"}};
    // The unit page is opened once, before the loop, because the taps below need its slots and its
    // detail panel.
    Await(ui->PartyUnit(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // Rows 1 and 2 get the same interval, so slots 1 and 2 differ only in the format chosen by
        // the unit's type. Rows 3 and 4 keep fixed values.
        LoadRows<ClientUnitBaseStatusData>({
            J{{"UnitBaseStatusID", 1}, {"Attack", 100}, {"Hp", 1000}, {"Speed", c.speed}, {"Recover", 0.3}},
            J{{"UnitBaseStatusID", 2}, {"Attack", 80}, {"Hp", 900}, {"Speed", c.speed}, {"Recover", 0.2}},
            J{{"UnitBaseStatusID", 3}, {"Attack", 60}, {"Hp", 1200}, {"Speed", 2.5}, {"Recover", 0.1}},
            J{{"UnitBaseStatusID", 4}, {"Attack", 90}, {"Hp", 800}, {"Speed", 1.8}, {"Recover", 0.4}},
        });
        // The view has to be filled again after the base rows change. The detail panel is
        // refreshed by the taps instead.
        Await(View(0)->Init(UserManager::Parties[0]));
        EXPECT_EQ(View(0)->Units[0].StatusSpeedText->GetText(), c.general);
        EXPECT_EQ(View(0)->Units[1].StatusSpeedText->GetText(), c.twoDecimals);
        // The unit page's slot taps show each slot's unit in the detail panel.
        auto& list = hensei->HenseiUnitList;
        // The page opens on slot 1 and the loop ends on slot 1, so tapping slot 2 first means that
        // every tap moves to a different unit.
        ASSERT_TRUE(Tap(list->Slots[1].Tap));
        Frame(5);
        EXPECT_EQ(list->SpeedText->GetText(), c.twoDecimals);
        ASSERT_TRUE(Tap(list->Slots[0].Tap));
        Frame(5);
        EXPECT_EQ(list->SpeedText->GetText(), c.general);
    }
}

TEST_F(PartyView, TheViewShowsItsUnitsWeaponsAndAnEmptySlot) {
    const auto& view = *View(0);
    EXPECT_EQ(view.Units[0].NameText->GetText(), "リオ");
    EXPECT_EQ(view.Units[2].StatusStrangthText->GetText(), "3");
    EXPECT_EQ(party::SpriteName(view.Units[0].FrameImage), "RarityFrame_SSR");
    EXPECT_EQ(party::SpriteName(view.Units[1].AttributeImage), "Element_2");
    EXPECT_EQ(party::SpriteName(view.Units[2].TypeImage), "Type_Heal");
    EXPECT_EQ(party::SpriteName(view.Weapons[0].Image), "Weapon_5001");
    EXPECT_EQ(party::SpriteName(view.Weapons[0].Star), "rare_star01");
    // An empty weapon slot has its own frame picture, and the weapon image and star are switched
    // off so that nothing from an earlier weapon is left showing.
    EXPECT_EQ(party::SpriteName(view.Weapons[1].FrameImage), "Icon_WeaponNone");
    EXPECT_FALSE(view.Weapons[1].Image->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view.Weapons[1].Star->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view.Units[1].StatusSpeed2Text->GetText(), "(0秒)");
    // Weapon 21 (attack +10%) on unit 11: level 10, floor(1.05^9 * 100) = 155.
    EXPECT_EQ(view.Units[0].StatusPower2Text->GetText(), "(+15)");
}

// The attack, hp, rate and speed are the slot's figures before the weapon; rate is a whole
// percentage. The strings are the four bonus texts that should follow from them.
struct PreviewCase {
    std::string what;
    std::vector<J> abilities;  // 601 and the one after it
    int attack, hp, rate;
    float speed;
    std::string power, hp2, heal, interval;
    int changed;  // which text is green: 0 power, 1 hp, 2 heal, 3 interval, -1 none
};

TEST_F(PartyView, TheAbilityPreviewShowsTheWeaponsChangeInGreenAndTheRestNeutral) {
    // Attack up gives 10% of 162 = 16.2, shown as 16, and heal up gives 20% of 30 = 6. Attack
    // speed divides the interval: 2.0 / 1.25 = 1.6, a change of 0.4 s; 1.25 / 1.25 = 1.0, a change
    // of 0.25 s shown as 0.3; 0.7 / 2 = 0.35, shown as 0.4. In the last case ability 601 has Arg1
    // 1 and the bonus comes from 602 after it, 20% of 1000 hp.
    const PreviewCase cases[] = {
        {"attack up",
         {J{{"AbilityID", 601}, {"Category", 1}, {"Value", 10.0}}},
         162,
         1000,
         30,
         2.0f,
         "(+16)",
         "(+0)",
         "(+0)",
         "(0秒)",
         0},
        {"attack speed up",
         {J{{"AbilityID", 601}, {"Category", 13}, {"Value", 25.0}}},
         162,
         1000,
         30,
         2.0f,
         "(+0)",
         "(+0)",
         "(+0)",
         "(0.4秒)",
         3},
        {"an interval change of 0.25 s rounds half away from zero",
         {J{{"AbilityID", 601}, {"Category", 13}, {"Value", 25.0}}},
         162,
         1000,
         30,
         1.25f,
         "(+0)",
         "(+0)",
         "(+0)",
         "(0.3秒)",
         3},
        {"an interval change of 0.35 s",
         {J{{"AbilityID", 601}, {"Category", 13}, {"Value", 100.0}}},
         162,
         1000,
         30,
         0.7f,
         "(+0)",
         "(+0)",
         "(+0)",
         "(0.4秒)",
         3},
        {"heal up",
         {J{{"AbilityID", 601}, {"Category", 16}, {"Value", 20.0}}},
         162,
         1000,
         30,
         2.0f,
         "(+0)",
         "(+0)",
         "(+6%)",
         "(0秒)",
         2},
        {"another family",
         {J{{"AbilityID", 601}, {"Category", 1}, {"Value", 10.0}, {"Arg2", 2}}},
         162,
         1000,
         30,
         2.0f,
         "(+0)",
         "(+0)",
         "(+0)",
         "(0秒)",
         -1},
        {"another category",
         {J{{"AbilityID", 601}, {"Category", 3}, {"Value", 10.0}}},
         162,
         1000,
         30,
         2.0f,
         "(+0)",
         "(+0)",
         "(+0)",
         "(0秒)",
         -1},
        {"a following ability shows its own value",
         {J{{"AbilityID", 601}, {"Category", 3}, {"Value", 10.0}, {"Arg1", 1}},
          J{{"AbilityID", 602}, {"Category", 4}, {"Value", 20.0}}},
         162,
         1000,
         30,
         2.0f,
         "(+0)",
         "(+200)",
         "(+0)",
         "(0秒)",
         1},
    };
    // The two colours differ in both red and green, so comparing those two channels is enough to
    // tell them apart.
    const plat::Color neutral{0.294f, 0.129f, 0.129f, 1}, green{0, 0.8f, 0, 1};
    auto view = View(0);
    auto& slot = view->Units[0];
    for (const auto& c : cases) {
        // The abilities of the previous case are dropped first, so a row 602 from one case cannot
        // take part in another.
        ClientAbilityData::Unload();
        if (c.abilities.size() == 1)
            LoadRows<ClientAbilityData>({c.abilities[0]});
        else
            LoadRows<ClientAbilityData>({c.abilities[0], c.abilities[1]});
        // The figures go straight into the slot, past Init, so the preview is computed from
        // exactly the numbers of the case. They have to be in place before AddStatus reads them.
        slot.Attack = c.attack;
        slot.Hp = c.hp;
        slot.RecoverRate = c.rate;
        slot.Speed = c.speed;
        ClientWeaponData::Data weapon;
        weapon.AbilityID = 601;
        // AddStatus counts slots from 1, so this call changes Units[0].
        view->AddStatus(1, &weapon);
        const plat::Ref<plat::Text> texts[] = {slot.StatusPower2Text, slot.StatusHp2Text, slot.StatusHeal2Text,
                                               slot.StatusSpeed2Text};
        const std::string expected[] = {c.power, c.hp2, c.heal, c.interval};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texts[i]->GetText(), expected[i]) << c.what;
            const auto color = texts[i]->GetColor();
            // One text at most is green. With changed at -1 no index matches, and all four must be
            // neutral.
            const auto want = i == c.changed ? green : neutral;
            EXPECT_FLOAT_EQ(color.g, want.g) << c.what << " " << i;
            EXPECT_FLOAT_EQ(color.r, want.r) << c.what << " " << i;
        }
    }
    // A null weapon stands for an empty slot: the call is valid and gives the zero text.
    view->AddStatus(1, nullptr);
    EXPECT_EQ(slot.StatusSpeed2Text->GetText(), "(0秒)");
}

TEST_F(PartyView, AViewFilledThreeTimesOpensThePickPageOncePerTap) {
    // The shell's recording fake stands in for the pick list, so each opening is one journal entry.
    plat::GameObject::Create("Spy")->AddComponent<shellfakes::HenseiManager>();
    Frame();
    // Filling a view again must not add a second tap handler to its slots. If it did, the single
    // tap below would leave three entries in the journal.
    for (int i = 0; i < 3; ++i) Await(View(0)->Init(UserManager::Parties[0]));
    View(0)->GetGameObject()->SetActive(true);
    // The page is set to Party first, so that ending on Party_Unit can only come from the tap.
    ui->Controller->GoToNode("Party");
    // Entries noted while the scene was being prepared are discarded here, which leaves the
    // journal to the tap alone.
    ShellJournal::Take();
    ASSERT_TRUE(Tap(View(0)->Units[1].Object->GetComponent<plat::TapGesture>()));
    Frame(10);
    // The second slot has index 1 in the view but is passed to the pick list as slot 2.
    EXPECT_EQ(ShellJournal::Take(), (std::vector<std::string>{"HenseiManager.HenseiUnitList.View(2, true)"}));
    EXPECT_EQ(ui->Controller->ActiveNodeName(), "Party_Unit");

    // A gesture that belongs to none of the view's slots must end in the log line and not be taken
    // for a slot.
    auto stranger = plat::GameObject::Create("Stranger")->AddComponent<plat::TapGesture>();
    View(0)->TappedHandle(stranger, {});
    EXPECT_TRUE(Logged("Hensei Party Tap Error"));
}

}  // namespace
