#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "net/Result.h"
#include "net/RpcError.h"
#include "net/ServiceReplies.h"
#include "net/WireError.h"
#include "platform/async/Task.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"

namespace Service {

// What a call resolves to after a failing result: nothing, and for a record with its code no record and
// the general error, so that a caller testing the code alone does not take it for a success.
template <class T>
struct FailedValue {
    static T Get() { return T{}; }
};
template <class Res>
struct FailedValue<RecordAndCode<Res>> {
    static RecordAndCode<Res> Get() { return {nullptr, static_cast<std::int32_t>(Result::Error)}; }
};

// Awaits a call and resolves to its result; when the exchange itself failed (no connection, a gRPC status,
// an answer that cannot be read, a result the call throws on), to what a failing result resolves to. The
// frame has logged a transport or reading failure and lowered the overlay it raised, so the caller's one
// failure path covers both, and nothing is left for the platform to report as unhandled.
//
//     auto call = Service::OrFailed(Service::GachaPlay(...));
//     const auto res = co_await call;
//     if (!res) { /* the screen's failure path */ }
template <class T>
plat::Task<T> OrFailed(plat::Task<T> call, T failed = FailedValue<T>::Get()) {
    try {
        co_return co_await call;
    } catch (const WireError&) {
    } catch (const RpcError&) {
    } catch (const plat::Error& e) {
        plat::log::Error(e.what());
    }
    co_return std::move(failed);
}

}  // namespace Service
