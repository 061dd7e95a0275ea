/*
 * Checks what an enemy monster does on its pass, which comes once per 100 ms of game time: the
 * attack gauge, buff timers, poison, charge animation and voices, the damage preview and the rules
 * that switch monsters. The base fixture puts a rock monster with a 3 s charge against a rock
 * unit. Strikes go to a recorder and random draws are queued by the test, so each outcome is fixed
 * beforehand. Many waits stop at half a pass, such as 3050 ms for 30 passes, so that a check never
 * lands on a pass boundary. Two derived fixtures add a monster built from table rows and the
 * widgets of the trainer panel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/enemy/BattleEnemyContent.h"
#include "battle/enemy/TrainerSound.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/player/BattleEnemyData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/time/Time.h"
#include "tests/battle/enemy/TrainerFixture.h"
#include "tests/support/TestLog.h"

namespace {

// The strikes the monster sent to the active unit.
class StrikeRecorder : public ITrainerStrike {
  public:
    std::vector<std::string> strikes;
    // Keeps the hit as text so that a test can compare a whole sequence of strikes at once. The
    // unit struck is left out, so these records cannot tell one target from another.
    void Damage(UnitController&, float rate, int type, bool isSuperDeadly) override {
        // std::to_string writes six decimals, so the first four characters keep two of them: 1.25
        // gives "1.25" and 1.0 gives "1.00". A rate of 10 or more would keep only one.
        strikes.push_back("Damage " + std::to_string(rate).substr(0, 4) + " " + std::to_string(type) + " " +
                          (isSuperDeadly ? "true" : "false"));
    }
    void Miss(UnitController&) override { strikes.push_back("Miss"); }
};

// Base for the tests here and for the two fixtures below. Whatever it changes in static state (the
// strike receiver and the player's level) has to be put back in TearDown, or it would reach the
// next test in the process.
class TrainerTickTest : public TrainerFixture {
  protected:
    StrikeRecorder recorder;
    // The receiver that was installed before the test. TearDown puts it back, because the recorder
    // dies with the fixture and the static pointer would otherwise outlive it.
    ITrainerStrike* saved = nullptr;
    plat::Ref<TrainerController> trainer;
    TrainerEnemyAI ai;
    std::unique_ptr<plat::testing::TestLog> log;

    // Order matters: the base fixture comes first because it supplies the managers used below, and
    // the battle enters Play only once the monster, its AI and the active unit are in place, so
    // the first pass finds them complete.
    void SetUp() override {
        TrainerFixture::SetUp();
        log = std::make_unique<plat::testing::TestLog>();
        BattleEnemyContent::Register();
        // The row matches the player level set on the next line, and its rate of 0 keeps the level
        // from adding to attack figures.
        LoadRows<ClientPlayerExpData>({{{"Level", 7}, {"AttackRate", 0.0f}}});
        UserManager::Player->Level = 7;
        LoadRows<ClientAbilityData>({});
        saved = TrainerController::Strike();
        // Strike() hands back a reference to the static pointer, so assigning to the call replaces
        // the receiver for every monster.
        TrainerController::Strike() = &recorder;
        trainer = AddTrainer(1);
        // A 3 s charge with a 2 s clip gives the playback speed of 2/3 that the freeze test
        // expects.
        trainer->Speed = 3.0f;
        trainer->BaseAnimationTime = 2.0f;
        trainer->eventTiming = 100.0f;  // no attack voice unless a test asks for one
        // An ordinary charge: no deadly blow and a rate of 1, which the recorder shows as "Damage
        // 1.00 0 false".
        trainer->SkillCheck = {false, 1.0f};
        trainer->IsAppear = true;
        trainer->EnemyAI = &ai;
        ai.Init(*trainer, trainer->TrainerData);
        manager->ActiveTrainer = trainer;
        SetActiveUnit(1);
        battle->StateChange(BattleState::Play);
        Frame();
    }

    void TearDown() override {
        TrainerController::Strike() = saved;
        log.reset();
        UserManager::Player->Level = 0;
        TrainerFixture::TearDown();
    }

    // Gives the monster a buff that lasts for the given seconds, or one that never runs out when
    // time is 0 or below. The returned pointer shares the object with the monster's list, so a
    // test can watch Time count down in it.
    std::shared_ptr<BuffData> AddBuff(plat::Ref<TrainerController> to, AbilityCategory category, float value,
                                      float time = 0.0f) {
        auto buff = std::make_shared<BuffData>();
        buff->Category = static_cast<int32_t>(category);
        buff->Value = value;
        buff->KeepType = time > 0.0f ? BuffData::kKeepTimed : BuffData::kKeepPermanent;
        buff->Time = time;
        to->Buffs.Add(buff);
        return buff;
    }
};

// With a 3 s charge and steps of 0.1 the strike would fall on pass 30 in exact arithmetic, but the
// float sum is still short there and one more pass is needed. The waits end at 3050 and 3150 ms,
// on either side of pass 31, and the gauge must be back at 0 after the strike.
TEST_F(TrainerTickTest, TheStrikeFallsOnTheThirtyFirstPassOfACharge) {
    AdvanceGameMs(3050);
    EXPECT_TRUE(recorder.strikes.empty()) << "30 passes sum to just below 3.0";
    AdvanceGameMs(100);
    EXPECT_EQ(recorder.strikes, std::vector<std::string>{"Damage 1.00 0 false"});
    EXPECT_TRUE(log->Contains("Enemy攻撃2！"));
    EXPECT_FLOAT_EQ(trainer->time, 0.0f);
}

TEST_F(TrainerTickTest, AtDoubleSpeedTheStrikeFallsAfterHalfTheRealTime) {
    plat::Time::SetTimeScale(2.0f);
    // 1500 ms of real time at scale 2 is 3000 ms of game time, or 30 passes, one short of the
    // strike. The next 100 ms bring two more passes, and the strike falls on the first of them.
    AdvanceMs(1500);
    EXPECT_TRUE(recorder.strikes.empty());
    AdvanceMs(100);
    EXPECT_EQ(recorder.strikes.size(), 1u);
    // The time scale is global, so it is set back for the tests that follow. The checks above are
    // EXPECT, which lets the body run on to this line even when one of them fails.
    plat::Time::SetTimeScale(1.0f);
}

// The two percentages are added up before they act: 50 - 20 = +30 %, so one pass moves the gauge
// by 0.1 * 1.3 = 0.13. Applying them one after the other would give 0.1 * 1.5 * 0.8 = 0.12.
TEST_F(TrainerTickTest, SpeedBuffsChangeTheGaugeStep) {
    AddBuff(trainer, AbilityCategory::AttackSpeedUp, 50);
    AddBuff(trainer, AbilityCategory::AttackSpeedDown, 20);
    AdvanceGameMs(150);
    EXPECT_FLOAT_EQ(trainer->time, 0.13f);
}

// Each wait of 500 ms would hold five passes, so a gauge still at 0 shows that none moved it. The
// last part returns to Play first, so that only IsDead can be what stops the monster.
TEST_F(TrainerTickTest, NoPassOutsideTheThreeFightingStates) {
    for (BattleState state :
         {BattleState::SkillActivation, BattleState::UnitChange, BattleState::TrainerDead, BattleState::Pause}) {
        battle->StateChange(state);
        AdvanceGameMs(500);
        EXPECT_FLOAT_EQ(trainer->time, 0.0f) << static_cast<int>(state);
    }
    battle->StateChange(BattleState::Play);
    trainer->IsDead = true;
    AdvanceGameMs(500);
    EXPECT_FLOAT_EQ(trainer->time, 0.0f) << "after the knock-out";
}

TEST_F(TrainerTickTest, AnAccuracyDebuffDrawsBetweenAMissAndAHit) {
    AddBuff(trainer, AbilityCategory::AttackAccDown, 30);
    // A debuff of 30 makes a draw of 0.30 a miss and 0.31 a hit, so the limit itself counts as a
    // miss. Each draw is queued just before the charge that uses it: the strikes fall on passes 31
    // and 62, at 3100 and 6200 ms.
    draws->PushFloat(0.3f);
    AdvanceGameMs(3150);
    draws->PushFloat(0.31f);
    AdvanceGameMs(3100);
    EXPECT_EQ(recorder.strikes, (std::vector<std::string>{"Miss", "Damage 1.00 0 false"}));
    EXPECT_TRUE(log->Contains("Enemy攻撃1！"));
    EXPECT_FALSE(log->Contains("Enemy攻撃2！"));
}

// Buff timers run for a monster that is not the active one, while its gauge stays at 0. Float
// rounding decides the last pass: 3 s needs 31 steps of 0.1 instead of 30, yet 10 s is used up
// after exactly 100. The waits add up to 3050, 3150, 9950 and 10050 ms, just before and just after
// each of the two ends.
TEST_F(TrainerTickTest, AWaitingMonstersTimedBuffsRunOutWhileItsGaugeStands) {
    auto waiting = AddTrainer(2);
    waiting->Speed = 3.0f;
    auto shortBuff = AddBuff(waiting, AbilityCategory::AttackUp, 10, 3.0f);
    auto longBuff = AddBuff(waiting, AbilityCategory::AttackDown, 10, 10.0f);
    AdvanceGameMs(3050);
    EXPECT_EQ(waiting->Buffs.Count(), 2);
    AdvanceGameMs(100);
    EXPECT_EQ(waiting->Buffs.Count(), 1) << "a 3 s buff leaves on the 31st pass";
    AdvanceGameMs(6800);
    EXPECT_EQ(waiting->Buffs.Count(), 1);
    AdvanceGameMs(100);
    EXPECT_EQ(waiting->Buffs.Count(), 0) << "a 10 s buff leaves on the 100th pass";
    EXPECT_FLOAT_EQ(waiting->time, 0.0f);
}

// Poison takes its percentage from the HP left, not from the maximum: 10 % of 500 leaves 450, and
// 10 % of 450 leaves 405. The buff lasts only 1 s, so all three hits come after it has left the
// list. With 1 HP left the monster stays at 1.
TEST_F(TrainerTickTest, PoisonHurtsEveryThirtyOnePassesAndNeverKnocksOut) {
    auto waiting = AddTrainer(2);
    waiting->Hp = waiting->HpMax = 500;
    Frame();  // started: it observes its buffs
    AddBuff(waiting, AbilityCategory::PoisonDebuff, 10, 1.0f);
    AdvanceGameMs(3050);
    EXPECT_EQ(waiting->Hp, 500);
    AdvanceGameMs(100);
    EXPECT_EQ(waiting->Hp, 450);
    EXPECT_EQ(waiting->Buffs.Count(), 0) << "the poison buff has ended; its damage goes on";
    AdvanceGameMs(3100);
    EXPECT_EQ(waiting->Hp, 405);
    waiting->Hp = 1;
    AdvanceGameMs(3100);
    EXPECT_EQ(waiting->Hp, 1);
}

TEST_F(TrainerTickTest, TheChargeKindChoosesStateEffectAndVoices) {
    struct Case {
        // Goes into SkillCheck: whether the charge is a deadly blow, and its damage rate.
        std::pair<bool, float> draw;
        const char* state;
        // Voice expected at the start of the charge; an empty string means that none is played.
        const char* wait;
        const char* strike;
        const char* gauge;
        int blow;  // 0 none, 1 the 1.25 effect, 2 the 1.5 effect
    };
    auto figure = plat::GameObject::Create("Figure")->AddComponent<plat::Animation>();
    for (const char* s : {"WaitAttack", "WaitAttack1", "WaitAttack2"})
        figure->AddClip(plat::AnimationClip::Make(s, 2.0f), s);
    trainer->TrainerAnim = figure;
    auto sound = trainer->GetGameObject()->AddComponent<TrainerSound>();
    // The new row gives monster 1 a sound bank. TrainerData is looked up again afterwards so that
    // the monster holds the reloaded row, and the sound is set up only after that.
    LoadRows<ClientEnemyData>({{{"EnemyID", 1}, {"Element", 1}, {"Sound", "Enemy3001"}}});
    trainer->TrainerData = ClientEnemyData::Instance()->Find(1);
    Await(sound->Init(*trainer, 1));
    trainer->Voices = sound.Get();
    // Moves the attack voice to the very start of the charge, so the single pass run for each case
    // already plays it.
    trainer->eventTiming = 0.0f;
    auto gauge = plat::GameObject::Create("SliderSprite")->AddComponent<plat::Image>();
    manager->battleTrainerUI.SliderSprite = gauge;
    // The numbers in the object names are not the drawn rates: a draw of 1.25 has to start
    // DeathBlow1 and a draw of 1.5 DeathBlow2.
    trainer->DeathBlow1 = plat::GameObject::Create("Enemy_Deathblow_1.5")->AddComponent<plat::ParticleSystem>();
    trainer->DeathBlow2 = plat::GameObject::Create("Enemy_Deathblow_2.0")->AddComponent<plat::ParticleSystem>();
    for (const Case& c :
         {Case{{false, 1.0f}, "WaitAttack", "", "VoAttack", "Battle_AttackSpeed_Guage_E", 0},
          Case{{true, 1.25f}, "WaitAttack1", "VoCriticalWait15", "VoCritical15", "Battle_AttackSpeed_Guage_E1", 1},
          Case{{true, 1.5f}, "WaitAttack2", "VoCriticalWait20", "VoCritical20", "Battle_AttackSpeed_Guage_E2", 2}}) {
        // Puts the monster back to the start of a charge. Without this the clip, particles, voice
        // flag and log of one case would still be there in the next, and the checks could pass on
        // leftovers.
        figure->Stop();
        trainer->DeathBlow1->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
        trainer->DeathBlow2->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
        trainer->SkillCheck = c.draw;
        trainer->isFirst = true;
        trainer->IsVoiceAttack = false;
        trainer->time = 0.0f;
        plat::AudioLog::Clear();
        AdvanceGameMs(100);
        EXPECT_TRUE(figure->IsPlaying(c.state)) << c.state;
        EXPECT_EQ(gauge->GetSprite() ? gauge->GetSprite()->Name() : "", c.gauge) << c.state;
        EXPECT_EQ(trainer->DeathBlow1->IsPlaying(), c.blow == 1) << c.state;
        EXPECT_EQ(trainer->DeathBlow2->IsPlaying(), c.blow == 2) << c.state;
        std::vector<std::string> voices;
        for (const auto& r : plat::AudioLog::Records())
            if (r.Kind == plat::AudioAction::Play) voices.push_back(r.Clip);
        // Order counts in this comparison: the waiting voice, if there is one, then "Attack", then
        // the voice of the strike.
        std::vector<std::string> expected;
        if (*c.wait) expected.push_back(c.wait);
        expected.push_back("Attack");
        expected.push_back(c.strike);
        EXPECT_EQ(voices, expected) << c.state;
    }
}

// A freeze sets the clip's speed to 0, and the release must bring back the speed of this charge, 2
// s of clip over 3 s of gauge = 2/3, not the default of 1. A release without a freeze before it
// must leave the animation able to start as usual.
TEST_F(TrainerTickTest, ResumingAfterAFreezeKeepsTheChargeSpeed) {
    auto figure = plat::GameObject::Create("Figure")->AddComponent<plat::Animation>();
    figure->AddClip(plat::AnimationClip::Make("WaitAttack", 2.0f), "WaitAttack");
    trainer->TrainerAnim = figure;
    trainer->StopAnimation(false);  // nothing remembered: nothing changes
    AdvanceGameMs(150);
    ASSERT_TRUE(figure->IsPlaying("WaitAttack"));
    trainer->StopAnimation(true);
    EXPECT_FLOAT_EQ(figure->GetState("WaitAttack")->Speed(), 0.0f);
    trainer->StopAnimation(false);
    EXPECT_FLOAT_EQ(figure->GetState("WaitAttack")->Speed(), 2.0f / 3.0f);
}

}  // namespace

namespace {

// Builds a monster from table rows through its own Initialize, where the base fixture sets the
// fields by hand. The hand-made monster of the base still exists beside it.
class TrainerSetUpTest : public TrainerTickTest {
  protected:
    // Loads one row into each table, names the enemy in the mission list, then loads the prefab
    // and initializes it. Rows and list must be there before Initialize, which takes its stats
    // from them. Only the base speed and the level vary.
    plat::Ref<TrainerController> Build(int speedBase, int level) {
        LoadRows<ClientEnemyBaseStatusData>(
            {{{"EnemyBaseStatusID", 1}, {"Attack", 100}, {"Speed", speedBase}, {"Hp", 500}}});
        LoadRows<ClientEnemyLevelStatusData>(
            {{{"EnemyLevelStatusID", 1}, {"AttackRate", 0.1f}, {"SpeedRate", 0.1f}, {"HpRate", 0.0f}}});
        LoadRows<ClientEnemyData>({{{"EnemyID", 3001},
                                    {"Element", 1},
                                    {"Level", level},
                                    {"BaseStatusID", 1},
                                    {"LevelStatusID", 1},
                                    {"Rarerity", 3},
                                    {"Prefab", "Enemy_3001"},
                                    {"BattleIcon", "TrainerIcon_3001"},
                                    {"Sound", "Enemy3001"}}});
        auto entry = std::make_shared<BattleEnemyData>();
        entry->EnemyID = 3001;
        UserManager::MissionEnemyData = {entry};
        auto monster = Await(loader->LoadInstantiate<TrainerController>("TrainerUnit"));
        Await(monster->Initialize(1));
        return monster;
    }

    void TearDown() override {
        // The mission list is static, so it is emptied here and the next test does not find this
        // monster in it.
        UserManager::MissionEnemyData = {};
        TrainerTickTest::TearDown();
    }
};

// Level 2 applies each rate once: attack 100 * 1.1 = 110, HP 500 * 1.0 = 500. Speed is a charge
// time and shrinks with the level: 4 * 0.9 = 3.6.
TEST_F(TrainerSetUpTest, TheSetUpScalesStatsAndReadsTheChargeClip) {
    auto monster = Build(4, 2);
    EXPECT_EQ(monster->Attack, 110);
    EXPECT_EQ(monster->HpMax, 500);
    EXPECT_FLOAT_EQ(monster->Speed, 3.6f);
    EXPECT_FLOAT_EQ(monster->BaseAnimationTime, 2.0f);
    EXPECT_FLOAT_EQ(monster->eventTiming, 0.5f);
    ASSERT_TRUE(monster->DeathBlow1);
    ASSERT_TRUE(monster->DeathBlow2);
    EXPECT_EQ(sound->Voice[75] ? sound->Voice[75]->Name() : "", "VoAttack");
}

TEST_F(TrainerSetUpTest, TheAttackVoiceFallsOnceAtTheChargeEventScaledByItsSpeed) {
    auto monster = Build(4, 1);
    monster->IsAppear = true;
    manager->ActiveTrainer = monster;
    plat::AudioLog::Clear();
    auto voices = [] {
        int n = 0;
        for (const auto& r : plat::AudioLog::Records()) n += r.Kind == plat::AudioAction::Play && r.Clip == "VoAttack";
        return n;
    };
    // Pass by pass, as the gauge moves.
    for (int pass = 1; pass <= 12; ++pass) {
        // Waits for the gauge to move instead of for a span of time, so the count of passes is
        // exact whatever the frame length. The voice must come on pass 8 and still have played
        // only once by pass 12.
        const float before = monster->time;
        ASSERT_TRUE(RunUntil([&] { return monster->time != before; })) << "pass " << pass;
        EXPECT_EQ(voices(), pass < 8 ? 0 : 1) << "pass " << pass;
    }
    // 2 s of clip stretched over the 4 s charge of a level 1 monster: 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(monster->animationSpeed, 0.5f);
}

}  // namespace

namespace {

// Adds the damage preview and the rate label to the trainer panel. They are attached after the
// base SetUp, since the manager that holds the panel comes from there.
class TrainerPanelTest : public TrainerTickTest {
  protected:
    plat::Ref<plat::Text> preview;
    plat::Ref<plat::Image> rate;

    void SetUp() override {
        TrainerTickTest::SetUp();
        preview = plat::GameObject::Create("TargetTempDamageText")->AddComponent<plat::Text>();
        rate = plat::GameObject::Create("RateSprite")->AddComponent<plat::Image>();
        manager->battleTrainerUI.TargetTempDamageText = preview;
        manager->battleTrainerUI.RateSprite = rate;
    }

    std::string RateName() const { return rate->GetSprite() ? rate->GetSprite()->Name() : ""; }
};

TEST_F(TrainerPanelTest, ThePreviewIsColouredAndTheRateLabelFollowsMatchupChanges) {
    struct Case {
        int unitElement;
        plat::Color colour;
        const char* label;
    };
    // The monster is rock (1).
    for (const Case& c : {Case{1, {0.196f, 0.431f, 1.0f, 1.0f}, "BattleText_75"},
                          Case{3, {1.0f, 0.784f, 0.196f, 1.0f}, "BattleText_100"},
                          Case{2, {1.0f, 0.117f, 0.215f, 1.0f}, "BattleText_150"}}) {
        // Changing only the unit must be enough to refresh both widgets; the monster stays the
        // same through the loop.
        SetActiveUnit(c.unitElement);
        AdvanceGameMs(300);  // the first sprite of an atlas takes a few frames
        const plat::Color got = preview->GetColor();
        EXPECT_FLOAT_EQ(got.r, c.colour.r) << "unit " << c.unitElement;
        EXPECT_FLOAT_EQ(got.g, c.colour.g) << "unit " << c.unitElement;
        EXPECT_FLOAT_EQ(got.b, c.colour.b) << "unit " << c.unitElement;
        EXPECT_EQ(RateName(), c.label) << "unit " << c.unitElement;
    }
    // A monster of the fourth element is Hyper: red, and the label of the last matchup stays.
    trainer->TrainerData = ClientEnemyData::Instance()->Find(4);
    SetActiveUnit(1);
    AdvanceGameMs(300);
    // Green alone tells the three colours apart (0.431, 0.784 and 0.117). Unit 1 gave blue against
    // the rock monster, so red here comes from the fourth element and is not just left over from
    // the unit before.
    EXPECT_FLOAT_EQ(preview->GetColor().g, 0.117f);
    EXPECT_EQ(RateName(), "BattleText_150");
    EXPECT_FALSE(preview->GetText().empty());
}

TEST_F(TrainerPanelTest, ThePreviewUsesNoChargeOfTheUnitsCountedCut) {
    auto cut = std::make_shared<BuffData>();
    cut->Category = static_cast<int32_t>(AbilityCategory::DamageCutCount);
    cut->Value = 50.0f;
    cut->KeepType = BuffData::kKeepPermanent;
    cut->Count = 2;
    units->ActiveUnit->Buffs.Add(cut);
    // A real attack value, so that there is damage for the cut to reduce while the preview is
    // worked out.
    trainer->Attack = 100;
    AdvanceGameMs(1000);
    EXPECT_FALSE(preview->GetText().empty());
    EXPECT_EQ(cut->Count, 2) << "ten previews, no charge used";
    EXPECT_EQ(units->ActiveUnit->Buffs.Count(), 1);
}

// Time1 is 2, so the first pass only counts and the second draws and switches. The draws are
// queued between the two: 0.0 wins against the rate of 1.0, and 0 picks the first candidate.
// ChangeTimeWeakness back at 0 marks the switching pass, and gauge and buff time must still read
// as they did after the first.
TEST_F(TrainerTickTest, AQueuedStageSwitchEndsThePassBeforeGaugeAndTimers) {
    LoadRows<ClientEnemyChangeAIData>(
        {{{"ChangeAI_ID", 7}, {"Type", 2}, {"MaxTime", 100}, {"Time1", 2}, {"Rate1", 1.0f}}});
    manager->StageChangeAI = ClientEnemyChangeAIData::Instance()->Find(7);
    manager->IsTimeStart = true;
    AddTrainer(3);  // paper beats the rock unit
    auto buff = AddBuff(trainer, AbilityCategory::AttackUp, 10, 5.0f);
    const float before = trainer->time;
    RunUntil([&] { return trainer->time != before; });
    draws->PushFloat(0.0f).PushInt(0);
    const float afterOne = trainer->time, buffAfterOne = buff->Time;
    ASSERT_TRUE(RunUntil([&] { return manager->ChangeTimeWeakness == 0; }));
    EXPECT_EQ(draws->Pending(), 0u) << "the rule drew and picked the paper monster";
    EXPECT_FLOAT_EQ(trainer->time, afterOne) << "the switching pass leaves the gauge";
    EXPECT_FLOAT_EQ(buff->Time, buffAfterOne) << "and the buff timers";
}

TEST_F(TrainerTickTest, AReservedSwitchActsAfterTheNextAttackOrIsDropped) {
    LoadRows<ClientEnemyChangeAIData>(
        {{{"ChangeAI_ID", 6}, {"Type", 1}, {"MaxTime", 100}, {"Time1", 1}, {"Rate1", 1.0f}}});
    ai.changeAI = ClientEnemyChangeAIData::Instance()->Find(6);
    struct Case {
        const char* what;
        bool candidate;  // a standing paper monster beats the rock unit
    };
    // The case without a candidate has to run first, because the paper monster added for the other
    // one stays in the battle.
    for (const Case& c : {Case{"no candidate", false}, Case{"a candidate", true}}) {
        auto paper = c.candidate ? AddTrainer(3) : plat::Ref<TrainerController>();
        battle->actionQueue.clear();
        recorder.strikes.clear();
        trainer->time = 0.0f;
        trainer->isFirst = true;
        trainer->IsChangeReserve = false;
        trainer->localChangeAITime = 0;
        // Time1 is 1, so the first pass already draws, and 0.0 wins the reserve.
        draws->PushFloat(0.0f);
        ASSERT_TRUE(RunUntil([&] { return trainer->IsChangeReserve; })) << c.what;
        EXPECT_TRUE(QueuedChanges().empty()) << c.what << ": a reserve waits for the attack";
        if (c.candidate) draws->PushInt(0);
        // With the pass that made the reserve this comes to 30 passes, one short of the strike.
        AdvanceGameMs(2900);
        EXPECT_TRUE(recorder.strikes.empty()) << c.what;
        ASSERT_TRUE(RunUntil([&] { return !recorder.strikes.empty(); })) << c.what;
        EXPECT_EQ(draws->Pending(), 0u) << c.what;
        if (c.candidate) {
            EXPECT_EQ(trainer->localChangeAITime, 0) << c.what;
            // The director's loop takes the queued switch at its next 10 ms step.
            EXPECT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::UnitChange; }, 5)) << c.what;
        } else {
            EXPECT_FALSE(trainer->IsChangeReserve) << c.what << ": the reserve is dropped";
            EXPECT_TRUE(QueuedChanges().empty()) << c.what;
            AdvanceGameMs(100);
            // The count was 1 when the reserve was made and stood still during the charge, so the
            // first pass after the drop makes it 2.
            EXPECT_EQ(trainer->localChangeAITime, 2) << c.what << ": the counter resumes where it stood";
        }
    }
}

TEST_F(TrainerTickTest, TheStageRuleCountsOnlyWhileTheUnitWinsAndKeepsCountingWithoutACandidate) {
    LoadRows<ClientEnemyChangeAIData>(
        {{{"ChangeAI_ID", 7}, {"Type", 2}, {"MaxTime", 100}, {"Time1", 3}, {"Rate1", 1.0f}}});
    manager->StageChangeAI = ClientEnemyChangeAIData::Instance()->Find(7);
    // Set by hand: rock against rock is a draw, so the test itself plays the part of a winning
    // unit and later takes the flag away again.
    manager->IsTimeStart = true;
    draws->PushFloat(0.0f);
    // Three passes bring the count to Time1 = 3, where the draw is made. With nobody to switch to,
    // the count is not reset, and two more passes take it to 5.
    AdvanceGameMs(350);
    EXPECT_EQ(manager->ChangeTimeWeakness, 3);
    EXPECT_EQ(draws->Pending(), 0u) << "the third pass drew and won";
    EXPECT_TRUE(QueuedChanges().empty()) << "no monster beats the unit";
    AdvanceGameMs(200);
    EXPECT_EQ(manager->ChangeTimeWeakness, 5) << "the count goes on";
    EXPECT_GT(trainer->time, 0.45f) << "and so does the gauge";
    manager->IsTimeStart = false;
    AdvanceGameMs(300);
    EXPECT_EQ(manager->ChangeTimeWeakness, 5) << "it stands while the unit does not win";
}

}  // namespace

namespace {

// The waits check the lock at 4.9 s and at 5.1 s. Change() is called while it still holds and must
// leave the queue empty.
TEST_F(TrainerTickTest, TheStartLockHoldsSwitchesForFiveSeconds) {
    trainer->IsChangeWait = true;
    trainer->ChangeStartCountDown();
    AdvanceGameMs(4900);
    EXPECT_TRUE(trainer->IsChangeWait);
    trainer->Change();
    EXPECT_TRUE(QueuedChanges().empty()) << "a locked monster queues nothing";
    AdvanceGameMs(200);
    EXPECT_FALSE(trainer->IsChangeWait);
}

}  // namespace
