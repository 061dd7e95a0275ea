#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"

// The tutorials' answers of the demo run, kept in the account: the flags the client stores, the tutorial
// gacha's draws (the SRs of elements 1 to 3 of the sample unit table, by a random seeded from the account
// and its draw count) and the one committed unit.
namespace DemoTutorial {

struct State {
    std::vector<std::pair<std::string, std::int32_t>> Flags;  // as the client last wrote them
    std::int32_t Draws = 0;                                   // tutorial draws so far
    std::int32_t Drawn = 0;                                   // the unit of the last draw; 0: none
    std::int32_t Committed = 0;                               // the unit accepted; 0: none yet
};

// The answer to a tutorial call of the account (changed says whether the state moved), or nothing for
// any other call.
std::optional<ProtocolRes> Answer(const ProtocolReq& env, State& state, std::int64_t userSN, bool& changed);

// The stored flags over the snapshot's, and the committed unit among its units.
void Apply(StartRes& snapshot, const State& state, std::int64_t userSN);

}  // namespace DemoTutorial
