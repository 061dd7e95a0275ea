/*
 * Checks the text that PlayerSummary() prints from the static player state in UserManager. Each
 * test fills or empties that state, calls the function once and searches the returned text for
 * whole lines, so spacing and line ends are part of what is checked. The cases cover a filled
 * state, a blank one and one with missing records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/player/HouseData_1.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "startup/PlayerSummary.h"

namespace {

class PlayerSummaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // UserManager is static, so it is emptied before and after each test. The blank records
        // created next keep the pointers valid for tests that set no data of their own.
        UserManager::Clear();
        UserManager::Player = std::make_shared<PlayerData>();
        UserManager::House = std::make_shared<HouseData_1>();
        UserManager::SkillTreeProperty = std::make_shared<SkillTreePropertyData>();
        // Zero means no unit was drawn; the summary shows it as a dash.
        UserManager::TutorialUnitID = 0;
    }
    void TearDown() override { UserManager::Clear(); }

    // Adds a unit the player holds. Parties refer to units by serial, and the summary must turn
    // that serial into the unit id through this list.
    static void Hold(int64_t sn, int32_t id) {
        auto unit = std::make_shared<UnitData>();
        unit->UnitSN = sn;
        unit->UnitID = id;
        UserManager::Units.push_back(unit);
    }
};

TEST_F(PlayerSummaryTest, ListsThePassedTutorialsTheDrawnUnitAndEachPartyByUnitIdsWithoutSerials) {
    Hold(900001, 101);
    Hold(900002, 106);
    auto party = std::make_shared<PartyData>();
    party->SlotNo = 1;
    // The slots hold serials 900002 and 900001, which resolve to ids 106 and 101 in slot order
    // rather than in the order held. Unit3 is not set and prints as 0, giving "106 101 0".
    party->Unit1 = 900002;
    party->Unit2 = 900001;
    UserManager::Parties.push_back(party);
    UserManager::PropertyUp("GachaTutorial1", 200);
    UserManager::PropertyUp("HenseiTutorial1", 1);  // started, not passed
    UserManager::PropertyUp("Prologue1", 200);
    UserManager::TutorialUnitID = 106;

    const auto summary = PlayerSummary();
    EXPECT_NE(summary.find("Tutorials  GachaTutorial1\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Drawn      unit 106\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Party 1    106 101 0\n"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("900001"), std::string::npos) << "no serial in the output";
}

TEST_F(PlayerSummaryTest, ShowsADashWhenNoTutorialIsPassedAndNothingWasDrawn) {
    const auto summary = PlayerSummary();
    EXPECT_NE(summary.find("Tutorials  -\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Drawn      -\n"), std::string::npos) << summary;
}

// A snapshot that left out the units, the player, the inn and the passive rank: the summary after the run
// still prints, each party's units as empty slots.
TEST_F(PlayerSummaryTest, ReadsMissingRecordsAndUnheldPartyUnitsAsEmpty) {
    auto party = std::make_shared<PartyData>();
    party->SlotNo = 2;
    // No unit with this serial is held, so the slot prints as 0 just like the two unset ones.
    party->Unit1 = 900003;
    UserManager::Parties.push_back(party);
    // Undoes the blank records from SetUp: here the pointers themselves are null, and the summary
    // must print zeros and "(no name)" instead of reading through them.
    UserManager::Player = nullptr;
    UserManager::House = nullptr;
    UserManager::SkillTreeProperty = nullptr;

    std::string summary;
    // ASSERT rather than EXPECT, because after an exception the text would be empty and the
    // searches below would say nothing.
    ASSERT_NO_THROW(summary = PlayerSummary());
    EXPECT_NE(summary.find("Player     (no name) (rank 0, exp 0)\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Units      0: -\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Party 2    0 0 0\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Inn        level 0, 0 rooms, 0 training slots\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Passives   rank 0, 0 points\n"), std::string::npos) << summary;
}

}  // namespace
