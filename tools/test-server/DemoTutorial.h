#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"

// The tutorial gacha's answers of the demo run, kept in the account: the draws (the SRs of elements 1 to 3 of the
// sample unit table, by a random seeded from the account and its draw count) and the one committed unit.
namespace DemoTutorial {

struct State {
    std::int32_t Draws = 0;      // tutorial draws so far
    std::int32_t Drawn = 0;      // the unit of the last draw; 0: none
    std::int32_t Committed = 0;  // the unit accepted; 0: none yet
};

// The answer to a tutorial call of the account (changed says whether the state moved), or nothing for
// any other call.
std::optional<ProtocolRes> Answer(const ProtocolReq& env, State& state, std::int64_t userSN, bool& changed);

// The committed unit among the snapshot's units.
void Apply(StartRes& snapshot, const State& state, std::int64_t userSN);

}  // namespace DemoTutorial
