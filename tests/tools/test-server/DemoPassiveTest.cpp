/*
 * Takes the passive skill tree through one full cycle on a single account: coins buy a rank, the
 * rank grants a point, a node spends it and a reset paid with stones returns it. The steps depend
 * on each other, since every coin, point and stone balance is what the step before left. Refusals
 * are placed where the account is just short of the cost.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/player/PlayerData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "net/InnRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoPassiveTree : public DemoAccountFixture {
  protected:
    // The level is the one the node should reach, not the number of levels to add.
    ProtocolRes Learn(std::int32_t category, std::int32_t id, std::int32_t level) {
        auto req = std::make_shared<SkillTreeLevelUpReq>();
        req->Category = category;
        req->ID = id;
        req->Level = level;
        return Send(req);
    }
    // 0 is a listed node with nothing learned, as after a reset; -1 means the node is not in the
    // list at all.
    static std::int32_t NodeLevel(const StartRes& s, std::int32_t category, std::int32_t id) {
        for (const auto& n : s.SkillTree)
            if (n->Category == category && n->ID == id) return n->Level;
        return -1;
    }
};

// Rank 2 costs 2,000 coins and grants one point; node 1-1 costs 1 point at level 1 and 2 at level 2.
TEST_F(DemoPassiveTree, ARankBoughtWithCoinsGrantsPointsNodesSpendThemAndAResetGivesThemBack) {
    EXPECT_EQ(Send(std::make_shared<PassiveRankUpReq>()).Result, -1016) << "a new player holds 1,000 coins";
    // The clears earn the coins for the rank. The balance is checked before buying, so too small
    // an income stops the test here and not at a later step.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Clear(3));
    const auto coins = Start().Player->Coin;
    ASSERT_GE(coins, 2000);
    const auto rank = Ask<PassiveRankUpRes>(std::make_shared<PassiveRankUpReq>());
    ASSERT_TRUE(rank && rank->SkillTreeProperty);
    EXPECT_EQ(rank->SkillTreeProperty->Rank, 2);
    EXPECT_EQ(rank->SkillTreeProperty->Point, 1);
    EXPECT_EQ(rank->RemainCoin, coins - 2000);

    // The rows run in order on the single point: the first two refusals leave it, the third row
    // spends it, and the last finds 0 left.
    const struct {
        std::int32_t category, id, level;
        int result;
        std::int32_t remain;
    } steps[] = {
        {1, 1, 2, 99, 1},  // a level is bought after the one before it
        {9, 1, 1, 99, 1},  // no such node
        {1, 1, 1, 0, 0},
        {1, 1, 2, 99, 0},  // two points, none left
    };
    for (const auto& s : steps) {
        const auto res = Learn(s.category, s.id, s.level);
        EXPECT_EQ(res.Result, s.result) << s.category << s.id << s.level;
        // A refused request also answers with the remaining points, so the cast must succeed for
        // every row.
        const auto after = ProtocolCast<SkillTreeLevelUpRes>(res.Res);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->RemainPoint, s.remain);
    }
    const auto learned = Start();
    EXPECT_EQ(NodeLevel(learned, 1, 1), 1);
    EXPECT_EQ(learned.SkillTreeProperty->Point, 0);

    EXPECT_EQ(Send(std::make_shared<PassivePointResetCoinReq>()).Result, -1016) << "a reset costs 5,000 coins";
    const auto reset = Ask<PassivePointResetMoneyRes>(std::make_shared<PassivePointResetMoneyReq>());
    ASSERT_TRUE(reset);
    // The one point spent on node 1-1 comes back.
    EXPECT_EQ(reset->RemainPoint, 1);
    EXPECT_EQ(reset->BonusCash + reset->RealCash, 0) << "50 stones";
    const auto after = Start();
    EXPECT_EQ(NodeLevel(after, 1, 1), 0);
    // A reset clears the nodes only; the rank that was bought stays.
    EXPECT_EQ(after.SkillTreeProperty->Rank, 2);
    EXPECT_EQ(after.SkillTreeProperty->Point, 1);
    // The first reset used all 50 stones, so a second cannot be paid.
    EXPECT_EQ(Send(std::make_shared<PassivePointResetMoneyReq>()).Result, -1038);
}

}  // namespace
