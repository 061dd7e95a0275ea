#pragma once

#include <string_view>

namespace plat::rpc {

enum class ConnectivityState { Idle, Connecting, Ready, TransientFailure, Shutdown };

// "Idle", "Connecting", "Ready", "TransientFailure", "Shutdown".
std::string_view ToString(ConnectivityState state);

}  // namespace plat::rpc
