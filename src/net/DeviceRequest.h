#pragma once

#include <cstdint>
#include <memory>

#include "net/DeviceCode.h"

// A new request record of a call that names the client's platform: its Device field holds 11 (Android),
// the only platform this client reports.
template <class Req>
std::shared_ptr<Req> DeviceRequest() {
    auto req = std::make_shared<Req>();
    req->Device = static_cast<std::int32_t>(Device::Android);
    return req;
}
