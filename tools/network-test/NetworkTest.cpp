/*
 * Sends a quest start and a quest end over a channel of its own and logs the result codes. Connect
 * has to be called first because it creates the client that Send uses; the start then stores the
 * stage and its serial number, which the end sends back. Errors thrown in Send surface at the
 * await in the two quest calls, which log them.
 */
#include "tools/network-test/NetworkTest.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>

#include "net/ClientProto.h"
#include "net/QuestRecords.h"
#include "platform/format/NumberParse.h"
#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"
#include "platform/rpc/ConnectivityState.h"

void NetworkTest::Start() {
    if (UserSNText && !plat::format::TryParseInt64(UserSNText->GetText(), UserSN))
        plat::log::Error("NetworkTest: the user serial number is not a number");
}

plat::Task<> NetworkTest::Connect(plat::Ref<plat::Text> text) {
    const std::string target = fmt::format("{}:{}", host, port);
    channel_ = plat::rpc::CreateInsecureChannel(target, {});
    plat::log::Info("Connect : " + target);
    client_ = std::make_shared<IGameServiceClient>(channel_);
    auto channel = channel_;
    // The subscription holds its own reference to the channel and ends with this component. The
    // text can be gone earlier, hence the check.
    plat::Interval(std::chrono::seconds(1), plat::TimeBase::Real)
        .Subscribe([channel, text](std::int64_t) {
            if (text) text->SetText(std::string(plat::rpc::ToString(channel->State())));
        })
        .AddTo(this);
    auto connect = channel->Connect();
    co_await connect;
}

plat::Task<ProtocolRes> NetworkTest::Send(std::string_view call, std::shared_ptr<IProtocol> record) {
    // The client exists before Connect first waits, so calls are possible while the channel is
    // still connecting.
    if (!client_) throw plat::InvalidOperationError(fmt::format("NetworkTest: {} before Connect", call));
    ProtocolReq envelope = ClientProto::Req(std::move(record));
    envelope.UserSN = UserSN;
    auto client = client_;
    auto request = client->Request(envelope);
    ProtocolRes res = co_await request;
    plat::log::Info(fmt::format("{} : Result : {}", call, res.Result));
    co_return res;
}

plat::Task<> NetworkTest::MainQuestStart(plat::Ref<plat::InputField> stageID) {
    auto req = std::make_shared<MainQuestStartReq>();
    if (!stageID || !plat::format::TryParseInt32(stageID->GetText(), req->StageID)) {
        plat::log::Error("NetworkTest: the stage id is not a number");
        co_return;
    }
    req->SlotNo = 1;
    const std::int32_t stage = req->StageID;
    try {
        auto send = Send("MainQuestStart", req);
        const ProtocolRes res = co_await send;
        // Stored only when the answer is of the expected type; otherwise the previous sortie's
        // values stay.
        if (auto started = ProtocolCast<MainQuestStartRes>(res.Res)) {
            currentStageID = stage;
            currentStageSN = started->StageSN;
        }
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("MainQuestStart : {}", e.what()));
    }
}

plat::Task<> NetworkTest::MainQuestEnd() {
    auto req = std::make_shared<MainQuestEndReq>();
    req->BattleResult = BattleResult::Clear;
    // Both values are 0 until a start has succeeded.
    req->StageID = currentStageID;
    req->StageSN = currentStageSN;
    try {
        auto send = Send("MainQuestEnd", req);
        co_await send;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("MainQuestEnd : {}", e.what()));
    }
}
