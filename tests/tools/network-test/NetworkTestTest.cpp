/*
 * Drives the NetworkTest component against a GameTestServer and checks what it sends, keeps and
 * logs. The fixture builds the input fields and connects, so a test begins with an open connection
 * and the connect line already in the log. The first test then follows one sortie from start to
 * clear, the second a refused start, a failed call and a stage id that is not a number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ClientVersionData.h"
#include "net/QuestRecords.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/game/GameTestServer.h"
#include "tools/network-test/NetworkTest.h"

using plat::log::Level;

namespace {

// The three serial numbers differ from each other and from the stage, item and result numbers used
// below, so a hit in the log points to one value.
constexpr std::int64_t kUserSN = 771234509;
constexpr std::int64_t kStageSN = 5550001234;
constexpr std::int64_t kDropSN = 8880004321;

class NetworkTool : public plat::testing::EngineFixture {
  protected:
    GameTestServer server;
    plat::Ref<NetworkTest> test;
    plat::Ref<plat::InputField> stage;
    plat::Ref<plat::Text> state;

    void SetUp() override {
        EngineFixture::SetUp();
        LoadRows<ClientVersionData>({{{"OS", 11}, {"PatchVersion", 1}}});
        auto userSN = plat::GameObject::Create("UserSNText")->AddComponent<plat::InputField>();
        userSN->SetText(std::to_string(kUserSN));
        stage = plat::GameObject::Create("StageIDText")->AddComponent<plat::InputField>();
        state = plat::GameObject::Create("StateText")->AddComponent<plat::Text>();
        test = plat::GameObject::Create("NetworkTest")->AddComponent<NetworkTest>();
        test->UserSNText = userSN;
        // The port has to be set before Connect, which dials it; the connect line checked below
        // names the same server.
        test->port = server.Port();
        Frame();
        FreeRunExternal(true);
        Await(test->Connect(state));
    }
    void TearDown() override {
        UnloadAllMasterTables();
        EngineFixture::TearDown();
    }
};

TEST_F(NetworkTool, PlaysAStartAndAnEndForTheTypedUserAndLogsOnlyTheResultCodes) {
    MainQuestStartRes started;
    started.StageSN = kStageSN;
    server.On<MainQuestStartReq>().Reply(0, started);
    MainQuestEndRes ended;
    ended.DropItemSN = kDropSN;
    ended.DropItemID = 210001;
    ended.DropItemCount = 3;
    server.On<MainQuestEndReq>().Reply(0, ended);

    stage->SetText("15");
    Await(test->MainQuestStart(stage));
    Await(test->MainQuestEnd());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Envelope->UserSN, kUserSN) << "the typed serial number, not the player state's";
    const auto start = server.RequestsOf<MainQuestStartReq>().at(0);
    EXPECT_EQ(start->StageID, 15);
    // The test types in just a stage, so party slot 1 is the tool's own choice.
    EXPECT_EQ(start->SlotNo, 1);
    const auto end = server.RequestsOf<MainQuestEndReq>().at(0);
    EXPECT_EQ(end->BattleResult, BattleResult::Clear);
    EXPECT_EQ(end->StageID, 15);
    // MainQuestEnd takes no arguments: the tool must have kept the stage id and the serial number
    // of the start reply.
    EXPECT_EQ(end->StageSN, kStageSN);

    // The whole list is compared, so one more info line would fail the test. The first entry comes
    // from the Connect in SetUp.
    EXPECT_EQ(Log().Lines(Level::Info),
              (std::vector<std::string>{"Connect : " + server.Target(), "MainQuestStart : Result : 0",
                                        "MainQuestEnd : Result : 0"}));
    Log().ExpectNoSecrets({std::to_string(kUserSN), std::to_string(kStageSN), std::to_string(kDropSN)});
}

TEST_F(NetworkTool, AFailingAnswerOrAFailedCallIsLoggedAndKeepsNoSortie) {
    server.On<MainQuestStartReq>().Reply(-1002);
    stage->SetText("15");
    Await(test->MainQuestStart(stage));
    // With result -1002 there is no sortie to remember, so the serial number stays 0.
    EXPECT_EQ(test->currentStageSN, 0);
    EXPECT_TRUE(Log().Contains(Level::Info, "MainQuestStart : Result : -1002"));

    // Here the gRPC call itself fails, which is logged as an error, unlike a game result code,
    // which goes to the info log.
    server.On<MainQuestEndReq>().Status(plat::rpc::StatusCode::Unavailable, "down");
    Await(test->MainQuestEnd());
    EXPECT_TRUE(Log().Contains(Level::Error, "MainQuestEnd : "));

    stage->SetText("fifteen");
    Await(test->MainQuestStart(stage));
    EXPECT_EQ(Log().Count(Level::Error, "NetworkTest: the stage id is not a number"), 1);
    // The two requests are the refused start and the failed end; the text "fifteen" was stopped
    // before anything was sent.
    EXPECT_EQ(server.Requests().size(), 2u);
    Log().ExpectNoSecrets({std::to_string(kUserSN)});
}

}  // namespace
