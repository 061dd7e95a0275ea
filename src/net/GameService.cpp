#include "net/GameService.h"

#include <fmt/format.h>

#include <chrono>

#include "net/GameTime.h"
#include "net/OrFailed.h"
#include "net/ServerSettings.h"
#include "net/Service.h"
#include "platform/base/Error.h"
#include "platform/device/DateTime.h"
#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"
#include "platform/rpc/ConnectivityState.h"

using plat::rpc::ConnectivityState;

namespace {

// A connection attempt that the channel's shutdown ends is no failure: the client is stopping.
plat::Task<> ConnectUnlessShutDown(std::shared_ptr<plat::rpc::Channel> channel) {
    try {
        auto connect = channel->Connect();
        co_await connect;
    } catch (const plat::InvalidOperationError&) {
        if (!channel->IsShutdown()) throw;
    }
}

}  // namespace

void GameService::Start() {
    auto registered = Instance();
    if (registered && registered.Get() != this) {
        plat::Destroy(GetGameObject());
        return;
    }
    plat::KeepAcrossSceneLoads(GetGameObject());

    // Real time: a paused battle (time scale 0) must not stop the keep-alive, nor a faster one speed it
    // up. A failed heartbeat ends only its own tick: the frame logs it, and the monitor reconnects.
    plat::Interval(std::chrono::seconds(kHeartbeatSeconds), plat::TimeBase::Real)
        .Subscribe([](std::int64_t) { Service::OrFailed(Service::Alive()).Forget(); })
        .AddTo(this);

    const plat::rpc::ChannelArgs args{
        .keepaliveTimeMs = 2000, .keepaliveTimeoutMs = 3000, .minTimeBetweenPingsMs = 5000};
    channel = plat::rpc::CreateInsecureChannel(ServerSettings::Current().Target(), args);
    client = std::make_shared<IGameServiceClient>(channel);
    Monitor(channel).Forget();
    // Nothing waits for the connection: a call made before it goes out like any other.
    ConnectUnlessShutDown(channel).Forget();
}

void GameService::OnDestroy() {
    if (channel) channel->Shutdown();
}

void GameService::OnApplicationPause(bool paused) {
    plat::log::Info(paused ? "アプリケーションポーズ状態" : "アプリケーションポーズ復帰状態");
    if (channel) plat::log::Info(std::string(plat::rpc::ToString(channel->State())));
}

void GameService::OnChannelStateChanged(ConnectivityState lastState, ConnectivityState currentState) {
    ++m_Counter;
    plat::log::Info(fmt::format("({0}) {1} {2} --> {3}", m_Counter, plat::DateTime::Now().ToString("HH:mm:ss"),
                                plat::rpc::ToString(lastState), plat::rpc::ToString(currentState)));
}

plat::Task<> GameService::Monitor(std::shared_ptr<plat::rpc::Channel> channel) {
    for (;;) {
        const auto state = channel->State();
        if (state == ConnectivityState::Shutdown) co_return;
        auto change = channel->WaitForStateChange(state);
        const auto next = co_await change;
        if (next == ConnectivityState::Shutdown) co_return;
        if (next == ConnectivityState::Idle || next == ConnectivityState::TransientFailure) {
            plat::log::Info("再接続");
            auto connect = ConnectUnlessShutDown(channel);
            co_await connect;
        }
    }
}

plat::Template GameService::Prefab() {
    return {"GameService", [](plat::Ref<plat::GameObject> root) {
                root->AddComponent<GameService>();
                root->AddComponent<GameTime>();
            }};
}
