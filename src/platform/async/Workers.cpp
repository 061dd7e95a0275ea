/*
 * Runs jobs on a fixed set of threads that take them from one queue in the order submitted. One
 * mutex guards the queue, the thread list and the stop flag, while the jobs themselves run outside
 * it. Submit starts the threads whenever the list is empty.
 */
#include "platform/async/Workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {
namespace {

struct Pool {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;
};

Pool& P() {
    static Pool p;
    return p;
}

void WorkerLoop() {
    auto& p = P();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(p.mutex);
            p.ready.wait(lock, [&] { return p.stopping || !p.jobs.empty(); });
            // Tested before the queue is read, so a stop wins over waiting work; a job already
            // running is finished first.
            if (p.stopping) return;
            job = std::move(p.jobs.front());
            p.jobs.pop_front();
        }
        job();
    }
}

}  // namespace

void Workers::Submit(std::function<void()> job) {
    auto& p = P();
    {
        std::lock_guard lock(p.mutex);
        if (p.threads.empty()) {
            p.stopping = false;
            for (int i = 0; i < kThreads; ++i) p.threads.emplace_back(WorkerLoop);
        }
        p.jobs.push_back(std::move(job));
    }
    p.ready.notify_one();
}

void Workers::Shutdown() {
    auto& p = P();
    // Threads and jobs are moved out under the lock but joined and destroyed outside it, since a
    // waking thread needs the mutex to see the flag.
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(p.mutex);
        p.stopping = true;
        threads.swap(p.threads);
        dropped.swap(p.jobs);
    }
    p.ready.notify_all();
    for (auto& t : threads) t.join();
    dropped.clear();
    std::lock_guard lock(p.mutex);
    p.stopping = false;
}

}  // namespace plat
