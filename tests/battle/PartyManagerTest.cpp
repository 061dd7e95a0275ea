/*
 * Checks the party as a whole: its set-up from the player's sortie, the skill gauge, the
 * countdown, bench healing, switching and what follows a death. BuildParty creates only the units,
 * Running adds the enemy side and starts play, and the set-up tests call the battle's own
 * Initialize to cover the full path and its failures. Time advances either by awaiting TimerCount,
 * one step per call, or by Ticks, which lets the battle loop do the work. Passives, abilities and
 * queued draws are read during the build, so they have to be arranged before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/DamageCalc.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "tests/battle/PartyFixture.h"

using namespace plat;

namespace {

class PartyManager : public PartyFixture {
  protected:
    // The party built and the battle running, without the opening.
    void Running() {
        // The order matters: units and enemies exist and the timer is set before the change to
        // Play, since ticks count from then on. Clearing the recorded calls leaves each test only
        // those it causes itself.
        BuildParty();
        Await(trainers->Initialize());
        trainers->calls.clear();
        battle->questData = MasterRef<ClientMainQuestData::Data>(
            &ClientMainQuestData::Instance()->Find(UserManager::SallyStageID), ClientMainQuestData::ClassName);
        battle->BossCountDownTimer = 180.0f;
        battle->StateChange(BattleState::Play);
    }
    // n ticks of 100 ms of game time.
    void Ticks(int n) { AdvanceGameMs(100 * n); }
    float Gauge() const { return units->SkillGuage->Value(); }
};

TEST_F(PartyManager, KeepsSlotOrderAndTakesTheFirstActiveUnitFromTheDraw) {
    for (int draw : {0, 2}) {
        SCOPED_TRACE(draw);
        TearDown();
        SetUp();
        // The draw is taken while the party is built, so the value has to be queued before that.
        // It counts from zero: 2 picks slot 3.
        Rand().PushInt(draw);
        BuildParty();
        ASSERT_EQ(units->Units.size(), 3u);
        EXPECT_EQ(Slot(1)->UnitData->UnitID, 101);
        EXPECT_EQ(Slot(2)->UnitData->UnitID, 102);
        EXPECT_EQ(Slot(3)->UnitData->UnitID, 103);
        EXPECT_EQ(units->ActiveUnit, Slot(draw + 1));
        EXPECT_EQ(units->battleUnitUI->NameText->GetText(), Slot(draw + 1)->UnitData->Name);
    }
}

TEST_F(PartyManager, StartsTheGaugeFromThePassiveTheRankAndTheUnitsClampedAfterEachAddition) {
    struct Case {
        std::string name;
        int passive;      // SkillGuageUp_BattleStart's Value1
        float rankBonus;  // the rank row's SkillGuage
        float unitBonus;  // each unit's BattleStartSkillGuageUp
        float gauge;
    };
    // In the second case each unit's 10.7 is cut to 10 before it is added: 15 + 2.5 + 3 x 10 =
    // 47.5. In the third, 60 + 30 = 90 and the second unit's 30 already hits the ceiling of 100.
    const std::vector<Case> cases = {
        {"nothing", 0, 0.0f, 0.0f, 0.0f},
        {"a fractional rank bonus is kept, the units' totals are truncated", 15, 2.5f, 10.7f, 47.5f},
        {"above 100 stays at 100", 60, 0.0f, 30.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Passive 21 is left unlearned for 0, so that the first case starts with no passive at
        // all.
        if (c.passive) Learn({{21, c.passive, 0}});
        LoadRows<ClientPlayerExpData>({{{"Level", 1}, {"SkillGuage", c.rankBonus}}});
        Ability({AbilityRow(17, 17, c.unitBonus)});
        UnitAbilities({{{"UnitID", 101}, {"AbilityID", 17}},
                       {{"UnitID", 102}, {"AbilityID", 17}},
                       {{"UnitID", 103}, {"AbilityID", 17}}});
        BuildParty();
        EXPECT_FLOAT_EQ(Gauge(), c.gauge);
        EXPECT_FALSE(units->IsGuts);
    }
}

TEST_F(PartyManager, PlacesTheGaugeMarkersByCost) {
    LoadRows<ClientUnitSkillData>({{{"SkillID", 101}, {"Cost", 0}, {"IconName", "SkillIcon_101"}},
                                   {{"SkillID", 102}, {"Cost", 95}, {"IconName", "SkillIcon_102"}},
                                   {{"SkillID", 103}, {"Cost", 100}, {"IconName", "SkillIcon_103"}}});
    BuildParty();
    Frame();
    auto markers = units->SkillGuage->GetTransform()->GetChild(5);
    // Costs 0 and 100 mark the two ends. Cost 95 lands on 240, which is -300 + 9 x 60, so it
    // counts as nine full tens. A straight line would give 270.
    const float xs[] = {-300.0f, 240.0f, 300.0f};
    for (int no = 1; no <= 3; ++no) {
        // The markers are children 1 to 3, matching the slot numbers. Child 0 is not one of them.
        auto marker = markers->GetChild(no);
        EXPECT_EQ(marker->LocalPosition().x, xs[no - 1]) << no;
        EXPECT_EQ(marker->GetGameObject()->GetComponent<Image>()->GetSprite()->Name(),
                  "UnitIcon_" + std::to_string(100 + no));
    }
    EXPECT_TRUE(units->LifeRecoverGuage);
    EXPECT_EQ(units->LifeFrameUnit2->GetSprite()->Name(), "BattleUI_RecoveryFrame2");
}

TEST_F(PartyManager, AFullSetUpReadsThePassivesAfterTheirInit) {
    // Passive 42 gives the party its guts and 21 adds 15 to the gauge. With the rank's 3 that
    // makes the 18 expected below, which comes out only if the passives were ready when the party
    // read them.
    Learn({{42, 0, 10}, {21, 15, 0}});
    LoadRows<ClientPlayerExpData>({{{"Level", 1}, {"SkillGuage", 3.0}}});
    // Every asset at hand already: the loads still suspend, so Init comes before the party reads.
    LoadPartyBattle();
    // Holding the templates keeps them loaded during the set-up. They are released by hand
    // afterwards, because each load has to be paired with a release.
    std::vector<std::shared_ptr<Template>> held;
    for (const char* name : {"HenseiUnit", "UnitGuageReserve", "UnitSkillGuage", "Unit_101", "UnitParameter"})
        held.push_back(Await(loader->Load<Template>(name)));
    Await(battle->Initialize());
    for (const auto& t : held) loader->Release(t);
    // The error dialog is shown by scaling it up, so a scale of zero means that the set-up raised
    // no error.
    EXPECT_FALSE(errorDialog->GetTransform()->LocalScale().x > 0.0f);
    EXPECT_EQ(PassiveManager::Instance()->list.size(), 2u);
    EXPECT_GT(PassiveValues::DieHard(), 0.0f);
    EXPECT_TRUE(units->IsGuts);
    EXPECT_FLOAT_EQ(Gauge(), 18.0f);
    EXPECT_TRUE(battle->IsInitialize);
}

TEST_F(PartyManager, CountsDownToGameOverOnStep1800WithTheTextEmptyBelowHalfASecond) {
    Running();
    int steps = 0;
    std::vector<std::string> texts;
    // The limit of 2000 only ends the loop if the game over never comes. 180 s in steps of 0.1 s
    // make 1800.
    while (battle->CurrentState() != BattleState::GameOver && steps < 2000) {
        Await(battle->TimerCount());
        ++steps;
        // The last six texts cover the change: at 0.5 s left the text still rounds up to 1, from
        // 0.4 to 0.1 it is empty, and the final step writes 0.
        if (steps >= 1795) texts.push_back(battle->TimerText->GetText());
    }
    EXPECT_EQ(steps, 1800);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "", "", "", "", "0"}));
}

TEST_F(PartyManager, FillsTheGaugeByAnEighthOfTheRatePerStep) {
    Learn({{241, 50, 0}});  // SkillGuageRateUp_2xSpeed at double speed
    Running();
    battle->SpeedChange(2);
    const float before = Gauge();
    Await(battle->TimerCount());
    // The passive's 50 raises the rate from 1 to 1.5, so one step adds 0.1875. The timer stands at
    // 179.9 by then and still reads 180.
    EXPECT_FLOAT_EQ(Gauge() - before, 0.125f * 1.5f);
    EXPECT_EQ(battle->TimerText->GetText(), "180");
}

TEST_F(PartyManager, HealsTheLivingBenchOnThe51stCountedTickOnly) {
    Running();
    auto active = units->ActiveUnit;
    std::vector<Ref<UnitController>> bench;
    for (const auto& unit : units->Units)
        if (unit != active) bench.push_back(unit);
    for (const auto& unit : units->Units) unit->Hp = 500;
    bench[1]->IsDead = true;
    // These thirty ticks must not count towards the heal. If they did, it would come during the
    // fifty that follow.
    battle->StateChange(BattleState::Pause);
    Ticks(30);
    battle->StateChange(BattleState::Play);
    Ticks(50);
    EXPECT_EQ(bench[0]->Hp, 500) << "50 counted ticks";
    EXPECT_NEAR(battle->BossCountDownTimer, 175.0f, 0.01f) << "ticks outside the fight count nothing";
    Ticks(1);
    // floor(1 x ((0 + 1) x (0.1 x 1000))) = 100
    EXPECT_EQ(bench[0]->Hp, 600);
    EXPECT_EQ(bench[1]->Hp, 500) << "a dead unit is not healed";
    EXPECT_EQ(active->Hp, 500) << "nor the active one";
    bench[0]->Hp = 950;
    // The count starts afresh after a heal, so the next one again takes 51 ticks. 950 + 100 is
    // then cut to the maximum.
    Ticks(51);
    EXPECT_EQ(bench[0]->Hp, 1000) << "capped at HpMax";
}

TEST_F(PartyManager, MarksAUnitOnceTheGaugeReachesItsCost) {
    Running();
    auto unit = Slot(1);
    units->SkillGuage->SetValue(40.0f);
    Ticks(1);
    EXPECT_TRUE(unit->IsSkill);
    EXPECT_EQ(unit->SkillImage->GetSprite()->Name(), "SkillIcon_101_On");
    // Emptying the image serves as a probe: a sprite would reappear if the tick loaded the icon
    // again.
    unit->SkillImage->SetSprite(nullptr);
    Ticks(1);
    EXPECT_FALSE(unit->SkillImage->GetSprite()) << "a marked unit is not reloaded";
    // Falling below the cost takes the mark away and loads the off icon, so the mark follows the
    // gauge in both directions.
    units->SkillGuage->SetValue(10.0f);
    Ticks(1);
    EXPECT_FALSE(unit->IsSkill);
    EXPECT_EQ(unit->SkillImage->GetSprite()->Name(), "SkillIcon_101_Off");
}

TEST_F(PartyManager, ASwitchBlockLastsTheTickThatSeesItAndTwentyMore) {
    Running();
    units->IsChangeDisable = true;
    // The first tick only notices the block and marks it as running. After nineteen more it still
    // holds, and the 21st tick clears both flags.
    Ticks(1);
    EXPECT_TRUE(units->IsChangeActive);
    Ticks(19);
    EXPECT_TRUE(units->IsChangeDisable);
    Ticks(1);
    EXPECT_FALSE(units->IsChangeDisable);
    EXPECT_FALSE(units->IsChangeActive);
}

TEST_F(PartyManager, ActiveChangeSwitchesInItsStepsAndShowsThePinchFromThirtyPercent) {
    // Against a maximum of 100, these are the last value that counts as pinch and the first that
    // does not.
    for (int hp : {30, 31}) {
        SCOPED_TRACE(hp);
        TearDown();
        SetUp();
        Rand().PushInt(0);
        Running();
        auto outgoing = Slot(1), incoming = Slot(2);
        incoming->HpMax = 100;
        incoming->Hp = hp;
        // The await covers the switch itself. The outgoing unit's waiting time runs on afterwards,
        // which is why it is still blocked below.
        Await(units->ActiveChange(incoming));
        EXPECT_EQ(units->ActiveUnit, incoming);
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        EXPECT_NE(BattleLog().find("戻れ！ Tavi！"), std::string::npos) << BattleLog();
        EXPECT_EQ(units->PinchEff->IsPlaying(), hp == 30);
        EXPECT_EQ(MissionManager::Instance()->mission->UnitChangeCount, 1);
        EXPECT_EQ(units->battleUnitUI->NameText->GetText(), "Kel");
        const auto& panel = *units->battleUnitUI;
        ASSERT_TRUE(panel.Eff && panel.AttackAttributeSprite);
        EXPECT_EQ(panel.Eff->GetTransform()->Parent(), panel.AttackAttributeSprite->GetTransform())
            << "the clash wave sits on the attack element image";
        EXPECT_EQ(incoming->StateImage->GetSprite()->Name(), "Battle_UnitIcon_Select");
        EXPECT_EQ(outgoing->StateImage->GetSprite()->Name(), "Battle_UnitIcon_OK");
        EXPECT_FALSE(outgoing->StateImage->Enabled());
        // The enemy is told to work out its matchup again, exactly once, because its opponent has
        // changed.
        EXPECT_EQ(trainers->calls, (std::vector<std::string>{"CheckTrainerToUnitWeakness"}));
        EXPECT_TRUE(outgoing->IsChangeWait);
        AdvanceGameMs(2100);
        EXPECT_FALSE(outgoing->IsChangeWait) << "released two seconds after it left";
    }
}

TEST_F(PartyManager, ActiveChangeDoesNothingForTheActiveUnitOrAfterTheBattle) {
    Rand().PushInt(0);
    Running();
    // Slot 1 is active through the draw of 0, so this asks for a switch to the unit already in
    // front.
    Await(units->ActiveChange(Slot(1)));
    EXPECT_EQ(MissionManager::Instance()->mission->UnitChangeCount, 0);
    battle->StateChange(BattleState::GameOver);
    Await(units->ActiveChange(Slot(2)));
    EXPECT_EQ(units->ActiveUnit, Slot(1));
    EXPECT_EQ(BattleLog().find("戻れ！"), std::string::npos);
}

TEST_F(PartyManager, DeadCheckQueuesTheFirstLivingUnitBySlotOrLosesWithAllThree) {
    // Slot 3 is the one to fall. With slot 1 marked dead as well, slot 2 is the only replacement
    // left.
    Rand().PushInt(2);
    Running();
    Slot(1)->IsDead = true;
    trainers->calls.clear();
    // Kept as a task so that the state during the fall can be seen: the battle is already in
    // PlayerDead and the enemy frozen, but no switch is queued.
    auto falls = units->DeadCheck();
    EXPECT_EQ(battle->CurrentState(), BattleState::PlayerDead);
    EXPECT_EQ(trainers->calls, (std::vector<std::string>{"Freeze Lumo"}));
    EXPECT_TRUE(battle->actionQueue.empty()) << "queued only once the fall has played";
    Await(falls);
    EXPECT_TRUE(Slot(2)->IsChangeWait);
    ASSERT_TRUE(RunUntil([&] { return units->ActiveUnit == Slot(2); })) << "the loop serves the queued switch";
    // The second half starts from an empty queue, so the check at the end can show that a defeat
    // queues nothing.
    battle->actionQueue.clear();

    units->ActiveUnit = Slot(2);
    Slot(2)->IsDead = true;
    Slot(3)->IsDead = true;
    Await(units->DeadCheck());
    EXPECT_EQ(battle->CurrentState(), BattleState::GameOver);
    EXPECT_TRUE(battle->actionQueue.empty());
}

TEST_F(PartyManager, AShortSortieAnEmptyEntryOrAMissingRowEndsInTheSetUpFailurePath) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"two units", [] { UserManager::MissionUnitData.pop_back(); }, "The sortie has 2 units, not 3"},
        {"an empty entry", [] { UserManager::MissionUnitData[1] = nullptr; }, "The sortie's unit 2 is empty"},
        {"a unit without its row", [] { UserManager::MissionUnitData[2]->UnitID = 999; },
         "No ClientUnitData row for id 999"},
        {"an ability without its row",
         [] {
             UnitAbilities({{{"UnitID", 102}, {"AbilityID", 77}}});
         },
         "No ClientAbilityData row for id 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // This has to come after SetUp, which lays down the normal sortie, and before the battle
        // reads it. Each case damages one thing only, so the logged cause is unambiguous.
        c.arrange();
        LoadPartyBattle();
        Await(battle->Initialize());
        EXPECT_FALSE(battle->IsInitialize);
        // The dialog opens over some frames after Initialize has returned, so it is waited for.
        EXPECT_TRUE(RunUntil([&] { return errorDialog->GetTransform()->LocalScale().x > 0.0f; }));
        EXPECT_EQ(Log().Count(plat::log::Level::Error, "Battle set-up failed at the sides: " + c.cause), 1);
    }
}

TEST_F(PartyManager, AnUnheldWeaponCostsItsAbilitiesWithOneLogLine) {
    LoadRows<ClientWeaponData>({{{"WeaponID", 1}, {"AbilityID", 11}}});
    Ability({AbilityRow(11, 1, 20)});
    // The weapon's row and its ability both exist. Only the serial 777 is absent from the player's
    // weapons, so the missing ability can come from nothing else.
    UserManager::MissionUnitData[0]->WeaponSN = 777;
    BuildParty();
    EXPECT_TRUE(Slot(1)->Abilities.empty());
    EXPECT_EQ(Slot(1)->Attack, 100);
    EXPECT_EQ(Log().Count(plat::log::Level::Warning,
                          "Unit 101 carries weapon 777, which the player does not hold; no weapon abilities"),
              1);
}

}  // namespace

namespace {

TEST_F(PartyManager, TheMatchupAnimationMovesBothPanelsImagesByTheMatchup) {
    Running();
    auto image = [](const char* name) { return plat::GameObject::Create(name)->AddComponent<plat::Image>(); };
    auto& panel = trainers->battleTrainerUI;
    // The images are made here and assigned to the enemy's panel by hand. The defence image starts
    // hidden, because the animation is expected to show it for a good matchup only.
    panel.AttackAttributeSprite = image("TrainerAttackAttribute");
    panel.DefenceAttributeSprite = image("TrainerDefenceAttribute");
    panel.DefenceAttributeSprite->GetGameObject()->SetActive(false);
    const auto trainerX = [&] { return panel.AttackAttributeSprite->GetTransform()->LocalPosition().x; };
    const auto unitX = [&] { return units->battleUnitUI->AttackAttributeSprite->GetTransform()->LocalPosition().x; };
    std::vector<WeaknessState> seen;
    for (int slot : {1, 2, 3}) {
        // Set directly instead of through ActiveChange, which would bring its own steps and
        // waiting times into the animation being measured.
        units->ActiveUnit = Slot(slot);
        const auto state = DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer);
        SCOPED_TRACE(static_cast<int>(state));
        seen.push_back(state);
        units->TargetRateAttack();
        if (state == WeaknessState::Good) {
            EXPECT_TRUE(panel.DefenceAttributeSprite->GetGameObject()->ActiveSelf());
        }
        // 50 ms in, the images are on their way. The unit's moves left in each matchup, the
        // trainer's joins it when weak and stays put when good.
        AdvanceGameMs(50);
        EXPECT_LT(unitX(), 0.0f);
        if (state == WeaknessState::Weak) {
            EXPECT_LT(trainerX(), 0.0f) << "both images move together";
        }
        if (state == WeaknessState::Good) {
            EXPECT_EQ(trainerX(), 0.0f);
        }
        // After 800 ms in all, both images are back at zero and the defence image is hidden again,
        // which the next slot needs as its starting state.
        AdvanceGameMs(750);
        EXPECT_EQ(unitX(), 0.0f);
        EXPECT_EQ(trainerX(), 0.0f) << "the trainer's image ends where it started";
        EXPECT_FALSE(panel.DefenceAttributeSprite->GetGameObject()->ActiveSelf());
    }
    // The slots meet the matchups in no particular order, so the list is sorted before comparing.
    // Equality then shows that each of the three states came up exactly once.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<WeaknessState>{WeaknessState::Weak, WeaknessState::Normal, WeaknessState::Good}))
        << "the three units' elements meet the monster in the three ways";
}

}  // namespace
