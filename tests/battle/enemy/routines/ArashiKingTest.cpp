/*
 * Drives the ArashiKing boss through its entry, wind-ups, strikes, specials, phase changes and
 * side effects on the real battle loop, with the random draws and the talk lines scripted. A test
 * starts the boss with StartKing, sets its HP, phase flags or pick by hand, queues the draws in
 * the order the boss makes them, then advances game time in 100 ms ticks. It reads the outcome
 * from the boss and unit, the voice log, the animation states and the battle state, where
 * SkillActivation means the battle is held. Tests that loop over cases mostly call TearDown and
 * SetUp after a case, so each starts on a new scene and the last rebuild is the one gtest tears
 * down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/DamageCalc.h"
#include "battle/enemy/routines/BossSideCalls.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "data/master/ClientEnemyPersonalityChangeAIData.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Content.h"
#include "platform/async/Delay.h"
#include "platform/audio/AudioLog.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/battle/enemy/routines/RoutineFixture.h"

namespace {

// Buff categories are held as plain integers, so the enum value is cast once here for the stress
// buff built by hand in the side effect test.
constexpr int kStress = static_cast<int>(AbilityCategory::StressDebuff);

// Shared setup and helpers for this boss: it replaces the talk with a timed stub that records its
// lines, and gives names to the states the tests look at, such as a frozen unit or a played voice.
class ArashiKingTest : public RoutineFixture {
  protected:
    struct Line {
        std::string name;
        int64_t atMs;
    };
    // Talk lines in the order they were asked for. SetUp does not clear the list, which is enough
    // because a test that rebuilds the scene after a line was spoken counts from the start only
    // once.
    std::vector<Line> lines;

    void SetUp() override {
        RoutineFixture::SetUp();
        // Five attacks with the same power, weight and 3 s wind-up, so a difference between them
        // in a test comes from the boss's own handling and not from the row.
        attack = {{"Attack1", 1.0}, {"Rate1", 1.0},   {"Speed1", 3.0},  {"Attack2", 1.0}, {"Rate2", 1.0},
                  {"Speed2", 3.0},  {"Attack3", 1.0}, {"Rate3", 1.0},   {"Speed3", 3.0},  {"Attack4", 1.0},
                  {"Rate4", 1.0},   {"Speed4", 3.0},  {"Attack5", 1.0}, {"Rate5", 1.0},   {"Speed5", 3.0}};
        // One row for each ability the boss can hand out: 131, 171 and 181 to 186 belong to its
        // side effects and reactions, 77 to the specials. They share category and duration, so the
        // tests tell them apart by AbilityID alone.
        std::vector<nlohmann::ordered_json> abilities;
        for (int id : {131, 171, 181, 182, 183, 184, 185, 186})
            abilities.push_back({{"AbilityID", id}, {"Category", 13}, {"KeepType", 1}, {"KeepValue", 30}});
        abilities.push_back({{"AbilityID", 77}, {"Category", 13}, {"KeepType", 1}, {"KeepValue", 30}});
        LoadRows<ClientAbilityData>(abilities);
        // Two lottery chances of 0.5 each, reached through PChangeAI = 1 in StartKing. A draw of
        // 0.5 or less wins, so tests queue 0.9 twice for a lottery that must lose.
        LoadRows<ClientEnemyPersonalityChangeAIData>({{{"PersonalityChangeAI_ID", 1}, {"Lot1", 0.5}, {"Lot2", 0.5}}});
        rateRow["Type"] = 0;  // no HP threshold calls a special unless a test asks
        // The stub answers with a plain delay, so the phase timings below are fixed: P2_1 holds
        // for 3500 ms, every other line for 1500 ms. The time is noted before the delay starts and
        // serves as zero point for the later checks.
        BossSideCalls::arashiKingTalk = [this](std::string line) {
            lines.push_back({line, NowMs()});
            return plat::Delay(line == "P2_1" ? 3500 : 1500);
        };
        // The new renderer has no sprite yet, so Background() stays empty until the phase three
        // picture has been loaded.
        battle->BackGroundImage = plat::GameObject::Create("BackGround")->AddComponent<plat::SpriteRenderer>();
        unit->UnitAnim = unit->GetGameObject()->AddComponent<plat::Animator>();
        unit->UnitAnim->SetSpeed(1.0f);
    }
    void TearDown() override {
        // The hook is static and its lambda holds this fixture's pointer, so it is cleared before
        // the base tears down; left in place, it would outlive the fixture.
        BossSideCalls::arashiKingTalk = nullptr;
        RoutineFixture::TearDown();
    }

    std::string Background() const {
        const auto& image = battle->BackGroundImage;
        return image && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
    // The boss stops the unit by setting its animator speed to 0. SetUp starts it at 1, so the
    // value tells a hold from normal play.
    bool Frozen() const { return unit->UnitAnim->Speed() == 0.0f; }

    static int64_t NowMs() { return plat::Time::GameMicros() / 1000; }

    // The boss through its entry tick (attack 1 picked), its strikes certain.
    BossController& StartKing(float strikeRate = 1.0f) {
        // The default rows are dropped so that boss 1008 is the only enemy. The row must be
        // complete and the first pick queued before Start, because the entry uses both; a draw of
        // 0.0 picks attack 1.
        enemyRows.clear();
        AddEnemyRow(1008);
        enemyRows.back()["BossAttackRate"] = strikeRate;
        enemyRows.back()["Sound"] = "ArashiKing";
        enemyRows.back()["PChangeAI"] = 1;
        draws->PushFloat(0.0f);
        BossController& boss = Start(1008);
        RunUntil([&] { return !boss.isFirst; });
        return boss;
    }

    void SetHp(BossController& boss, float rate) {
        // Adding 0.5 before the cast rounds to the nearest whole HP. With an HpMax of 1000 and a
        // rate of 0.79, a product of 789.99 would otherwise be cut to 789 instead of giving 790,
        // which matters right at a phase threshold.
        boss.Hp = static_cast<int>(static_cast<float>(boss.HpMax) * rate + 0.5f);
    }

    // The current pick strikes on the next tick; the strike chance, the miss and the next pick are drawn.
    void StrikeNext(BossController& boss, float pick = 0.0f) {
        // Half a tick ahead of the boss's clock, so the 100 ms tick that follows passes the strike
        // time. The queue order is the boss's own: 0.0 passes the strike chance, 0.5 is the miss
        // roll and lets the hit land, then comes the next pick. Lottery draws, where needed, are
        // queued after these.
        std::get<2>(boss.AttackRate) = boss.time + 0.05f;
        draws->PushFloat(0.0f).PushFloat(0.5f).PushFloat(pick);
    }

    // Game ms from the battle's hold to its return to Play.
    int64_t HeldMs() {
        // Waits for the hold first; asking for Play straight away would succeed before the boss
        // had struck at all.
        EXPECT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::SkillActivation; }));
        const int64_t from = NowMs();
        EXPECT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }, 2'000'000));
        return NowMs() - from;
    }

    // The boss's voice clips played, by name.
    static std::vector<std::string> Voices() {
        std::vector<std::string> out;
        for (const auto& r : plat::AudioLog::Records()) {
            // Keeps the part after the last slash. Without a slash rfind gives npos, and npos + 1
            // wraps to 0, so the whole name is kept.
            const std::string name = r.Clip.substr(r.Clip.rfind('/') + 1);
            if (r.Kind == plat::AudioAction::Play && name.rfind("Vo", 0) == 0) out.push_back(name);
        }
        return out;
    }

    static bool Has(const plat::ReactiveCollection<std::shared_ptr<BuffData>>& buffs, int ability) {
        for (int i = 0; i < buffs.Count(); ++i)
            if (buffs[i] && buffs[i]->AbilityID == ability) return true;
        return false;
    }
    float UnitValue(int ability) {
        // The first buff with this ability decides. -1 stands for not found, which no expected
        // value here can equal, so a missing buff fails the comparison.
        for (int i = 0; i < unit->Buffs.Count(); ++i)
            if (unit->Buffs[i]->AbilityID == ability) return unit->Buffs[i]->Value;
        return -1.0f;
    }
};

TEST_F(ArashiKingTest, ItsOwnTableDealsTwoToTheWinnerAndItsHitsAndPreviewsUseIt) {
    struct Case {
        int boss;
        int unit;
        float rate;
    };
    // The table is not symmetric: element 4 deals 2.0 to all four elements, while 3 against 4
    // gives only 1.0. Element 5 against 1 deals nothing.
    const Case cases[] = {{1, 2, 2.0f}, {1, 3, 1.5f}, {1, 1, 1.0f}, {2, 3, 2.0f}, {2, 1, 1.5f}, {3, 1, 2.0f},
                          {3, 4, 1.0f}, {4, 1, 2.0f}, {4, 2, 2.0f}, {4, 3, 2.0f}, {4, 4, 2.0f}, {5, 1, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DamageCalc::GetWeaknessRate_ArashiKing(c.boss, c.unit), c.rate) << c.boss << " vs " << c.unit;

    // Same elements: the own table deals 1.0 where the others' deals 0.75.
    BossController& boss = StartKing();
    EXPECT_EQ(boss.BossData->Element, 1);
    // The second argument picks the table: 1 for this boss's own, 0 for the common one. Both
    // checks are needed, since the first alone would also pass if the two tables agreed.
    EXPECT_EQ(boss.targetTempDamage, DamageCalc::Boss2UnitPreview(1.0f, 1));
    EXPECT_NE(boss.targetTempDamage, DamageCalc::Boss2UnitPreview(1.0f, 0));
    const int expected = DamageCalc::Boss2UnitPreview(1.0f, 1);
    StrikeNext(boss);
    AdvanceGameMs(100);
    Frame(3);
    EXPECT_EQ(unit->HpMax - unit->Hp, expected);
}

TEST_F(ArashiKingTest, ANormalWindUpWritesItsElementThenItsRepeatStateAndTheFourthAndFifthLeaveTheElement) {
    struct Case {
        int attack;
        bool phase3;
        const char* first;
        const char* repeat;
        int element;  // after the wind-up; the boss starts at 1
        const char* voice;
    };
    const Case cases[] = {{1, false, "WaitAttack", "WaitAttack_2", 1, "VoAttack1"},
                          {2, false, "WaitAttack2", "WaitAttack2_2", 2, "VoAttack2"},
                          {3, false, "WaitAttack3", "WaitAttack3_2", 3, "VoAttack3"},
                          {4, true, "WaitAttack4", "WaitAttack4", 1, "VoAttack4"},
                          {5, true, "WaitAttack5", "WaitAttack5", 1, "VoAttack5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attack);
        BossController& boss = StartKing();
        // The fourth and fifth attacks are tested with both phase flags set, which is phase three.
        boss.IsAttackMode_1 = boss.IsAttackMode_2 = c.phase3;
        // StartKing has already wound up attack 1. Clearing the remembered type makes the next
        // wind-up count as a new attack, so case 1 begins with its first state and not with the
        // repeat one.
        boss.currentAttackType = 0;
        // Two wind-ups of this attack, each followed by a hit.
        for (const char* state : {c.first, c.repeat}) {
            boss.AttackRate = {c.attack, 1.0f, 3.0f};
            // Setting isFirst makes the next tick run the wind-up again with the pick written just
            // above.
            boss.isFirst = true;
            AdvanceGameMs(100);
            EXPECT_TRUE(Playing(state)) << state;
            EXPECT_EQ(boss.BossData->Element, c.element);
            EXPECT_EQ(boss.attackType, c.attack);
            // The animation is stretched to fill the wind-up: a clip of 1.5 s over the 3 s used
            // here plays at speed 0.5.
            EXPECT_FLOAT_EQ(*boss.AnimationSpeeds(c.attack - 1), *boss.BaseAnimationTimes(c.attack - 1) / 3.0f);
            // Emptied between wind-up and strike, so that the list below holds the strike's voice
            // alone.
            plat::AudioLog::Clear();
            StrikeNext(boss);
            AdvanceGameMs(100);
            Frame(3);
            EXPECT_EQ(Voices(), std::vector<std::string>{c.voice});
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ArashiKingTest, ARouletteSpunInTheSameFirstTickSettlesOverTheWindUpsElement) {
    BossController& boss = StartKing();
    boss.IsHyperJanken = true;  // the four-attribute roulette, so the settled element is scripted
    boss.AttackRate = {2, 1.0f, 3.0f};
    boss.IsElementalChange = true;
    boss.isFirst = true;
    // The element the roulette settles on. The spin lasts 3 × 0.75 − 0.4 = 1.85 s, so the
    // wind-up's element 2 still stands 1.7 s after the first tick and 4 has replaced it at 2.0 s.
    draws->PushInt(4);
    AdvanceGameMs(100);
    EXPECT_EQ(boss.BossData->Element, 2);
    AdvanceGameMs(1700);
    EXPECT_EQ(boss.BossData->Element, 2);
    AdvanceGameMs(300);
    EXPECT_EQ(boss.BossData->Element, 4);
    EXPECT_FALSE(boss.IsElementalChange);
}

TEST_F(ArashiKingTest, PhaseTwoStartsBelowFourFifthsWithTheTalkAndEntryAndFourFifthsStays) {
    struct Case {
        float hp;
        bool phase2;
    };
    // The threshold itself is excluded: exactly 0.8 plays on, 0.79 starts the phase at the end of
    // the strike.
    for (const Case c : {Case{0.8f, false}, Case{0.79f, true}}) {
        SCOPED_TRACE(c.hp);
        BossController& boss = StartKing();
        SetHp(boss, c.hp);
        StrikeNext(boss);
        AdvanceGameMs(100);
        Frame(3);
        if (!c.phase2) {
            EXPECT_EQ(battle->CurrentState(), BattleState::Play);
            EXPECT_TRUE(boss.IsAttackMode);
            EXPECT_FALSE(boss.IsAttackMode_1);
            EXPECT_TRUE(lines.empty());
            TearDown();
            SetUp();
            continue;
        }
        EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
        EXPECT_TRUE(Frozen());
        EXPECT_TRUE(boss.IsAttackMode_1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].name, "P2_1");
        const int64_t from = lines[0].atMs;
        // The entry state may start only when the 3500 ms line is over, so it is looked for 50 ms
        // before and 50 ms after that moment.
        RunUntil([&] { return NowMs() >= from + 3450; });
        EXPECT_FALSE(Playing("Appear2"));
        RunUntil([&] { return NowMs() >= from + 3550; });
        EXPECT_TRUE(Playing("Appear2"));
        RunUntil([&] { return battle->CurrentState() == BattleState::Play; }, 2'000'000);
        // The hold is the 3500 ms line plus 3267 ms of entry, 6767 ms in all; 20 ms of slack
        // covers the frame in which the state changes.
        EXPECT_NEAR(static_cast<double>(NowMs() - from), 3500.0 + 3267.0, 20.0);
        EXPECT_FALSE(Frozen());
        EXPECT_FALSE(boss.IsAttackMode_2);
        TearDown();
        SetUp();
    }
}

TEST_F(ArashiKingTest, AFallPastBothThresholdsPlaysPhaseTwoThenPhaseThreeAtTheNextCycleEnd) {
    BossController& boss = StartKing();
    auto& icons = manager->battleBossUI;
    ASSERT_TRUE(icons);
    EXPECT_FALSE(icons->AttackElementIcon->ActiveSelf());
    // 0.85 lies above both thresholds, so this cycle ends without a phase and without a lottery,
    // and no extra draws are queued.
    SetHp(boss, 0.85f);
    StrikeNext(boss);
    AdvanceGameMs(100);
    Frame(3);
    EXPECT_FALSE(boss.IsAttackMode_1);
    // 0.35 is below both thresholds, yet one cycle end starts one phase: the first hold must set
    // IsAttackMode_1 and leave IsAttackMode_2 for the next strike.
    SetHp(boss, 0.35f);
    StrikeNext(boss);
    draws->PushFloat(0.9f).PushFloat(0.9f);  // the lottery below 0.4, twice
    HeldMs();
    EXPECT_TRUE(boss.IsAttackMode_1);
    EXPECT_FALSE(boss.IsAttackMode_2);
    EXPECT_EQ(lines.size(), 1u);

    AdvanceGameMs(100);  // the first tick after the hold
    StrikeNext(boss);
    draws->PushFloat(0.9f).PushFloat(0.9f);
    AdvanceGameMs(100);
    Frame(3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].name, "P3_1");
    EXPECT_TRUE(boss.IsAttackMode_2);
    EXPECT_TRUE(boss.IsHyperJanken);
    // From the start of P3_1: the line ends at 1500 ms and Appear3 begins, the background changes
    // 1000 ms later at 2500, and after another 1833 ms, at 4333, the icons show and P3_2 starts.
    // Play returns when that line ends, near 5833 ms.
    const int64_t from = lines[1].atMs;
    RunUntil([&] { return NowMs() >= from + 1550; });
    EXPECT_TRUE(Playing("Appear3"));
    RunUntil([&] { return NowMs() >= from + 2450; });
    EXPECT_EQ(Background(), "");
    RunUntil([&] { return NowMs() >= from + 2550; });
    EXPECT_EQ(Background(), "Back_ArashiKing");
    EXPECT_FALSE(icons->AttackElementIcon->ActiveSelf());
    RunUntil([&] { return NowMs() >= from + 4400; });
    EXPECT_TRUE(icons->AttackElementIcon->ActiveSelf());
    EXPECT_TRUE(icons->DefenceElementIcon->ActiveSelf());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].name, "P3_2");
    EXPECT_NEAR(static_cast<double>(lines[2].atMs - from), 1500.0 + 1000.0 + 1833.0, 20.0);
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    RunUntil([&] { return battle->CurrentState() == BattleState::Play; });
    EXPECT_NEAR(static_cast<double>(NowMs() - lines[2].atMs), 1500.0, 20.0);
    EXPECT_FALSE(Frozen());
}

TEST_F(ArashiKingTest, AFailingBackgroundLoadStillShowsTheIconsAndEndsInPlay) {
    BossController& boss = StartKing();
    // Marks phase two as done, so that 0.3 of the HP leads straight to phase three and its
    // background load.
    boss.IsAttackMode_1 = true;
    SetHp(boss, 0.3f);
    plat::assets::Content::Instance().InjectFailure("Back_ArashiKing");
    StrikeNext(boss);
    draws->PushFloat(0.9f).PushFloat(0.9f);
    HeldMs();
    EXPECT_TRUE(log->Contains("AssetBundle Load Error. AssetName : Back_ArashiKing"));
    // Both phase three lines are spoken, so the failed load did not cut the sequence short.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(manager->battleBossUI->AttackElementIcon->ActiveSelf());
    EXPECT_FALSE(Frozen());
}

TEST_F(ArashiKingTest, ABossThatLeavesDuringItsPhaseStillFreesTheUnitAndThePlay) {
    BossController& boss = StartKing();
    SetHp(boss, 0.7f);
    StrikeNext(boss);
    AdvanceGameMs(100);
    Frame(3);
    ASSERT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    EXPECT_TRUE(Frozen());
    // The boss goes while its phase holds the battle and the unit. The hold must still be undone,
    // or the unit would stay frozen and the battle would not return to Play.
    plat::Destroy(boss.GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }));
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(log->Contains("Boss phase failed"));
}

TEST_F(ArashiKingTest, EachOfFiveSpecialsStrikesWithItsVoicesStateRateAndAbilityAndASixthDoesNothing) {
    struct Case {
        const char* strike;
        const char* state;
        const char* after;
        float rate;
        int ability;  // 0: none added
    };
    // Indexed by the uses made before the strike. The fifth special shares its closing voice with
    // the fourth, and the null entry is the sixth, which has nothing to play.
    const Case cases[] = {{"VoCritical_Super", "DeathBlow1", "VoDeathblow", 1.0f, 77},
                          {"VoCritical_Super", "DeathBlow2", "VoDeathblow2", 2.0f, 0},
                          {"VoCritical_Super", "DeathBlow3", "VoDeathblow3", 3.0f, 77},
                          {"VoCritical_Normal", "DeathBlow4", "VoDeathblow4", 4.0f, 77},
                          {"VoCritical_Normal", "DeathBlow5", "VoDeathblow4", 5.0f, 0},
                          {nullptr, nullptr, nullptr, 6.0f, 0}};
    for (int use = 0; use < 6; ++use) {
        SCOPED_TRACE(use);
        const Case& c = cases[use];
        BossController& boss = StartKing();
        // AbilityID2 and AbilityID5 are left out, so those uses add no buff. The sixth slot is
        // filled, which shows that the use count stops the sixth special and not an empty slot.
        LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1},
                                               {"RateID", 1},
                                               {"CutinTime", 500},
                                               {"DamageRate1", 1.0},
                                               {"AbilityID1", 77},
                                               {"DamageRate2", 2.0},
                                               {"DamageRate3", 3.0},
                                               {"AbilityID3", 77},
                                               {"DamageRate4", 4.0},
                                               {"AbilityID4", 77},
                                               {"DamageRate5", 5.0},
                                               {"DamageRate6", 6.0},
                                               {"AbilityID6", 77}}});
        boss.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
        boss.SpecialSkillUseCount = use;
        const int expected = DamageCalc::Boss2UnitPreview(c.rate, 1);
        // Attack type 0 is the special. It is due half a tick from now, like the strikes set up by
        // StrikeNext.
        boss.AttackRate = {0, c.rate, boss.time + 0.05f};
        draws->PushFloat(0.0f);  // the next pick
        plat::AudioLog::Clear();
        AdvanceGameMs(100);
        Frame(2);
        // The sixth use leaves the count at 5 and only moves the cycle on: the queued 0.0 picks
        // attack 1 and a new wind-up is due.
        if (!c.strike) {
            EXPECT_EQ(battle->CurrentState(), BattleState::Play);
            EXPECT_EQ(boss.SpecialSkillUseCount, 5);
            EXPECT_TRUE(Voices().empty());
            EXPECT_FALSE(Hit());
            EXPECT_EQ(std::get<0>(boss.AttackRate), 1);
            EXPECT_TRUE(boss.isFirst);
            break;
        }
        EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
        EXPECT_TRUE(Frozen());
        EXPECT_TRUE(Playing(c.state));
        EXPECT_EQ(Voices(), std::vector<std::string>{c.strike});
        // The cut-in lasts 500 ms. At 450 ms the hit must still be missing; 100 ms later it has
        // landed and the hold is over.
        AdvanceGameMs(450);
        EXPECT_FALSE(Hit());
        AdvanceGameMs(100);
        Frame(2);
        EXPECT_EQ(Voices(), (std::vector<std::string>{c.strike, c.after}));
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        EXPECT_FALSE(Frozen());
        EXPECT_EQ(unit->HpMax - unit->Hp, expected);
        EXPECT_EQ(Has(unit->Buffs, 77), c.ability > 0);
        EXPECT_EQ(boss.SpecialSkillUseCount, use + 1);
        TearDown();
        SetUp();
    }
}

TEST_F(ArashiKingTest, TheChargeVoiceFollowsTheUsesSoFarAndFallsSilentAfterFour) {
    const char* const waits[] = {"VoCriticalWait", "VoCriticalWait2", "VoCriticalWait3", "VoCriticalWait4", nullptr};
    BossController& boss = StartKing();
    for (int used = 0; used < 5; ++used) {
        SCOPED_TRACE(used);
        boss.SpecialSkillUseCount = used;
        boss.AttackRate = {0, 1.0f, 3.0f};
        boss.isFirst = true;
        plat::AudioLog::Clear();
        AdvanceGameMs(100);
        EXPECT_TRUE(Playing("Wait"));
        EXPECT_TRUE(boss.DeathBlow3 && boss.DeathBlow3->IsPlaying());
        // The null entry is turned into an empty list first, since a std::string must not be built
        // from a null pointer.
        EXPECT_EQ(Voices(), waits[used] ? std::vector<std::string>{waits[used]} : std::vector<std::string>{});
    }
}

TEST_F(ArashiKingTest, TheStrikeChanceIsDrawnBeforeTheMissAndAFailedOneSkipsTheStrikeSilently) {
    struct Case {
        float strikeRate;
        float draw;
        bool strikes;
    };
    // A draw equal to the rate still strikes: 0.0 against 0.0 hits while 0.01 does not. A rate of
    // 0 is therefore not a complete stop.
    const Case cases[] = {{0.0f, 0.0f, true}, {0.0f, 0.01f, false}, {1.0f, 1.0f, true}, {0.5f, 0.6f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strikeRate << " drawn " << c.draw);
        BossController& boss = StartKing(c.strikeRate);
        std::get<2>(boss.AttackRate) = boss.time + 0.05f;
        draws->PushFloat(c.draw);
        // The miss is rolled only after the strike chance has passed, so a failed strike makes two
        // draws and a successful one three. Queuing this value for a failed strike would hand it
        // to the next pick.
        if (c.strikes) draws->PushFloat(0.5f);
        draws->PushFloat(0.0f);  // the next pick
        // Forgets the draws recorded during StartKing but keeps the queued values, so made[0] is
        // the strike chance.
        draws->ClearDraws();
        plat::AudioLog::Clear();
        AdvanceGameMs(100);
        Frame(3);
        EXPECT_EQ(Hit(), c.strikes);
        EXPECT_EQ(Voices().size(), c.strikes ? 1u : 0u);
        const auto& made = draws->Draws();
        ASSERT_EQ(made.size(), c.strikes ? 3u : 2u);
        EXPECT_EQ(made[0].Value, static_cast<double>(c.draw));
        EXPECT_DOUBLE_EQ(made.back().Max, 3.0);  // the picker's, last
        EXPECT_TRUE(boss.isFirst);
        TearDown();
        SetUp();
    }
}

TEST_F(ArashiKingTest, TheLotteryRunsOnlyBelowTwoFifthsAndInPhaseThreeSpinsTheFourAttributeRoulette) {
    struct Case {
        float hp;
        std::vector<float> lottery;
        bool won;
    };
    // At exactly 0.4 no lottery is drawn. Below it, a first draw of 0.4 wins at once and a second
    // is not made; after a losing 0.9 the second chance decides, with 0.5 winning and 0.9 losing.
    const Case cases[] = {
        {0.4f, {}, false}, {0.39f, {0.4f}, true}, {0.39f, {0.9f, 0.5f}, true}, {0.39f, {0.9f, 0.9f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.lottery.size());
        BossController& boss = StartKing();
        boss.IsAttackMode_1 = boss.IsAttackMode_2 = boss.IsHyperJanken = true;  // phase 3 already
        SetHp(boss, c.hp);
        StrikeNext(boss);
        for (float d : c.lottery) draws->PushFloat(d);
        AdvanceGameMs(100);
        Frame(3);
        // An empty queue shows that the boss took as many lottery draws as the case lists.
        EXPECT_EQ(draws->Pending(), 0u);
        EXPECT_EQ(boss.IsElementalChange, c.won);
        if (c.won) {
            draws->PushInt(4);
            AdvanceGameMs(100);
            const int picked = std::get<0>(boss.AttackRate);
            // The pick of 0.0 gives attack 4 in phase three, where it gave attack 1 in phase one.
            // Attack 4's wind-up leaves the element alone, so the element checked below comes from
            // the roulette.
            EXPECT_EQ(picked, 4);
            AdvanceGameMs(2000);  // 3 s × 0.75 − 0.4 of spin
            EXPECT_EQ(boss.BossData->Element, 4);
            EXPECT_EQ(draws->Pending(), 0u);
            EXPECT_EQ(boss.targetTempDamage, DamageCalc::Boss2UnitPreview(1.0f, 1));
            EXPECT_FLOAT_EQ(DamageCalc::GetWeaknessRate_ArashiKing(4, unit->Element()), 2.0f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ArashiKingTest, PhaseTwoSideEffectsDrawOnTheirOwnTimersAndDeliverPastTheEffectLength) {
    struct Case {
        int n;
        int ability;
        bool onBoss;
        float value;  // on the unit's buff; < 0 not checked
    };
    const Case cases[] = {{1, 181, false, -1.0f},
                          {2, 131, false, 7.0f},
                          {3, 182, true, -1.0f},
                          {4, 171, false, -1.0f},
                          {5, 183, true, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::string n = std::to_string(c.n);
        for (int other = 1; other <= 5; ++other) {
            // The timers of the other effects are pushed far beyond the test, so the draws seen
            // here belong to effect n. Its own timer is set after the loop, which would otherwise
            // overwrite it.
            attack["Ext" + std::to_string(other) + "Speed"] = 1000.0;  // the others never draw here
            attack["Ext" + std::to_string(other) + "Rate"] = 30.0;
        }
        attack["Ext" + n + "Speed"] = 2.0;
        BossController& boss = StartKing();
        // In strict mode a draw that was not queued is a failure, which is how the test notices an
        // effect that draws too early.
        draws->SetStrict(true);
        // A wind-up of 1000 s keeps the boss from striking, so no strike or pick draws mix with
        // those of the effect.
        boss.AttackRate = {1, 1.0f, 1000.0f};
        boss.IsAttackMode_1 = true;
        if (c.n == 2) {
            auto stress = std::make_shared<BuffData>();
            stress->Category = kStress;
            // Effect 2 is tested on a unit that already carries 4.5 of stress; the buff it
            // delivers must then have the value 7.0.
            stress->Value = 4.5f;
            unit->Buffs.Add(stress);
        }
        const auto anim = *boss.ArashiKingBuffAnim(c.n - 1);
        const float length = *boss.ArashiKingBuffTime(c.n - 1);
        ASSERT_TRUE(anim);
        ASSERT_GT(length, 0.0f);
        AdvanceGameMs(1900);  // 19 ticks: no draw yet (strict)
        draws->PushInt(31);   // 31 > 30: no effect
        AdvanceGameMs(100);
        EXPECT_EQ(draws->Pending(), 0u);
        EXPECT_FALSE(anim->IsPlaying("Buff"));
        AdvanceGameMs(1900);
        draws->PushInt(30);  // 30 fires
        AdvanceGameMs(100);
        EXPECT_EQ(draws->Pending(), 0u);
        EXPECT_TRUE(anim->IsPlaying("Buff"));
        plat::AudioLog::Clear();
        int ticks = 0;  // the first tick whose 0.1 s steps add up past the length
        // Adds the same 0.1f steps in float, so rounding falls as it does in the boss's timer. A
        // length of 0.25 s gives 3 ticks: 0.1 and 0.2 do not pass it, 0.3 does. The buff must be
        // missing after 2 ticks and present after 3.
        for (float t = 0.0f; !(t > length); t += 0.1f) ++ticks;
        AdvanceGameMs(100 * (ticks - 1));
        EXPECT_FALSE(c.onBoss ? Has(boss.Buffs, c.ability) : Has(unit->Buffs, c.ability));
        AdvanceGameMs(100);
        EXPECT_TRUE(c.onBoss ? Has(boss.Buffs, c.ability) : Has(unit->Buffs, c.ability));
        if (c.value >= 0.0f) {
            EXPECT_FLOAT_EQ(UnitValue(c.ability), c.value);
        }
        EXPECT_EQ(Voices(), std::vector<std::string>{"VoAttack2"});
        EXPECT_FALSE(anim->IsPlaying("Buff"));
        TearDown();
        SetUp();
    }
}

TEST_F(ArashiKingTest, SideEffectsRunOnlyInPhaseTwoAndOnePlayingWhenPhaseThreeBeginsNeverDelivers) {
    attack["Ext1Speed"] = 0.1;
    attack["Ext1Rate"] = 99.0;
    BossController& boss = StartKing();
    boss.AttackRate = {1, 1.0f, 1000.0f};
    AdvanceGameMs(1000);  // phase 1: no draw (strict)
    EXPECT_FALSE(boss.IssBossArashiKing_Buff1_Action);
    // The timer does not run in phase one, so a full interval is not already saved up when phase
    // two begins.
    EXPECT_FLOAT_EQ(boss.BossArashiKing_Buff1_Time, 0.0f);
    boss.IsAttackMode_1 = true;
    draws->PushInt(0);
    AdvanceGameMs(100);
    EXPECT_TRUE(boss.IssBossArashiKing_Buff1_Action);
    boss.IsAttackMode_2 = true;
    AdvanceGameMs(5000);
    EXPECT_FALSE(Has(unit->Buffs, 181));
    // The action flag stays set: phase three stops the effect where it was, without finishing or
    // resetting it.
    EXPECT_TRUE(boss.IssBossArashiKing_Buff1_Action);
}

TEST_F(ArashiKingTest, PhaseThreeHitsReactByTheMatchupAfterTheEffectLengthEvenDuringASkill) {
    struct Case {
        const char* what;
        int bossElement;
        int unitElement;
        int effect;  // 0: none
        int ability;
        bool onBoss;
    };
    // Good: the boss's element wins; Weak: the same element; Normal: the boss's loses.
    const Case cases[] = {{"good", 1, 2, 6, 184, true},
                          {"weak", 1, 1, 7, 186, false},
                          {"normal", 1, 3, 8, 185, true},
                          {"hyper", 4, 1, 0, 0, false},
                          {"none", 5, 1, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUnitElement(c.unitElement);
        // A second unit to bring to the front while the effect plays. It shows who receives a buff
        // aimed at the party: the unit active at delivery, not the one that was hit.
        auto second = plat::GameObject::Create("Unit2")->AddComponent<UnitController>();
        second->UnitData = ClientUnitData::Instance()->Find(1);
        second->Hp = second->HpMax = 1000000;
        BossController& boss = StartKing();
        boss.IsAttackMode_1 = boss.IsAttackMode_2 = true;
        boss.OwnBossData().Element = c.bossElement;
        // The strike is set directly, without a new wind-up that could change the element chosen
        // for the case.
        boss.AttackRate = {4, 1.0f, boss.time + 0.05f};
        draws->PushFloat(0.0f).PushFloat(0.5f).PushFloat(0.0f);
        AdvanceGameMs(100);
        Frame(3);
        // Elements 4 and 5 have no reaction, so after 3 s neither side may carry a buff.
        if (c.effect == 0) {
            AdvanceGameMs(3000);
            EXPECT_EQ(boss.Buffs.Count(), 0);
            EXPECT_EQ(unit->Buffs.Count(), 0);
            TearDown();
            SetUp();
            continue;
        }
        ASSERT_TRUE(Hit());
        const auto anim = *boss.ArashiKingBuffAnim(c.effect - 1);
        const int lengthMs = static_cast<int>(*boss.ArashiKingBuffTime(c.effect - 1) * 1000.0f + 0.5f);
        EXPECT_TRUE(anim && anim->IsPlaying("Buff"));
        // A party skill holds the battle meanwhile, and another unit comes to the front.
        battle->StateChange(BattleState::SkillActivation);
        units->ActiveUnit = second;
        // Looked at 50 ms before the effect's length and 50 ms after it. The battle is held all
        // this time, so delivery must not depend on the Play state.
        AdvanceGameMs(lengthMs - 50);
        EXPECT_EQ(boss.Buffs.Count(), 0);
        AdvanceGameMs(100);
        if (c.onBoss) {
            EXPECT_TRUE(Has(boss.Buffs, c.ability));
        } else {
            EXPECT_TRUE(Has(second->Buffs, c.ability));
            EXPECT_FALSE(Has(unit->Buffs, c.ability));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ArashiKingTest, TheAbilityIconIsHiddenUntilPhaseThreeThenShowsTheAddedPower) {
    if (!manager->Ability1) manager->Ability1 = plat::GameObject::Create("Ability1")->AddComponent<plat::Image>();
    BossController& boss = StartKing();
    Frame(3);
    EXPECT_EQ(SpriteOf(manager->Ability1), "Ability_Hide");
    // Hidden means a different sprite, not a disabled image, so the component stays on in both
    // phases.
    EXPECT_TRUE(manager->Ability1->Enabled());
    boss.IsAttackMode_1 = boss.IsAttackMode_2 = true;
    // The icon is looked at again after a new first tick, since the phase flags are set by hand
    // here and no phase sequence runs.
    boss.isFirst = true;
    AdvanceGameMs(100);
    Frame(3);
    EXPECT_EQ(SpriteOf(manager->Ability1), "Ability_Add");
}

}  // namespace
