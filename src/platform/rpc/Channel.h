#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/rpc/ConnectivityState.h"

namespace grpc {
class Channel;
}

namespace plat::rpc {

struct ChannelArgs {
    int keepaliveTimeMs = 2000;
    int keepaliveTimeoutMs = 3000;
    int minTimeBetweenPingsMs = 5000;
};

// A gRPC channel with a watcher. gRPC has no awaitable connect, so while state waits are open a
// monitor thread follows the connectivity state in short waits and posts every change to the main
// thread, where state waits complete against the state read then. Otherwise it sleeps on a
// condition. A shutdown ends it at once: releasing the gRPC channel ends a watch in progress (while
// calls in flight keep the channel, the watch ends at its short deadline). Main thread only, except
// Native().
class Channel : public std::enable_shared_from_this<Channel> {
    struct Key {};

  public:
    Channel(Key, std::string target, std::shared_ptr<grpc::Channel> native);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    const std::string& Target() const { return target_; }

    // The live state; tryToConnect starts a connection from Idle.
    ConnectivityState State(bool tryToConnect = false) const;
    // Completes, with no deadline, once the state differs from last: inline when it already does,
    // otherwise in the main-thread queue phase after the monitor sees the change.
    Task<ConnectivityState> WaitForStateChange(ConnectivityState last);
    // Asks for a connection until the channel is Ready; fails with InvalidOperationError once the
    // channel is shut down.
    Task<> Connect();
    // Stops the monitor and lets the connection go once the calls in flight end. New calls fail
    // with Unavailable, state waits complete with Shutdown. Repeated calls do nothing.
    void Shutdown();
    bool IsShutdown() const { return !native_; }

    // The gRPC channel for calls; null once shut down.
    const std::shared_ptr<grpc::Channel>& Native() const { return native_; }

    // Shuts down every channel still open (engine stop).
    static void ShutdownAll();

  private:
    friend std::shared_ptr<Channel> CreateInsecureChannel(std::string target, ChannelArgs args);

    struct Waiter {
        ConnectivityState last;
        CompletionSource<ConnectivityState> done;
    };

    // What the monitor thread reads.
    struct MonitorShared {
        std::mutex mutex;
        std::condition_variable wake;
        bool stop = false;
        bool watching = false;  // state waits are open
    };

    void StartMonitor();
    void CheckWaiters();
    void CompleteWaiters(ConnectivityState state);
    // Tells the monitor whether anyone waits for a change.
    void UpdateWatching();

    std::string target_;
    std::shared_ptr<grpc::Channel> native_;
    std::shared_ptr<MonitorShared> shared_;
    std::thread monitor_;
    std::vector<Waiter> waiters_;
};

// An unencrypted channel with the three keep-alive arguments. It starts idle: the first call or
// Connect() opens the connection.
std::shared_ptr<Channel> CreateInsecureChannel(std::string target, ChannelArgs args = {});

}  // namespace plat::rpc
