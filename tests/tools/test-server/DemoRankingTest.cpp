/*
 * Checks the ranking over two accounts of one server, a rival registered here and the fixture's
 * own. The rival clears more stages, so it leads where play is measured, while both hold the same
 * number of units. The expected order and points all follow from the clears made before the first
 * ranking is read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/player/UnitData.h"
#include "net/AccountRecords.h"
#include "net/HomeRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoRankings : public DemoAccountFixture {
  protected:
    std::shared_ptr<RankingGetRes> Ranking(std::int32_t kind) {
        auto req = std::make_shared<RankingGetReq>();
        req->Type = kind;
        return Ask<RankingGetRes>(req);
    }
};

TEST_F(DemoRankings, RankTheServersAccountsByTheKindsMeasureAndShowTheAccountsOwnRow) {
    const auto rival = Register("rival-user");
    auto name = std::make_shared<PlayerNameChangeReq>();
    name->Name = "ライバル";
    ASSERT_EQ(SendAs(rival.UserSN, rival.Token, name).Result, 0);
    // The rival ends with two clears and stage 4 reached, the own account with one clear and stage
    // 3.
    ASSERT_TRUE(Clear(3, rival.UserSN, rival.Token));
    ASSERT_TRUE(Clear(4, rival.UserSN, rival.Token));
    ASSERT_TRUE(Clear(3));
    const auto mine = Start();

    // With three units each the third row is a tie, and the own account leads because it existed
    // before the rival was registered.
    const struct {
        std::int32_t kind;
        std::int32_t firstPoint;
        bool rivalFirst;
        std::int32_t myRank;
    } kinds[] = {
        {1, 4, true, 2},   // stage reached
        {4, 2, true, 2},   // quest clears
        {3, 3, false, 1},  // units held: a tie keeps the older account first
    };
    for (const auto& k : kinds) {
        const auto res = Ranking(k.kind);
        ASSERT_TRUE(res && res->MyData) << k.kind;
        ASSERT_EQ(res->Ranking.size(), 2u);
        EXPECT_EQ(res->Ranking[0]->Rank, 1);
        EXPECT_EQ(res->Ranking[0]->Point, k.firstPoint) << k.kind;
        // The own account was never named, so an empty name identifies it in first place.
        EXPECT_EQ(res->Ranking[0]->Name, k.rivalFirst ? "ライバル" : "") << k.kind;
        EXPECT_EQ(res->MyData->Rank, k.myRank) << k.kind;
    }
    const auto stage = Ranking(1);
    EXPECT_EQ(stage->MyData->Stage, 3);
    EXPECT_EQ(stage->MyData->UnitID1, mine.Units[0]->UnitID);
    // An unknown kind is refused rather than answered with an empty ranking.
    auto bad = std::make_shared<RankingGetReq>();
    bad->Type = 13;
    EXPECT_EQ(Send(bad).Result, 99);
}

}  // namespace
