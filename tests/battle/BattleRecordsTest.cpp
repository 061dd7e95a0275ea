/*
 * Checks what a battle writes down: the damage and use counts in the mission record, the running
 * text log and the two speech lines. The battle is loaded but not initialized, and the tests call
 * the managers directly. Each load brings a new MissionManager with its own record, which
 * MissionSource hands out while that battle's scene is there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/MissionSource.h"
#include "tests/battle/BattleFixture.h"

using namespace plat;

namespace {

class BattleRecords : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        LoadBattle();
    }
};

TEST_F(BattleRecords, KeepsTheSmallestAndLargestDamageWhereZeroCountsAsNone) {
    // A hit of 0 is skipped, so {0, 50} gives 50 for both values. A minimum of 0 therefore means
    // that no damage was counted.
    const struct {
        std::vector<int> damage;
        int min, max;
    } cases[] = {{{120, 80, 300}, 80, 300}, {{0, 50}, 50, 50}, {{7}, 7, 7}, {{}, 0, 0}};
    for (const auto& c : cases) {
        // A new load per case, because minimum and maximum would otherwise carry over. The
        // instance has to be fetched after it.
        LoadBattle();
        auto mission = MissionManager::Instance();
        for (int d : c.damage) mission->Damage(d);
        EXPECT_EQ(mission->mission->DamageMin, c.min) << ::testing::PrintToString(c.damage);
        EXPECT_EQ(mission->mission->DamageMax, c.max) << ::testing::PrintToString(c.damage);
    }
}

TEST_F(BattleRecords, EveryBattleSceneStartsAFreshRecordThatTheEndCallsRead) {
    auto first = MissionManager::Instance();
    first->UnitChangeCount();
    first->SkillCount();
    // Compares pointers: the source hands out the manager's own record, so counts made through the
    // manager show up at once.
    EXPECT_EQ(MissionSource::Current(), first->mission);
    EXPECT_EQ(MissionSource::Current()->UnitChangeCount, 1);
    EXPECT_EQ(MissionSource::Current()->SkillCount, 1);

    LoadBattle();
    auto second = MissionManager::Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(MissionSource::Current(), second->mission) << "a retry's battle counts from zero";
    EXPECT_EQ(MissionSource::Current()->UnitChangeCount, 0);

    // Leaving for a scene without a battle must take the record away as well.
    Await(SceneManager::LoadScene("Title").AsTask());
    Frame();
    EXPECT_EQ(MissionSource::Current(), nullptr);
}

TEST_F(BattleRecords, WritesEveryAddedLineToTheLogAtOnceInOrder) {
    disp->strings.Add("A");
    disp->strings.Add("B");
    EXPECT_EQ(BattleLog(), "A\nB\n");
    disp->SpeechText1->SetText("x");
    disp->SpeechText2->SetText("y");
    disp->Clear();
    EXPECT_EQ(disp->SpeechText1->GetText(), "");
    EXPECT_EQ(disp->SpeechText2->GetText(), "");
    EXPECT_EQ(BattleLog(), "A\nB\n") << "Clear keeps the log";
}

TEST_F(BattleRecords, ASpeechShowsItsLineAtOnceAndEndsAfterItsTimeInGameTime) {
    // At double speed the speech still has to last 500,000 microseconds of game time, although
    // less real time passes. The upper bound leaves 20 ms for the frame in which it ends.
    Time::SetTimeScale(2.0f);
    const int64_t start = Time::GameMicros();
    auto speech = disp->Speech("Vex チームが勝負を仕掛けてきた！", 0.5f);
    EXPECT_EQ(BattleLog(), "Vex チームが勝負を仕掛けてきた！\n");
    int64_t ended = 0;
    while (!speech.IsCompleted()) {
        Frame();
        ended = Time::GameMicros();
    }
    EXPECT_GE(ended - start, 500'000) << "not before half a second of game time";
    EXPECT_LE(ended - start, 520'000);
}

TEST_F(BattleRecords, TypesTheTwoSpeechLinesOnlyForTheNormalType) {
    auto speech = disp->Speech("がんばれ", "もう少し", DispManager::SpeechType::Normal);
    Frame();
    EXPECT_NE(disp->SpeechText1->GetText(), "がんばれ") << "typed, not at once";
    Await(speech);
    EXPECT_EQ(disp->SpeechText1->GetText(), "がんばれ");
    EXPECT_EQ(disp->SpeechText2->GetText(), "もう少し");

    // Any value other than Normal will do for this case; the type without typing leaves both lines
    // empty, even though the speech before had filled them.
    Await(disp->Speech("a", "b", static_cast<DispManager::SpeechType>(1)));
    EXPECT_EQ(disp->SpeechText1->GetText(), "");
    EXPECT_EQ(disp->SpeechText2->GetText(), "");
    EXPECT_EQ(BattleLog(), "") << "the speech lines are not the log";
}

}  // namespace
