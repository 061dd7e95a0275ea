/*
 * Carries work from other threads to the main thread and tracks operations still running
 * elsewhere. Posted callbacks queue up until Drain takes them as one batch and runs them on the
 * calling thread. ExternalOp enters its operation in the same shared state, so one wait can watch
 * for a post or for the last operation ending. An operation must post its completion before it
 * finishes, or that wait can report Idle too early.
 */
#include "platform/async/MainThread.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/async/ExternalOp.h"
#include "platform/log/Unhandled.h"

namespace plat {
namespace {

struct Queue {
    std::mutex mutex;
    // Posts, finished operations and Wake all signal this one variable, so they use notify_all and
    // each waiter checks its own condition.
    std::condition_variable changed;
    std::deque<std::function<void()>> items;
    std::map<uint64_t, std::string> inFlight;
    uint64_t nextOp = 0;
    bool woken = false;
    std::thread::id mainThread;
    bool bound = false;
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        q.items.push_back(std::move(fn));
    }
    q.changed.notify_all();
}

bool MainThread::IsCurrent() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    // Until a thread is bound, every thread counts as the main one.
    return !q.bound || q.mainThread == std::this_thread::get_id();
}

void MainThread::BindCurrentThread() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.mainThread = std::this_thread::get_id();
    q.bound = true;
}

int MainThread::Drain() {
    auto& q = Q();
    {
        // An empty queue costs no batch: a deque allocates as it is made.
        std::lock_guard lock(q.mutex);
        if (q.items.empty()) return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        // Callbacks run without the lock, so they may post; what they add waits for the next
        // drain.
        batch.swap(q.items);
    }
    int n = 0;
    for (auto& fn : batch) {
        try {
            fn();
        } catch (...) {
            log::Unhandled("MainThread.Post", std::current_exception());
        }
        // Frees the captures now, before the next callback runs.
        fn = nullptr;
        ++n;
    }
    return n;
}

size_t MainThread::Pending() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThread::Clear() {
    auto& q = Q();
    // Declared outside the lock's scope so that the callbacks are destroyed after unlocking; a
    // capture whose destructor posts would otherwise lock the mutex twice.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.items);
    }
}

MainThread::WaitResult MainThread::WaitForPostOrIdle(std::chrono::milliseconds timeout) {
    auto& q = Q();
    std::unique_lock lock(q.mutex);
    bool ok = q.changed.wait_for(lock, timeout, [&] { return !q.items.empty() || q.inFlight.empty(); });
    if (!ok) return WaitResult::TimedOut;
    return q.items.empty() ? WaitResult::Idle : WaitResult::Posted;
}

void MainThread::Sleep(std::chrono::microseconds timeout) {
    auto& q = Q();
    std::unique_lock lock(q.mutex);
    // The flag keeps a Wake that came before this call, and a post's signal alone does not end the
    // sleep.
    q.changed.wait_for(lock, timeout, [&] { return q.woken; });
    q.woken = false;
}

void MainThread::Wake() {
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        q.woken = true;
    }
    q.changed.notify_all();
}

ExternalOp::ExternalOp(std::string what) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    // Ids start at 1, leaving 0 to mark an object that was moved from or finished.
    id_ = ++q.nextOp;
    q.inFlight.emplace(id_, std::move(what));
}

ExternalOp::~ExternalOp() {
    Finish();
}

ExternalOp::ExternalOp(ExternalOp&& other) noexcept : id_(other.id_) {
    other.id_ = 0;
}

ExternalOp& ExternalOp::operator=(ExternalOp&& other) noexcept {
    if (this != &other) {
        Finish();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void ExternalOp::Finish() {
    if (!id_) return;
    auto& q = Q();
    {
        std::lock_guard lock(q.mutex);
        q.inFlight.erase(id_);
    }
    id_ = 0;
    q.changed.notify_all();
}

int ExternalOp::InFlight() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.inFlight.size());
}

std::vector<std::string> ExternalOp::Describe() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    std::vector<std::string> out;
    for (auto& [id, what] : q.inFlight) out.push_back(what);
    return out;
}

}  // namespace plat
