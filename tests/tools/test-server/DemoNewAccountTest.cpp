#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "data/player/MainQuestData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/UnitData.h"
#include "net/QuestRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoNewAccount : public DemoAccountFixture {
  protected:
    StartRes StartOf(const RegisteredAccount& account) const {
        const auto res =
            ProtocolCast<StartRes>(SendAs(account.UserSN, account.Token, std::make_shared<StartReq>()).Res);
        EXPECT_TRUE(res);
        return res ? *res : StartRes{};
    }
    static int Flag(const StartRes& start, const std::string& name) {
        for (const auto& p : start.PlayerProperty)
            if (p && p->Name == name) return p->Value;
        return 0;
    }
    static std::vector<std::tuple<int, bool, bool>> Stages(const StartRes& start) {
        std::vector<std::tuple<int, bool, bool>> stages;
        for (const auto& q : start.MainQuest) stages.emplace_back(q->StageID, q->IsOpen, q->IsClear);
        return stages;
    }
};

// By default the server makes an account as a real one does; the prologue battle's clear, and nothing before
// it, brings the second prologue flag with the next snapshot.
TEST_F(DemoNewAccount, StartsWithNothingPlayedAndGetsTheSecondPrologueFlagFromTheClearOfStageOne) {
    Restart();
    server->StartAccounts(AccountStart::AsReal);
    const auto fresh = Register("new-player");
    auto start = StartOf(fresh);
    EXPECT_TRUE(start.PlayerProperty.empty());
    EXPECT_EQ(Stages(start), (std::vector<std::tuple<int, bool, bool>>{{1, true, false}}));
    ASSERT_EQ(start.Units.size(), 3u);
    for (const auto& unit : start.Units) EXPECT_EQ(unit->Level, 1);

    // A retired prologue battle sets nothing.
    auto quest = std::make_shared<MainQuestStartReq>();
    quest->StageID = 1;
    const auto started = ProtocolCast<MainQuestStartRes>(SendAs(fresh.UserSN, fresh.Token, quest).Res);
    ASSERT_TRUE(started);
    auto retire = std::make_shared<MainQuestEndReq>();
    retire->BattleResult = BattleResult::Retire;
    retire->StageID = 1;
    retire->StageSN = started->StageSN;
    EXPECT_EQ(SendAs(fresh.UserSN, fresh.Token, retire).Result, 0);
    EXPECT_EQ(Flag(StartOf(fresh), "Prologue02"), 0);

    ASSERT_TRUE(Clear(1, fresh.UserSN, fresh.Token));
    start = StartOf(fresh);
    EXPECT_EQ(Flag(start, "Prologue02"), 200);
    EXPECT_EQ(Stages(start), (std::vector<std::tuple<int, bool, bool>>{{1, true, true}, {2, true, false}}));
    // The flag is kept across a restart of the server, whatever its option for new accounts.
    Restart();
    EXPECT_EQ(Flag(StartOf(fresh), "Prologue02"), 200);
    EXPECT_TRUE(Stages(StartOf(fresh)).size() == 2u);
}

}  // namespace
