#include "platform/rpc/Channel.h"

#include <grpcpp/completion_queue.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"
#include "platform/base/Error.h"

namespace plat::rpc {
namespace {

// While waits are open, how often the monitor compares the live state with the one it reported;
// also the longest a shutdown waits for the monitor while calls in flight keep the gRPC channel.
constexpr int kMonitorWaitMs = 10;

ConnectivityState FromNative(grpc_connectivity_state state) {
    switch (state) {
        case GRPC_CHANNEL_IDLE:
            return ConnectivityState::Idle;
        case GRPC_CHANNEL_CONNECTING:
            return ConnectivityState::Connecting;
        case GRPC_CHANNEL_READY:
            return ConnectivityState::Ready;
        case GRPC_CHANNEL_TRANSIENT_FAILURE:
            return ConnectivityState::TransientFailure;
        case GRPC_CHANNEL_SHUTDOWN:
            break;
    }
    return ConnectivityState::Shutdown;
}

std::vector<std::weak_ptr<Channel>>& OpenChannels() {
    static std::vector<std::weak_ptr<Channel>> channels;
    return channels;
}

}  // namespace

Channel::Channel(Key, std::string target, std::shared_ptr<grpc::Channel> native)
    : target_(std::move(target)), native_(std::move(native)), shared_(std::make_shared<MonitorShared>()) {}

Channel::~Channel() {
    Shutdown();
}

void Channel::StartMonitor() {
    // The first state is read here, so no change after the caller's own reads goes unseen. The
    // thread reaches the channel only through posts, so a post that outlives the channel is dropped.
    // While state waits are open it posts whenever the live state differs from the one it last
    // reported, checked on waking, at each change and each timeout: a change too brief for gRPC's
    // watch to report is still caught, and a quiet channel posts nothing (tests count every post as a
    // reason to run a frame). With no waits open it sleeps until one opens or the channel shuts down.
    //
    // It holds no reference to the gRPC channel and touches it only under the lock before a stop, so
    // the shutdown's release of the channel ends a watch in progress at once: gRPC reports the
    // channel's end to its watchers. Its own queue is drained before it ends.
    monitor_ = std::thread([native = native_.get(), shared = shared_, owner = weak_from_this(),
                            last = native_->GetState(false)]() mutable {
        auto reported = last;
        auto post = [&] {
            if (last == reported) return;
            reported = last;
            MainThread::Post([owner] {
                if (auto channel = owner.lock()) channel->CheckWaiters();
            });
        };
        grpc::CompletionQueue queue;
        std::unique_lock lock(shared->mutex);
        while (!shared->stop) {
            if (!shared->watching) {
                shared->wake.wait(lock, [&] { return shared->stop || shared->watching; });
                if (shared->stop) break;
                last = native->GetState(false);
                post();
                continue;
            }
            auto deadline =
                gpr_time_add(gpr_now(GPR_CLOCK_MONOTONIC), gpr_time_from_millis(kMonitorWaitMs, GPR_TIMESPAN));
            native->NotifyOnStateChange(last, deadline, &queue, nullptr);
            lock.unlock();
            void* tag = nullptr;
            bool changed = false;
            queue.Next(&tag, &changed);
            lock.lock();
            if (shared->stop) break;
            last = native->GetState(false);
            post();
        }
        lock.unlock();
        queue.Shutdown();
        void* tag = nullptr;
        bool ok = false;
        while (queue.Next(&tag, &ok)) {
        }
    });
}

ConnectivityState Channel::State(bool tryToConnect) const {
    return native_ ? FromNative(native_->GetState(tryToConnect)) : ConnectivityState::Shutdown;
}

Task<ConnectivityState> Channel::WaitForStateChange(ConnectivityState last) {
    assert(MainThread::IsCurrent() && "state waits are made on the main thread");
    auto now = State(false);
    if (now != last) return FromResult(now);
    auto& waiter = waiters_.emplace_back(Waiter{last, {}});
    auto task = waiter.done.GetTask();
    UpdateWatching();
    return task;
}

Task<> Channel::Connect() {
    // The frame keeps the channel while it waits, so a shutdown resumes it rather than freeing it.
    auto self = shared_from_this();
    for (;;) {
        auto state = State(true);
        if (state == ConnectivityState::Ready) co_return;
        if (state == ConnectivityState::Shutdown)
            throw InvalidOperationError("the channel to " + target_ + " is shut down");
        co_await WaitForStateChange(state);
    }
}

void Channel::Shutdown() {
    if (!native_) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    // Before the join: the last release of the gRPC channel ends the monitor's watch. Calls still in
    // flight keep it until they end, and the watch then ends at its short deadline.
    native_.reset();
    if (monitor_.joinable()) monitor_.join();
    CompleteWaiters(ConnectivityState::Shutdown);
}

void Channel::ShutdownAll() {
    auto open = std::move(OpenChannels());
    OpenChannels().clear();
    for (auto& weak : open)
        if (auto channel = weak.lock()) channel->Shutdown();
}

void Channel::CheckWaiters() {
    if (native_) CompleteWaiters(State(false));
}

void Channel::CompleteWaiters(ConnectivityState state) {
    // Resumed waiters may wait again; they join the next round.
    std::vector<Waiter> due;
    auto keep =
        std::stable_partition(waiters_.begin(), waiters_.end(), [&](const Waiter& w) { return w.last == state; });
    std::move(keep, waiters_.end(), std::back_inserter(due));
    waiters_.erase(keep, waiters_.end());
    for (auto& waiter : due) waiter.done.TrySetResult(state);
    UpdateWatching();
}

void Channel::UpdateWatching() {
    bool watching = !waiters_.empty();
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->watching == watching) return;
        shared_->watching = watching;
    }
    shared_->wake.notify_all();
}

std::shared_ptr<Channel> CreateInsecureChannel(std::string target, ChannelArgs args) {
    grpc::ChannelArguments native;
    native.SetInt("grpc.keepalive_time_ms", args.keepaliveTimeMs);
    native.SetInt("grpc.keepalive_timeout_ms", args.keepaliveTimeoutMs);
    native.SetInt("grpc.http2.min_time_between_pings_ms", args.minTimeBetweenPingsMs);
    auto channel = std::make_shared<Channel>(
        Channel::Key{}, target, grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), native));
    channel->StartMonitor();
    auto& open = OpenChannels();
    std::erase_if(open, [](const std::weak_ptr<Channel>& c) { return c.expired(); });
    open.push_back(channel);
    return channel;
}

}  // namespace plat::rpc
