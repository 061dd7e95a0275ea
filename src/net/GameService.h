#pragma once

#include <memory>

#include "foundation/SingletonManager.h"
#include "net/IGameServiceClient.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"
#include "platform/rpc/Channel.h"
#include "platform/rpc/ConnectivityState.h"

// The connection to the game server for the whole process: one channel, opened at start-up to the
// configured server, reconnected on the same channel whenever it drops, kept alive by a heartbeat every
// 30 s of real time, and shut down when the component goes. A second copy opens nothing.
class GameService : public SingletonManager<GameService> {
  public:
    static constexpr int kHeartbeatSeconds = 30;

    // The stub every server call goes through; set once at start-up.
    std::shared_ptr<IGameServiceClient> client;
    std::shared_ptr<plat::rpc::Channel> channel;
    // Running number of the state-change log lines.
    int m_Counter = 0;

    // "GameService": this component and GameTime on one object that outlives scene loads.
    static plat::Template Prefab();

    // One numbered log line for a change of the channel's state, stamped with the device's local time.
    // The monitor does not report through it.
    void OnChannelStateChanged(plat::rpc::ConnectivityState lastState, plat::rpc::ConnectivityState currentState);

  protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    // Follows the channel for its life and asks for a connection whenever it falls idle or fails.
    static plat::Task<> Monitor(std::shared_ptr<plat::rpc::Channel> channel);
};
