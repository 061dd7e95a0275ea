/*
 * Drives the battle director's countdown one TimerCount at a time and checks what each step shows,
 * plays and changes. BattleCountdown loads the master rows and offers Bare, which sets a stage and
 * a remaining time, and StepDown, which records text and sounds for each step. BattleRoulette
 * reuses that fixture for the two spins, the buffs they give and the tutorial page. A step takes
 * off 0.1 and the text shows the rounded rest, which the step numbers in the tests rely on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/master/ClientAbilityData.h"
#include "platform/anim/AnimationState.h"
#include "platform/audio/AudioLog.h"
#include "tests/battle/BattleFixture.h"

using namespace plat;

namespace {

constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kOrange{1.0f, 0.549f, 0.0f, 1.0f};

class BattleCountdown : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        std::vector<nlohmann::ordered_json> rows;
        // Eight rows, one for each of the roulette's four kinds at each of its two spins.
        for (int id = 2001; id <= 2008; ++id)
            rows.push_back({{"AbilityID", id},
                            {"ActivateType", 1},
                            {"Category", 1},
                            {"KeepType", 1},
                            {"KeepValue", 30},
                            {"Value", 10}});
        LoadRows<ClientAbilityData>(rows);
        LoadRows<ClientMainQuestData>({Stage(1, 3),
                                       Stage(3, 11),
                                       Stage(10, 3),
                                       Stage(23, 2),
                                       {{"StageID", 7}, {"BattleType", 11}, {"BattleTime", 123}}});
    }

    // A bare director on this stage that no tick drives: every step is the test's.
    void Bare(int stageID, float seconds) {
        LoadBattle();
        // The stage must be among the rows already loaded, as the reference points at the loaded
        // row itself.
        battle->questData = MasterRef<ClientMainQuestData::Data>(&ClientMainQuestData::Instance()->Find(stageID),
                                                                 "ClientMainQuestData");
        battle->BossCountDownTimer = seconds;
    }

    // What each step showed and played, by step number from 1.
    struct Step {
        std::string text;
        std::vector<std::string> sounds;
    };
    std::vector<Step> StepDown(int steps) {
        std::vector<Step> seen;
        // Stops early at GameOver, so the result can be shorter than asked.
        for (int i = 0; i < steps && battle->CurrentState() != BattleState::GameOver; ++i) {
            // The log keeps earlier records, so those from this index on belong to this step.
            const size_t before = AudioLog::Records().size();
            Await(battle->TimerCount());
            Step step{battle->TimerText->GetText(), {}};
            const auto& records = AudioLog::Records();
            for (size_t r = before; r < records.size(); ++r)
                if (records[r].Kind == AudioAction::Play) step.sounds.push_back(records[r].Clip);
            seen.push_back(step);
        }
        return seen;
    }
    // Counts from 1, like the expected step numbers; -1 means the text never showed.
    static int FirstStep(const std::vector<Step>& steps, const std::string& text) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].text == text) return static_cast<int>(i) + 1;
        return -1;
    }
    // Every step on which the sound played.
    static std::vector<int> StepsOf(const std::vector<Step>& steps, const std::string& sound) {
        std::vector<int> found;
        for (size_t i = 0; i < steps.size(); ++i)
            for (const auto& s : steps[i].sounds)
                if (s == sound) found.push_back(static_cast<int>(i) + 1);
        return found;
    }
    std::string Banner() const {
        auto info = battle->BattleRouletteCountAnim->GetCurrentStateInfo();
        for (const char* s :
             {"BattleRouletteIdle", "BattleRouletteCount3", "BattleRouletteCount2", "BattleRouletteCount1"})
            if (info.IsName(s)) return s;
        return "other";
    }
};

// Stage 1 and boss battles have no roulette: the timer's own alerts only.
TEST_F(BattleCountdown, RunsThreeMinutesDownWithEachAlertOnceWhereNoRouletteSpins) {
    for (int stage : {1, 23}) {
        const std::string name = "stage " + std::to_string(stage);
        Bare(stage, 180.0f);
        std::vector<Step> steps;
        // Appends to one list, so step numbers keep counting from the start at 180 across the
        // runs.
        auto run = [&](int n) {
            auto more = StepDown(n);
            steps.insert(steps.end(), more.begin(), more.end());
        };
        // 596 steps leave 180 - 59.6 = 120.4, the first rest that shows as 120; likewise step 546
        // leaves 125.4.
        run(596);
        EXPECT_EQ(FirstStep(steps, "125"), 546) << name;
        EXPECT_EQ(FirstStep(steps, "120"), 596) << name;
        EXPECT_EQ(battle->TimerText->GetColor(), kYellow) << name;
        EXPECT_EQ(Banner(), "BattleRouletteIdle") << name;
        EXPECT_EQ(battle->CurrentState(), BattleState::Stop) << name << ": no spin";
        // 1196 steps in all leave 60.4, which shows as 60; the 300 after that leave 30.4.
        run(600);
        EXPECT_EQ(battle->TimerText->GetColor(), kOrange) << name;
        EXPECT_TRUE(battle->TimerAnimation->IsPlaying("Remain60")) << name;
        run(300);
        EXPECT_EQ(battle->TimerText->GetColor(), Color::Red()) << name;
        EXPECT_TRUE(battle->TimerAnimation->IsPlaying("Remain30")) << name;
        // More than the roughly 304 steps that are left; StepDown ends at GameOver.
        run(400);

        // Comparing whole lists proves both the step and that the sound came just once.
        EXPECT_EQ(StepsOf(steps, "SE_026"), std::vector<int>{FirstStep(steps, "120")}) << name;
        EXPECT_EQ(StepsOf(steps, "SE_027"), std::vector<int>{FirstStep(steps, "60")}) << name;
        EXPECT_EQ(StepsOf(steps, "SE_028"), std::vector<int>{FirstStep(steps, "30")}) << name;
        // The clip number rises as the seconds fall: 10 gives SE_029 and 1 gives SE_038.
        for (int second = 10; second >= 1; --second)
            EXPECT_EQ(StepsOf(steps, fmt::format("SE_{:03}", 29 + 10 - second)),
                      std::vector<int>{FirstStep(steps, std::to_string(second))})
                << name << " at " << second;
        for (int voice = 0; voice <= 5; ++voice)
            EXPECT_TRUE(StepsOf(steps, fmt::format("SystemVoice_{:03}", voice)).empty()) << name << " " << voice;
        EXPECT_EQ(steps.back().text, "0") << name;
        EXPECT_EQ(battle->CurrentState(), BattleState::GameOver) << name;
        EXPECT_TRUE(battle->Is45Alert) << name;
    }
}

TEST_F(BattleCountdown, CountsTheRouletteDownOnlyFromTheFirstTextThatShows) {
    struct Case {
        int stage;
        float seconds;
        std::map<std::string, int> voices;  // system voice clip -> plays
    } cases[] = {
        {3, 125.0f, {{"SystemVoice_000", 1}, {"SystemVoice_001", 1}, {"SystemVoice_002", 1}, {"SystemVoice_003", 1}}},
        {7, 123.0f, {{"SystemVoice_000", 0}, {"SystemVoice_001", 1}, {"SystemVoice_002", 1}, {"SystemVoice_003", 1}}},
    };
    for (const auto& c : cases) {
        Bare(c.stage, c.seconds);
        // 45 steps from 125 and 25 from 123 both leave 120.5, just before the text 120 and its
        // spin.
        const auto steps = StepDown(static_cast<int>((c.seconds - 120.5f) * 10.0f));
        // The first step from 123 already shows 123, so the texts above it never appear and
        // SystemVoice_000 must stay silent.
        for (const auto& [voice, plays] : c.voices)
            EXPECT_EQ(static_cast<int>(StepsOf(steps, voice).size()), plays) << c.seconds << " " << voice;
        EXPECT_EQ(Banner(), "BattleRouletteCount1") << c.seconds;
        EXPECT_TRUE(battle->Is121Alert);
        EXPECT_FALSE(battle->Is120Alert);
    }
}

// Adds nothing; a fixture name of its own groups the roulette tests under a separate suite.
class BattleRoulette : public BattleCountdown {};

TEST_F(BattleRoulette, BuffsEveryLivingMonsterWithTheDrawnRowAtBothSpins) {
    struct Case {
        int draw;
        std::string clip;
        int first, second;
        std::string closing;
    } cases[] = {
        {0, "Heal", 2001, 2002, "SystemVoice_009"},     {24, "Heal", 2001, 2002, "SystemVoice_009"},
        {25, "Defence", 2003, 2004, "SystemVoice_006"}, {49, "Defence", 2003, 2004, "SystemVoice_006"},
        {50, "Attack", 2005, 2006, "SystemVoice_007"},  {74, "Attack", 2005, 2006, "SystemVoice_007"},
        {75, "Speed", 2007, 2008, "SystemVoice_008"},   {99, "Speed", 2007, 2008, "SystemVoice_008"},
    };
    // The draws are both ends of four ranges of 25: 0 to 24 Heal, 25 to 49 Defence, 50 to 74
    // Attack, 75 to 99 Speed. The spin at 120 gives the odd ID of the pair, the one at 60 the
    // even.
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.draw);
        // The play counts run on across cases, so each case compares with its own start.
        const int first = Plays("SE_026"), second = Plays("SE_027");
        Sortie(3, {9001, 9002, 9003});
        Playing();
        auto lumo = trainers->Trainer(0), brisk = trainers->Trainer(1), glint = trainers->Trainer(2);
        brisk->IsDead = true;
        for (int spin : {1, 2}) {
            battle->BossCountDownTimer = spin == 1 ? 120.0f : 60.0f;
            trainers->calls.clear();
            const int voiceBefore = Plays(spin == 1 ? "SystemVoice_004" : "SystemVoice_005");
            const int closingBefore = Plays(c.closing);
            // Queued before the step, which draws as soon as it is called.
            Rand().PushInt(c.draw);
            // Not awaited yet: the call runs up to its first wait, so the checks that follow see
            // the middle of the spin.
            auto step = battle->TimerCount();
            EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation) << name;
            EXPECT_EQ(battle->rouletteClip, c.clip) << name;
            EXPECT_TRUE(lumo->isFrozen) << name;
            EXPECT_EQ(units->ActiveUnit->UnitAnim->Speed(), 0.0f) << name;
            EXPECT_EQ(Plays(spin == 1 ? "SystemVoice_004" : "SystemVoice_005"), voiceBefore + 1) << name;
            // Read in mid-spin; the same value after the await shows that no time was taken off
            // meanwhile.
            const float countdown = battle->BossCountDownTimer;
            Await(step);
            EXPECT_FLOAT_EQ(battle->BossCountDownTimer, countdown) << name << ": the countdown stood still";
            EXPECT_EQ(battle->CurrentState(), BattleState::Play) << name;
            EXPECT_FALSE(lumo->isFrozen) << name;
            EXPECT_EQ(Plays(c.closing), closingBefore + 1) << name;
            const int id = spin == 1 ? c.first : c.second;
            auto has = [&](const FakeTrainerController& t) {
                for (const auto& b : t.Buffs)
                    if (b->AbilityID == id) return true;
                return false;
            };
            EXPECT_TRUE(has(*lumo)) << name << " spin " << spin;
            EXPECT_TRUE(has(*glint)) << name << " spin " << spin << ": the bench too";
            EXPECT_FALSE(has(*brisk)) << name << " spin " << spin << ": not the dead";
        }
        // Counted over both spins: SE_026 belongs to the one at 120 and SE_027 to the one at 60.
        EXPECT_EQ(Plays("SE_026") - first, 1) << name;
        EXPECT_EQ(Plays("SE_027") - second, 1) << name;
    }
}

TEST_F(BattleRoulette, TheBuffTextShowsTheRowsValueAsItStands) {
    LoadRows<ClientAbilityData>({{{"AbilityID", 3001}, {"Category", 1}, {"Value", 12.5}},
                                 {{"AbilityID", 3002}, {"Category", 10}, {"Value", 12.5}},
                                 {{"AbilityID", 3003}, {"Category", 11}, {"Value", 7.25}},
                                 {{"AbilityID", 3004}, {"Category", 13}, {"Value", 10}}});
    Bare(3, 180.0f);
    battle->StateChange(BattleState::Play);
    struct Case {
        int ability;
        const char* line;
    };
    // Each category has its own wording, the one for category 10 without "Up", and the number
    // keeps its form: 12.5 stays 12.5 and 10 gets no decimal point.
    for (const auto& c : {Case{3001, "攻撃力:12.5%Up"}, Case{3002, "HP回復:12.5%"},
                          Case{3003, "ダメージカット:7.25%Up"}, Case{3004, "攻撃速度:10%Up"}}) {
        battle->ShuttleEnemuBuffText(c.ability).Forget();
        EXPECT_TRUE(RunUntil([&] { return battle->EnemyBuffText->GetText() == c.line; }, 5'000)) << c.line;
        // The line must be gone before the next case starts, or two texts would share the same
        // field.
        ASSERT_TRUE(RunUntil([&] { return battle->EnemyBuffText->GetText().empty(); }, 5'000)) << c.line;
    }
}

TEST_F(BattleRoulette, PlaysGachaMusicAtDoubleSpeedAndItsEffectAtNormalSpeed) {
    // Double speed comes first, so the loop leaves the time scale at 1.
    for (float scale : {2.0f, 1.0f}) {
        Playing();
        const int gacha = Plays("GachaBGM_006"), effect = Plays("SE_069");
        Time::SetTimeScale(scale);
        battle->BossCountDownTimer = 120.0f;
        Await(battle->TimerCount());
        EXPECT_EQ(Plays("GachaBGM_006") - gacha, scale == 2.0f ? 1 : 0) << scale;
        EXPECT_EQ(Plays("SE_069") - effect, scale == 1.0f ? 1 : 0) << scale;
    }
    // Once makes each clip stop at its end instead of looping.
    for (const char* clip : {"Roulette", "Heal", "Defence", "Attack", "Speed"})
        EXPECT_EQ(battle->EnemyRoulette->GetState(clip)->GetWrapMode(), WrapMode::Once) << clip;
}

TEST_F(BattleRoulette, SpinsOnTheFirstStepOfAStageThatStartsAt120) {
    // The stage's own BattleTime starts the countdown here, with no timer set by hand: the first
    // step leaves 119.9, which shows as 120.
    auto stage = Stage(3, 11);
    stage["BattleTime"] = 120;
    LoadRows<ClientMainQuestData>({stage});
    Playing();
    EXPECT_TRUE(RunUntil([&] { return battle->Is120Alert; }, 100));
    EXPECT_EQ(Plays("SystemVoice_004"), 1);
}

TEST_F(BattleRoulette, ShowsTheRoulettePageOnceOnStageTenBeforeItsClear) {
    Sortie(10, {9001, 9002});
    Playing();
    // One step leaves 125.3, which shows as 125.
    battle->BossCountDownTimer = 125.4f;
    Await(battle->TimerCount());
    auto page = FindObjectOfType<FakeTutorialPage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    EXPECT_TRUE(trainers->ActiveTrainer->IsAppear);
    EXPECT_TRUE(trainers->Trainer(0)->isFrozen);
    EXPECT_EQ(units->ActiveUnit->UnitAnim->Speed(), 0.0f);
    // A step taken while the page is open must not open a second: after closing this one, none may
    // be found.
    Await(battle->TimerCount());
    page->Close();
    Frame();
    EXPECT_FALSE(FindObjectOfType<FakeTutorialPage>());
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_FALSE(trainers->Trainer(0)->isFrozen);
    EXPECT_NE(units->ActiveUnit->UnitAnim->Speed(), 0.0f);
    // The text is 125 once more, with 125.1 left after the step, but the page has already been
    // shown.
    battle->BossCountDownTimer = 125.2f;
    Await(battle->TimerCount());
    EXPECT_FALSE(FindObjectOfType<FakeTutorialPage>()) << "once";
}

}  // namespace
