/*
 * Runs the demo server in process over a temporary folder and talks to it in encoded request and
 * answer bodies, as a client would. The fixture writes an accounts file with one account, and the
 * Ask helper sends each request in that account's name and decodes the typed answer. Both tests
 * end one server and build another over the same folder, so what the second one knows must have
 * been read from disk. The later test then goes on to start and clear a stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/master/ClientMainQuestData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/UnitData.h"
#include "net/AccountRecords.h"
#include "net/HomeRecords.h"
#include "net/MessageBody.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "net/QuestRecords.h"
#include "net/StartRes.h"
#include "net/StoreRecords.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

// The demo server over a state folder holding one account, asked as the client asks.
class DemoShop : public ::testing::Test {
  protected:
    // Must equal the UserSN in the accounts file that SetUp writes, or requests would name an
    // account the server does not have.
    static constexpr std::int64_t kUserSN = 100001;

    void SetUp() override {
        // The test's name is part of the path, so the two tests do not share state. The seed
        // separates runs that use different ones.
        folder_ = std::filesystem::temp_directory_path() /
                  ("demo-shop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name; old state files would
        // change the first answers.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // An accounts file written before the birth date was kept.
        ReplaceFileText(folder_ / "accounts.json",
                        R"([{"UserID": "u1", "Token": "t", "UserSN": 100001, "Identity": 1, "Kiyaku": 1, )"
                        R"("Name": "ゲスト", "IsName": true, "RealCash": 50, "BonusCash": 0, "LastLoginTicks": 0}])");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Encodes the request, passes it to the server, and decodes the answer to the type asked for.
    // It expects result 0, so it suits only calls that should be accepted.
    template <class Res>
    static std::shared_ptr<Res> Ask(DemoServer& server, std::shared_ptr<IProtocol> req) {
        // The token is the one stored for the account in the accounts file.
        const ProtocolReq env(kUserSN, std::move(req), 0, 1, std::nullopt, std::string("t"));
        const auto body = EncodeBody(env);
        const auto answer = server.Answer(std::string(body.begin(), body.end()));
        // The span only views the bytes of the answer string, so that string has to stay alive
        // until decoding is done.
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
        const auto res = DecodeBody<ProtocolRes>(bytes);
        EXPECT_EQ(res.Result, 0);
        return ProtocolCast<Res>(res.Res);
    }

    std::filesystem::path folder_;
};

TEST_F(DemoShop, OffersTwoProductsAndKnowsTheBirthDateOnceSentAcrossARestart) {
    {
        // The inner block ends this server before the next one opens the same folder. Without it
        // two servers would be live over the same state.
        DemoServer server(0, folder_, "1.0.0");
        auto list = Ask<ProductListGetRes>(server, std::make_shared<ProductListGetReq>());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->Products.size(), 2u);
        EXPECT_FALSE(list->Products[0]->ProductID.empty());
        // The stored account has no birth date field, and the server must read that as not yet
        // sent.
        EXPECT_FALSE(list->IsBirthDay);
        auto birth = std::make_shared<BirthUpReq>();
        birth->Year = 1990;
        birth->Month = 4;
        EXPECT_TRUE(Ask<BirthUpRes>(server, birth));
        EXPECT_TRUE(Ask<ProductListGetRes>(server, std::make_shared<ProductListGetReq>())->IsBirthDay);
    }
    DemoServer again(0, folder_, "1.0.0");
    // No birth date is sent to this second server, so the answer can only come from the folder.
    EXPECT_TRUE(Ask<ProductListGetRes>(again, std::make_shared<ProductListGetReq>())->IsBirthDay);
}

// The flags and the quest start of the main road, across a restart of the server.
TEST_F(DemoShop, KeepsTheProgressFlagsAndStartsAnOpenStageWithTheSlotsParty) {
    NewPlayer::LoadTables("assets/master");
    // A flag never set has no record, so 0 stands for that case as well.
    const auto flag = [](const StartRes& start) {
        for (const auto& p : start.PlayerProperty)
            if (p->Name == "Area1Start") return p->Value;
        return 0;
    };
    {
        DemoServer server(0, folder_, "1.0.0");
        EXPECT_EQ(flag(*Ask<StartRes>(server, std::make_shared<StartReq>())), 0);
        // Sent in turn to the same property: the later value must replace the first, so 200 is
        // expected after the restart.
        for (int value : {1, 200}) {
            auto up = std::make_shared<PlayerPropertyUpReq>();
            up->Property = "Area1Start";
            up->Value = value;
            EXPECT_TRUE(Ask<PlayerPropertyUpRes>(server, up));
        }
    }
    DemoServer again(0, folder_, "1.0.0");
    const auto start = Ask<StartRes>(again, std::make_shared<StartReq>());
    EXPECT_EQ(flag(*start), 200);
    auto quest = std::make_shared<MainQuestStartReq>();
    quest->StageID = 3;
    // The slot counts from 0, so 1 picks the account's second party, as the check on Parties[1]
    // below shows.
    quest->SlotNo = 1;
    const auto first = Ask<MainQuestStartRes>(again, quest);
    ASSERT_TRUE(first && first->Enemies);
    ASSERT_EQ(first->Units.size(), 3u);
    EXPECT_EQ(first->Units[0]->UnitSN, start->Parties[1]->Unit1);
    EXPECT_FALSE(first->Enemies->empty());
    // Starting the same stage again gives a sortie with a serial of its own, which the end request
    // has to name.
    const auto second = Ask<MainQuestStartRes>(again, quest);
    EXPECT_NE(second->StageSN, first->StageSN);

    // A clear of the running sortie earns the stage's coins and experience; the next start carries them.
    auto end = std::make_shared<MainQuestEndReq>();
    end->BattleResult = BattleResult::Clear;
    end->StageID = 3;
    end->StageSN = first->StageSN;
    end->StageSN = second->StageSN;
    const auto cleared = Ask<MainQuestEndRes>(again, end);
    ASSERT_TRUE(cleared && cleared->CurrentQuestData);
    // The expected rewards are read from the stage table, so the checks follow the data and not
    // fixed numbers.
    const auto& stage = ClientMainQuestData::Instance()->Find(3);
    EXPECT_EQ(cleared->MoneyCount, stage.Money);
    EXPECT_EQ(cleared->StageExp, stage.Exp);
    ASSERT_EQ(cleared->Units.size(), 3u);
    // The unit gets the stage's full experience, not a third of it for a party of three.
    EXPECT_EQ(cleared->Units[0]->Exp, first->Units[0]->Exp + stage.Exp);
    EXPECT_GE(first->Units[0]->Level, 12) << "well above the first stages";
    EXPECT_TRUE(cleared->CurrentQuestData->IsClear);
    // Clearing stage 3 opens the next one, and the answer carries that stage's record beside the
    // cleared one.
    ASSERT_TRUE(cleared->IsQuestOpen && cleared->QuestData);
    EXPECT_EQ(cleared->QuestData->StageID, 4);
    EXPECT_TRUE(cleared->IsItemDrop);
    const auto after = Ask<StartRes>(again, std::make_shared<StartReq>());
    // The coins grow by both amounts in the answer, the stage's own money and the additional
    // money.
    EXPECT_EQ(after->Player->Coin, start->Player->Coin + cleared->MoneyCount + cleared->AddMoney);
    // The quest list is searched in whatever order it comes: stage 3 must be cleared, and stage 4
    // open but not cleared.
    bool three = false, four = false;
    for (const auto& q : after->MainQuest) {
        three |= q->StageID == 3 && q->IsClear;
        four |= q->StageID == 4 && q->IsOpen && !q->IsClear;
    }
    EXPECT_TRUE(three && four);
}

}  // namespace
