/*
 * Logs one line after a one-second wait, taken on the frame loop, on a worker timer or in a
 * routine; Forget lets the callers return without waiting.
 */
#include "foundation/TestManager.h"

#include "platform/async/Delay.h"
#include "platform/async/Task.h"
#include "platform/log/Log.h"

namespace {

constexpr int kWaitMs = 1000;

plat::Task<> LogAfterFrames(std::string line) {
    co_await plat::Delay(kWaitMs);
    plat::log::Info(line);
}

plat::Task<> LogAfterTimer(std::string line) {
    co_await plat::WorkerDelay(kWaitMs);
    plat::log::Info(line);
}

}  // namespace

void TestManager::Start1(std::string a) {
    (void)a;
    LogAfterFrames("Event").Forget();
}

void TestManager::TA(plat::Ref<plat::GameObject> view) {
    // The name is read before the wait, so the view may go away meanwhile; a null view logs an
    // empty line.
    LogAfterFrames(view ? view->Name() : std::string()).Forget();
}

void TestManager::TA() {
    LogAfterTimer("456456").Forget();
}

plat::Routine TestManager::AAA() {
    co_await plat::WaitForSeconds{1};
    plat::log::Info("Coroutine");
}
