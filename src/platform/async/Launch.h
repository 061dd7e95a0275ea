#pragma once

#include <type_traits>

#include "platform/async/Task.h"

namespace plat {

// Runs a coroutine lambda with its closure kept in the frame. A lambda called in place is a
// temporary that dies at the end of the statement, while its coroutine reads the captures through
// it after every wait; this keeps them valid:
//     Launch([item]() -> Task<> { co_await Delay(100); item->Refresh(); }).Forget();
template <class F>
auto Launch(F fn) -> std::invoke_result_t<F&> {
    co_return co_await fn();
}

}  // namespace plat
