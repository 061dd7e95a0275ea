/*
 * Exercises starting a sortie from a server answer and the small calculations around it. The Begin
 * tests fill an answer by hand, pass it with a stage number to Sortie::Begin, and read the outcome
 * from static fields of UserManager. The value tests need no fixture and compare tables of inputs
 * with exact results, including a run under a changed global locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/Sortie.h"
#include "tests/support/TestLog.h"

namespace {

class SortieBegin : public ::testing::Test {
  protected:
    // Static fields outlive the test object, so units or stage numbers left here would become the
    // next test's starting state.
    void TearDown() override {
        UserManager::MissionUnitData.clear();
        UserManager::MissionEnemyData.clear();
        UserManager::SallyStageID = 0;
        UserManager::SallyStageSN = 0;
    }
};

TEST_F(SortieBegin, AStartAnswerBecomesTheSortieWithTheStageThatWasAskedFor) {
    MainQuestStartRes res;
    res.Units = {std::make_shared<UnitData>(UnitData{11}), std::make_shared<UnitData>(UnitData{12}),
                 std::make_shared<UnitData>(UnitData{13})};
    res.Enemies = RecordList<BattleEnemyData>{std::make_shared<BattleEnemyData>()};
    res.DropList = {std::make_shared<DropData>()};
    res.StageSN = 9'000'000'001;

    ASSERT_TRUE(Sortie::Begin(15, res));
    EXPECT_EQ(UserManager::SallyStageID, 15);
    EXPECT_EQ(UserManager::SallyStageSN, 9'000'000'001);
    ASSERT_EQ(UserManager::MissionUnitData.size(), 3u);
    EXPECT_EQ(UserManager::MissionUnitData[2], res.Units[2]);  // the answer's records themselves
    ASSERT_EQ(UserManager::MissionEnemyData.size(), 1u);
    EXPECT_EQ(UserManager::MissionEnemyData[0], res.Enemies->at(0));
}

TEST_F(SortieBegin, AStartAnswerWithoutItsEnemyListStartsNoSortie) {
    // Non-zero values are set first, because zeros could not tell "left unchanged" from "cleared".
    UserManager::SallyStageID = 4;
    UserManager::SallyStageSN = 44;
    DailyQuestStartRes res;
    res.Units = {std::make_shared<UnitData>()};
    res.StageSN = 987654321;
    plat::testing::TestLog log;

    EXPECT_FALSE(Sortie::Begin(100001, res));
    EXPECT_EQ(UserManager::SallyStageID, 4);
    EXPECT_EQ(UserManager::SallyStageSN, 44);
    EXPECT_TRUE(UserManager::MissionUnitData.empty());
    EXPECT_EQ(log.Lines(plat::log::Level::Error).size(), 1u);
    log.ExpectNoSecrets({"987654321"});
}

TEST(SortieValues, EventQuestsAreTheStagesAbove99999) {
    EXPECT_FALSE(Sortie::IsDailyStage(1));
    // Both sides of the boundary: 99999 is still an ordinary stage, 100000 is the first event
    // stage.
    EXPECT_FALSE(Sortie::IsDailyStage(99999));
    EXPECT_TRUE(Sortie::IsDailyStage(100000));
}

TEST(SortieValues, ClearTimeIsTheWholeSecondsLeft) {
    // The fraction is cut, not rounded, so 37.9 gives 37 and 0.99 gives 0. NaN and 1e20 have no
    // int32 value and a bare cast of them would be undefined; the expected results are 0 and the
    // int32 maximum.
    const std::vector<std::pair<float, std::int32_t>> cases = {
        {37.9f, 37}, {120.0f, 120}, {0.99f, 0}, {0.0f, 0}, {std::nanf(""), 0}, {1e20f, 2147483647},
    };
    for (const auto& [countdown, seconds] : cases) {
        EXPECT_EQ(Sortie::ClearTime(countdown), seconds) << countdown;
    }
}

// A decimal comma wherever the stream library is asked.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(SortieValues, HpRateIsTheMeanFractionToTwoDecimals) {
    struct Case {
        float Unit1, Unit2, Unit3;
        float Expected;
    };
    // Worked through: (1 + 1 + 0) / 3 is 0.6667 and becomes 0.67, while 0.999 for all three rounds
    // up to 1.0.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, 1.0f, 1.0f},    {1.0f, 0.5f, 0.0f, 0.5f},       {1.0f, 0.0f, 0.0f, 0.33f},
        {1.0f, 1.0f, 0.0f, 0.67f},   {0.375f, 0.0f, 0.0f, 0.13f},     // 0.125 exactly: the half goes up
        {0.855f, 0.0f, 0.0f, 0.29f},                                  // 0.285, stored as 0.28499999
        {0.0f, 0.0f, 0.0f, 0.0f},    {0.999f, 0.999f, 0.999f, 1.0f},  // the carry reaches the units
        {0.03f, 0.0f, 0.0f, 0.01f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sortie::HpRate(c.Unit1, c.Unit2, c.Unit3), c.Expected) << c.Unit1 << " " << c.Unit2 << " " << c.Unit3;
    }

    // The locale object takes ownership of the facet, so the bare new needs no delete. The old
    // locale is put back before the check, so neither a failure message nor a later test prints
    // with commas. The mean here is 1.75 / 3 = 0.5833, hence 0.58.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const float underComma = Sortie::HpRate(1.0f, 0.5f, 0.25f);
    std::locale::global(before);
    EXPECT_EQ(underComma, 0.58f);
}

}  // namespace
