/*
 * Opens the inn page against a scripted server and checks what the start, a rebuild and the rent
 * timer leave on the page, in UserManager and in the log. Each test puts its state into
 * UserManager and its answers on the server first, because opening the page already sends calls.
 * The start settles the training, then loads the inn record and the buff state, and a failure in
 * one of the three keeps the page from opening. Tests that open the page once per table row leave
 * it at the end of each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inn/HouseExpResultPopup.h"
#include "net/GameTime.h"
#include "platform/device/TimeSpan.h"
#include "tests/inn/InnScreenFixture.h"

namespace {

using InnStart = InnScreen;

bool Has(const std::vector<std::string>& clips, const std::string& clip) {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

TEST_F(InnStart, SettlesTheTrainingThenLoadsTheInnAndTheBuffAndKeepsTheListsOfAnEmptySettlement) {
    // This is a copy, so the check after opening compares against the list as it stood before the
    // settlement came in.
    const auto residents = UserManager::Training;
    // Reading the sent calls also clears them. Dropping the result here leaves only the calls of
    // the opening for the comparison, which checks their order too.
    Sent();
    OpenInn();
    EXPECT_EQ(Sent(), (std::vector<int>{1032, 1031, 1018}));
    EXPECT_EQ(Page(), "House");
    EXPECT_EQ(UserManager::Training, residents);
    EXPECT_FALSE(Shown<HouseExpResultPopup>());
    EXPECT_FALSE(OverlayShown());
}

// The slot starts out open and occupied by unit 3, and that unit's party cell carries the training
// mark. Both sides have to be cleared together. An emptied slot keeps a date, 1900-01-01, rather
// than having none.
TEST_F(InnStart, ARentTheServerClosedEmptiesItsSlotsAndTakesTheirUnitsOutOfTraining) {
    UserManager::TrainingRent[1]->UnitSN = 3;
    UserManager::TrainingRent[1]->IsOpen = true;
    auto cell = PartyCell(3);
    cell->IsTraining = true;
    cell->Organization->SetActive(true);
    OpenInn();
    EXPECT_EQ(UserManager::TrainingRent[1]->UnitSN, 0);
    EXPECT_EQ(UserManager::TrainingRent[1]->SetDate, plat::DateTime::Parse("1900-01-01 00:00:00"));
    EXPECT_TRUE(house->IsRentFinish);
    EXPECT_FALSE(cell->IsTraining);
    EXPECT_FALSE(cell->Organization->ActiveSelf());
}

// Slot 0 holds unit 1 locally while the settlement names unit 2 for it. Unit 1 therefore has to
// lose its mark and unit 2 has to gain one, although neither cell is touched by the player.
TEST_F(InnStart, ASettlementThatMovesUnitsMovesTheirPartyScreenMarks) {
    UserManager::Training[0]->UnitSN = 1;
    auto leaving = PartyCell(1);
    leaving->IsTraining = true;
    leaving->Organization->SetActive(true);
    auto arriving = PartyCell(2);
    Slots s;
    s.residents = {2, 0, 0, 0};
    server.On<TrainingCheckTime1Req>().Reply(0, Settlement(s));
    OpenInn();
    EXPECT_EQ(UserManager::Training[0]->UnitSN, 2);
    EXPECT_FALSE(leaving->IsTraining);
    EXPECT_FALSE(leaving->Organization->ActiveSelf());
    EXPECT_TRUE(Marked(arriving));
}

TEST_F(InnStart, AStartTheServerDidNotGiveLogsTheFaultLowersTheOverlayAndStaysOnThePage) {
    // Each row fails one of the three calls and leaves the other two at 0, the code of a success.
    // The expected line shows how the fault is named: a settlement or inn failure by the call, a
    // buff failure by its code.
    struct Case {
        const char* what;
        int settlement, inn, buff;
        const char* line;
        bool withRecord = false;  // the failing answer still carries its record
    };
    const Case cases[] = {
        {"no settlement", 99, 0, 0, "サーバーエラー : TrainingCheckTime1"},
        {"no inn", 0, 99, 0, "サーバーエラー : HouseGet"},
        {"a refused buff state", 0, 0, -1020, "サーバーエラー : -1020"},
        // -7 is a success only where a call says so; the inn's calls say nothing of it.
        {"an inn record answered -7", 0, -7, 0, "サーバーエラー : HouseGet", true},
        {"a buff state answered -7", 0, 0, -7, "サーバーエラー : -7", true},
        {"an inn record answered 1", 0, 1, 0, "サーバーエラー : HouseGet", true},
    };
    for (const auto& c : cases) {
        // Every row scripts all three calls, so it does not lean on what the row before it set up.
        if (c.settlement)
            server.On<TrainingCheckTime1Req>().Reply(static_cast<std::int16_t>(c.settlement));
        else
            server.On<TrainingCheckTime1Req>().Reply(0, Settlement({}));
        HouseGetRes inn;
        inn.House = std::make_shared<HouseData_1>(HouseData_1{1, false, {}});
        // With the record attached, the answer looks usable apart from its code. A start that only
        // asked whether a record came back would open the page and fail the row.
        if (c.inn && c.withRecord)
            server.On<HouseGetReq>().Reply(static_cast<std::int16_t>(c.inn), inn);
        else if (c.inn)
            server.On<HouseGetReq>().Reply(static_cast<std::int16_t>(c.inn));
        else
            server.On<HouseGetReq>().Reply(0, inn);
        HouseBuffGetRes buff;
        buff.HouseBuff = Buff(false, 1, 0, 0);
        if (c.buff && c.withRecord)
            server.On<HouseBuffGetReq>().Reply(static_cast<std::int16_t>(c.buff), buff);
        else if (c.buff)
            server.On<HouseBuffGetReq>().Reply(static_cast<std::int16_t>(c.buff));
        else
            AnswerBuff(Buff(false, 1, 0, 0));
        // The start is run directly here, since it is expected to end on the home page and not on
        // the inn.
        Run(ui->House());
        Settle();
        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, c.line)) << c.what;
        EXPECT_EQ(Page(), "HomeFooterButton") << c.what;
        EXPECT_FALSE(OverlayShown()) << c.what;
        EXPECT_FALSE(PanelRaised()) << c.what;
    }
}

TEST_F(InnStart, TheRebuildButtonFollowsTheTopLevelAndTheRankTheNextLevelNeeds) {
    // At level 3 the next level needs rank 8, so rank 7 disables the button and shows the
    // requirement, and rank 8 enables it and lights the badge. At level 10 the button is disabled
    // as well, but with the "on" text showing, so that text alone does not mean a rebuild is
    // possible.
    struct Case {
        const char* what;
        int level, rank;
        bool interactable, onText, badge;
        std::string cost;
    };
    const Case cases[] = {
        {"the top level", 10, 40, false, true, false, ""},
        {"one rank short", 3, 7, false, false, false, "ランク8で改築可能"},
        {"at the rank", 3, 8, true, true, true, ""},
    };
    for (const auto& c : cases) {
        Answer(c.level);
        UserManager::Player->Level = c.rank;
        OpenInn();
        EXPECT_EQ(house->BuildButton->Interactable(), c.interactable) << c.what;
        EXPECT_EQ(house->KaichikuTextOn->ActiveSelf(), c.onText) << c.what;
        EXPECT_EQ(house->KaichikuTextOff->ActiveSelf(), !c.onText) << c.what;
        EXPECT_EQ(house->Badge->Enabled(), c.badge) << c.what;
        // The cost text is compared only for a row that names one.
        if (!c.cost.empty()) {
            EXPECT_EQ(TextOf(house->BuildCost), c.cost) << c.what;
        }
        LeaveInn();
    }
}

TEST_F(InnStart, ARebuildAtTheTopLevelOnlyRaisesAndLowersThePanel) {
    Answer(10);
    UserManager::Player->Level = 40;
    OpenInn();
    // Clears the calls of the opening, so the empty list below speaks for the rebuild alone.
    Sent();
    // Calls the rebuild itself, because the button is not interactable at level 10 and a press
    // could not reach this path.
    Run(house->LevelUp());
    Settle();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(UserManager::House->Level, 10);
    EXPECT_FALSE(PanelRaised());
}

// The level goes from 2 to 3, and the slot that opens is the third one, index 2. The answer is
// default-built and the test puts no level into it.
TEST_F(InnStart, ARebuildRaisesTheLevelOpensTheSlotOfTheNewCountAndShowsTheResult) {
    Answer(2);
    UserManager::Player->Level = 6;
    OpenInn();
    server.On<HouseLevelUpReq>().Reply(0, HouseLevelUpRes{});
    // Drops the clips played while the page opened, so the voice found below belongs to the
    // rebuild.
    Played();
    Press(house->BuildButton);
    EXPECT_EQ(UserManager::House->Level, 3);
    EXPECT_TRUE(UserManager::Training[2]->IsOpen);
    EXPECT_TRUE(Has(Played(), "SystemVoice_013"));
    auto result = Shown<HouseLevelUpResultPopup>();
    // Stops the test here if the popup is not up, as the next lines read through the reference.
    ASSERT_TRUE(result);
    EXPECT_EQ(TextOf(result->BeforeHouseName), "宿2");
    EXPECT_EQ(TextOf(result->AfterHouseName), "宿3");
    EXPECT_FALSE(PanelRaised());
}

// The start is the same as for the successful rebuild, level 2 at rank 6, so the refusal code is
// the only reason for the level and slot 2 to stay as they are.
TEST_F(InnStart, ARefusedRebuildIsLoggedAndChangesNothing) {
    Answer(2);
    UserManager::Player->Level = 6;
    OpenInn();
    server.On<HouseLevelUpReq>().Reply(-1012);
    Press(house->BuildButton);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "サーバーエラー : -1012"));
    EXPECT_EQ(UserManager::House->Level, 2);
    EXPECT_FALSE(UserManager::Training[2]->IsOpen);
    EXPECT_FALSE(Shown<HouseLevelUpResultPopup>());
    EXPECT_FALSE(PanelRaised());
}

TEST_F(InnStart, TheRentTimeShowsWholeHoursAndMinutesLeftAndGoesNegativeAfterTheDay) {
    // A rent lasts 24 hours. At 110 seconds plus about one for drawing, 23:58:09 is left and shows
    // as 23:58. At 23:59:20 some 40 seconds are left and show as 00:00, since seconds are cut off.
    // At 25:05:20 the rest is minus 1:05:20, and hours and minutes each carry their own sign. The
    // odd seconds keep the drawing delay from tipping a row into the next minute.
    struct Case {
        const char* what;
        plat::TimeSpan ago;
        std::string shown;
    };
    // Opened this long before the answer; the page draws about a second later.
    const Case cases[] = {
        {"two minutes in", plat::TimeSpan::FromSeconds(110), "23:58"},
        {"seconds left", plat::TimeSpan::FromSeconds(23 * 3600 + 59 * 60 + 20), "00:00"},
        {"an hour and five minutes past the end", plat::TimeSpan::FromSeconds(25 * 3600 + 5 * 60 + 20), "-01:-05"},
    };
    for (const auto& c : cases) {
        // The clock moves on between rows, so each opening time is counted back from a new
        // reading.
        const auto now = plat::DateTimeOffset(clock->Now());
        Answer(1, true, now - c.ago);
        OpenInn();
        EXPECT_EQ(TextOf(house->RentRemainTime), c.shown) << c.what;
        EXPECT_FALSE(house->RentButton->ActiveSelf()) << c.what;
        EXPECT_FALSE(house->RentFilter->ActiveSelf()) << c.what;
        LeaveInn();
    }
}

// The asset number is not the level: level 3 shows House_Lv2 and House_BG_2. Unit 4 in the first
// slot gives the picture Standing_104.
TEST_F(InnStart, TheBuildingOfTheLevelShowsTheUnitOfTheFirstResidentSlot) {
    Slots s;
    s.residents = {4, 0, 0, 0};
    server.On<TrainingCheckTime1Req>().Reply(0, Settlement(s));
    Answer(3);
    server.On<TrainingCheckTime1Req>().Reply(0, Settlement(s));
    OpenInn();
    ASSERT_TRUE(house->HouseObj);
    EXPECT_EQ(house->HouseObj->Name(), "House_Lv2(Clone)");
    EXPECT_EQ(house->HouseObj->GetTransform()->GetSiblingIndex(), 0);
    // The image is found by position, so the building has to keep it as the first child of its
    // first child.
    auto standing =
        house->HouseObj->GetTransform()->GetChild(0)->GetChild(0)->GetGameObject()->GetComponent<plat::Image>();
    EXPECT_TRUE(standing->Enabled());
    EXPECT_EQ(SpriteOf(standing), "Standing_104");
    EXPECT_EQ(SpriteOf(house->BackGroundImage), "House_BG_2");
}

}  // namespace
