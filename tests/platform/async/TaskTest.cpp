/*
 * Tests coroutine tasks against a frame loop that the test drives by hand. A test starts a task,
 * which runs inside the call up to its first real wait, then moves time on with Frame() or Await()
 * and checks completion, results, order and log. The fixture's frame advances the clock by 10 ms,
 * so a 10 ms delay ends after one Frame() and a 30 ms delay after three. The later tests bring in
 * worker threads, whose completions come back to the main thread through the frame's queue phase.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/async/Delay.h"
#include "platform/async/Launch.h"
#include "platform/async/MainThread.h"
#include "platform/async/WhenAll.h"
#include "platform/async/Workers.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

// The helpers are member coroutines, so their frames reach `trace` through `this`; the fixture has
// to exist whenever one of them resumes.
class Tasks : public plat::testing::EngineFixture {
  protected:
    std::vector<std::string> trace;

    // `name` is taken by value because it is read again after the delay. A reference to the
    // caller's temporary string would dangle by then.
    Task<> Steps(std::string name, int ms) {
        trace.push_back(name + " begins");
        co_await Delay(ms);
        trace.push_back(name + " ends");
    }
    // Has no wait in it, so the task is already complete when the call returns.
    Task<int> Value(int v) { co_return v; }
    // The throw comes after the delay, so the failure arrives in a later frame and never out of
    // the call itself.
    Task<int> Fails(std::string what, int ms) {
        co_await Delay(ms);
        throw std::runtime_error(what);
    }
};

TEST_F(Tasks, ACallRunsSynchronouslyToItsFirstRealSuspension) {
    auto t = Steps("load", 10);
    EXPECT_EQ(trace, (std::vector<std::string>{"load begins"}));
    EXPECT_FALSE(t.IsCompleted());
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"load begins", "load ends"}));
}

TEST_F(Tasks, LaunchKeepsALambdasCapturesAliveAcrossItsWaits) {
    auto label = std::make_shared<std::string>("coins");
    std::string seen;
    // The lambda is a temporary that dies with this statement, yet its body reads `label` two
    // frames later. That works because Launch keeps the lambda for as long as the coroutine runs.
    Launch([label, &seen]() -> Task<> {
        co_await Delay(20);
        seen = *label + " shown";
    }).Forget();
    Frame(2);
    EXPECT_EQ(seen, "coins shown");
    // The same holds for a task with a result: Await runs frames until the value 3 is there.
    EXPECT_EQ(Await(Launch([]() -> Task<int> {
                  co_await NextFrame();
                  co_return 3;
              })),
              3);
}

TEST_F(Tasks, AwaitingACompletedTaskContinuesInTheSameFrame) {
    auto frame = Time::FrameCount();
    // Called on the spot, so the lambda object is gone after this statement. The coroutine may
    // read its captures because neither await suspends and it has finished by then.
    auto outer = [&]() -> Task<int> {
        int a = co_await Value(2);
        int b = co_await Value(3);
        // Adds the frames that passed to the product: 2 * 3 + 0 = 6. If an await cost a frame, the
        // result would be 7 or more.
        co_return a* b + static_cast<int>(Time::FrameCount() - frame);
    }();
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 6);
}

TEST_F(Tasks, ACompletingTaskResumesItsAwaitersInTheOrderTheyWaited) {
    CompletionSource<int> source;
    auto shared = source.GetTask();
    auto waiter = [&](std::string name) -> Task<> {
        int v = co_await shared;
        trace.push_back(name + std::to_string(v));
    };
    // Both calls run up to their co_await here, which fixes the waiting order as a, then b.
    auto a = waiter("a"), b = waiter("b");
    // Resumes both waiters before it returns; no Frame() is needed before the trace is checked.
    source.SetResult(7);
    EXPECT_EQ(trace, (std::vector<std::string>{"a7", "b7"}));
    auto late = waiter("late");
    EXPECT_TRUE(late.IsCompleted()) << "a task may be awaited after it completed";
    // A source completes once. A second SetResult throws, while TrySetResult reports the same
    // refusal by returning false.
    EXPECT_THROW(source.SetResult(8), InvalidOperationError);
    EXPECT_FALSE(source.TrySetResult(8));
}

TEST_F(Tasks, AForgottenFailureIsLoggedOnceAndTheFrameLoopGoesOn) {
    Fails("boom", 10).Forget();
    Frame();
    EXPECT_EQ(Log().Count(log::Level::Error, "Unhandled exception in task: boom"), 1);
    // A delay started after the failure still completes, which shows that the exception did not
    // stop the loop.
    auto next = Delay(10);
    Frame();
    EXPECT_TRUE(next.IsCompleted());
}

TEST_F(Tasks, AnObservedFailureIsNotLogged) {
    // A coroutine lambda must outlive its coroutine: the frame reads its captures through it.
    auto catching = [&]() -> Task<std::string> {
        try {
            // The await rethrows the failure into this coroutine. That counts as observing it, so
            // no unhandled exception is logged.
            co_await Fails("expected", 10);
        } catch (const std::runtime_error& e) {
            co_return e.what();
        }
        co_return "";
    };
    EXPECT_EQ(Await(catching()), "expected");
    EXPECT_FALSE(Log().Contains("Unhandled exception"));
}

TEST_F(Tasks, WhenAllWaitsForEveryMemberThenRethrowsTheFirstFailureAndLogsEachLaterOneOnce) {
    // Timeline at 10 ms a frame: Value is complete at once, "early" fails in frame 1 and "late" in
    // frame 3. "First" therefore means first in time, as "late" stands earlier in the list.
    auto all = WhenAll(std::vector<Task<int>>{Fails("late", 30), Fails("early", 10), Value(1)});
    Frame(2);
    EXPECT_FALSE(all.IsCompleted()) << "a failure waits for the members still running";
    Frame();
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(
        {
            try {
                // Result() rethrows the stored exception. The inner catch checks its text and
                // throws it on, so that EXPECT_THROW can check its type.
                all.Result();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "early");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(Log().Count(log::Level::Error, "Unhandled exception in WhenAll: late"), 1)
        << "the failure after the first is logged once, not lost";
    EXPECT_FALSE(Log().Contains("early")) << "the rethrown one is the caller's";
    // Letting go of the faulted task must not report either failure again, so the count below
    // stays at 1.
    all = {};
    Frame();
    EXPECT_EQ(Log().Count(log::Level::Error, "Unhandled exception in WhenAll: late"), 1);
    EXPECT_FALSE(Log().Contains("Unhandled exception in task"));

    // Results come in the order of the arguments. An empty list has nothing to wait for and
    // completes at once.
    EXPECT_EQ(Await(WhenAll(std::vector<Task<int>>{Value(1), Value(2)})), (std::vector<int>{1, 2}));
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompleted());
    // Separate arguments give a result that can be unpacked, one value for each task: 4 + 5 = 9.
    auto [x, y] = Await(WhenAll(Value(4), Value(5)));
    EXPECT_EQ(x + y, 9);
    Await(WhenAll(Delay(10), Delay(20)));
}

TEST_F(Tasks, AChainWaitingOnADroppedSourceNeverResumesAndIsReclaimedAtShutdown) {
    bool resumed = false;
    {
        // The source lives in this inner block, so it is destroyed without a result while the
        // chain still waits on its task.
        CompletionSource<> source;
        auto waitFor = [](Task<> t) -> Task<> { co_await t; };
        auto outer = [&resumed, waitFor](Task<> t) -> Task<> {
            co_await waitFor(t);
            resumed = true;
        };
        outer(source.GetTask()).Forget();
        // One frame belongs to `outer` and one to `waitFor`; both started inside the call and are
        // now suspended.
        EXPECT_EQ(LiveFrames(), 2);
    }
    Frame(3);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(LiveFrames(), 2) << "frames without an owner wait for shutdown; tear-down checks they go";
}

TEST_F(Tasks, ACompletionPostedFromAnotherThreadResumesOnTheMainThreadInTheNextPump) {
    auto main = std::this_thread::get_id();
    // Written by the job and read below after it has completed, so the test thread never reads
    // them while the worker may still write.
    std::thread::id workerThread, resumedOn;
    auto body = [&]() -> Task<int> {
        int v = co_await RunOnWorker([&] {
            workerThread = std::this_thread::get_id();
            return 41;
        });
        resumedOn = std::this_thread::get_id();
        co_return v + 1;
    };
    auto job = body();
    // Taken before any frame runs, so the difference of 1 below covers the whole way from the
    // worker back to the main thread.
    auto before = Time::FrameCount();
    Frame();
    ASSERT_TRUE(job.IsCompleted());
    EXPECT_EQ(job.Result(), 42);
    EXPECT_EQ(Time::FrameCount() - before, 1);
    EXPECT_NE(workerThread, main);
    EXPECT_EQ(resumedOn, main);

    bool ran = false;
    // The join makes sure that the post has been made before `ran` is checked. A false value then
    // means the post is queued, not that the thread was slow.
    std::thread([&] { MainThread::Post([&] { ran = true; }); }).join();
    EXPECT_FALSE(ran) << "posts run in the frame's queue phase, never at once";
    Frame();
    EXPECT_TRUE(ran);
}

TEST_F(Tasks, FramesWaitForExternalCompletionsUnlessTheyRunFree) {
    std::promise<void> gate;
    // A shared future can be copied into the lambda, while a plain one could only be moved there.
    auto opened = gate.get_future().share();
    // Has to come before the frames: a settled frame would wait for the worker, the worker waits
    // for the gate, and the gate is opened by this same thread further down.
    FreeRunExternal();
    auto busy = RunOnWorker([opened] {
        opened.wait();
        return 1;
    });
    Frame(5);
    EXPECT_FALSE(busy.IsCompleted()) << "free-running frames do not wait for the worker";
    // The gate must be open before the next settled frame, which blocks until the worker's
    // completion is posted.
    gate.set_value();
    FreeRunExternal(false);
    Frame();
    EXPECT_TRUE(busy.IsCompleted()) << "a settled frame waits for the posted completion";
}

TEST_F(Tasks, AWorkerFailureReachesTheAwaiter) {
    // The return type is spelled out because a lambda that just throws would be deduced as void.
    // The exception crosses from the worker to the thread that awaits the task.
    auto failing = RunOnWorker([]() -> int { throw std::runtime_error("disk"); });
    EXPECT_THROW(Await(failing), std::runtime_error);
}

}  // namespace
