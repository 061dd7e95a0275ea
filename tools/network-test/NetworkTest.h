#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/IGameServiceClient.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/rpc/Channel.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// A developer component for trying the two main-quest calls against a server on this machine, outside the
// game flow. It goes around the service calls: no overlay, no last request, no flag copy. It logs each
// call's result code and nothing else of the answers: no serial number reaches the log.
class NetworkTest : public plat::Component {
  public:
    static constexpr int kPort = 3456;

    // The user serial number the envelopes carry, as typed; read when the component starts.
    plat::Ref<plat::InputField> UserSNText;
    std::int64_t UserSN = 0;
    // The sortie opened last.
    std::int32_t currentStageID = 0;
    std::int64_t currentStageSN = 0;
    // The loopback address and port 3456 unless set before Connect.
    std::string host = "127.0.0.1";
    int port = kPort;

    // Opens a channel without transport security, writes its state name into text once a second and
    // waits for the connection.
    plat::Task<> Connect(plat::Ref<plat::Text> text);
    // Starts the stage typed into stageID with party slot 1.
    plat::Task<> MainQuestStart(plat::Ref<plat::InputField> stageID);
    // Ends the sortie opened last as cleared.
    plat::Task<> MainQuestEnd();

  protected:
    void Start() override;

  private:
    plat::Task<ProtocolRes> Send(std::string_view call, std::shared_ptr<IProtocol> record);

    std::shared_ptr<plat::rpc::Channel> channel_;
    std::shared_ptr<IGameServiceClient> client_;
};
