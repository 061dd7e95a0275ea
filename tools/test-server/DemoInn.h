#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"

// The inn's answers of the demo run: the account's slots with nothing gained, the inn at level 1 with the
// rent closed, and the host's buff state with today's free use. Nothing of the inn is kept.
namespace DemoInn {

// The answer to an inn call of the account, or nothing for any other call.
std::optional<ProtocolRes> Answer(const ProtocolReq& env, std::int64_t userSN, const std::string& name);

}  // namespace DemoInn
