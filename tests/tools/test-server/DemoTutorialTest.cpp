/*
 * Plays the tutorial gacha against the demo server: draw as often as wanted, commit once, and find
 * the result again after a restart. The server holds the last drawn unit between requests, so the
 * commit request names no unit and the order draw, commit is what gives it a meaning. Start reads
 * the account back, which is how the tests see that the unit and the flag were stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/master/ClientUnitData.h"
#include "net/AccountRecords.h"
#include "net/FrameRecords.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/MessageBody.h"
#include "net/PartyUnitRecords.h"
#include "net/StartRes.h"
#include "tests/tools/test-server/DemoAccountFixture.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

class DemoTutorials : public DemoAccountFixture {};

TEST_F(DemoTutorials, DrawsAreSRsOfThePlainElementsTheCommitKeepsTheLastAndAllOfItSurvivesARestart) {
    // Sends one draw and returns its unit. A nonzero result is recorded as a failure but does not
    // stop the test.
    auto draw = [&] {
        const auto res = Send(userSN, std::make_shared<TutorialGachaPlayReq>());
        EXPECT_EQ(res.Result, 0);
        return std::static_pointer_cast<TutorialGachaPlayRes>(res.Res)->UnitID;
    };
    int last = 0;
    for (int i = 0; i < 5; ++i) {
        last = draw();
        const auto row = ClientUnitData::Instance()->Find(last);
        ASSERT_TRUE(row) << last;
        EXPECT_EQ(row->Rarerity, 5);
        EXPECT_TRUE(row->Element >= 1 && row->Element <= 3) << row->Element;
    }
    // Counted after the draws and before the commit, so the later "before + 1" shows that five
    // draws add no units and the commit adds one.
    const auto before = Start().Units.size();
    const auto commit = Send(userSN, std::make_shared<TutorialGachaCommitReq>());
    ASSERT_EQ(commit.Result, 0);
    const auto unit = std::static_pointer_cast<TutorialGachaCommitRes>(commit.Res)->unit;
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->UnitID, last);
    auto flag = std::make_shared<PlayerPropertyUpReq>();
    flag->Property = "GachaTutorial1";
    flag->Value = 200;
    EXPECT_EQ(Send(userSN, flag).Result, 0);

    Restart();
    const auto again = Start();
    ASSERT_EQ(again.Units.size(), before + 1);
    // The committed unit is expected at the end of the list, under the serial the commit answered
    // with.
    EXPECT_EQ(again.Units.back()->UnitSN, unit->UnitSN);
    bool found = false;
    for (const auto& p : again.PlayerProperty) found |= p->Name == "GachaTutorial1" && p->Value == 200;
    EXPECT_TRUE(found);
    const auto id = Send(userSN, std::make_shared<TutorialGachaUnitIDGetReq>());
    EXPECT_EQ(std::static_pointer_cast<TutorialGachaUnitIDGetRes>(id.Res)->UnitID, last);
    // One unit per player: no second commit, no draw after it.
    EXPECT_NE(Send(userSN, std::make_shared<TutorialGachaCommitReq>()).Result, 0);
    EXPECT_NE(Send(userSN, std::make_shared<TutorialGachaPlayReq>()).Result, 0);
}

TEST_F(DemoTutorials, ACommitBeforeAnyDrawIsRefused) {
    EXPECT_NE(Send(userSN, std::make_shared<TutorialGachaCommitReq>()).Result, 0);
    const auto id = Send(userSN, std::make_shared<TutorialGachaUnitIDGetReq>());
    // The id 0 means that no unit is held; the refused commit must not have changed that.
    EXPECT_EQ(std::static_pointer_cast<TutorialGachaUnitIDGetRes>(id.Res)->UnitID, 0);
}

}  // namespace
