#pragma once

#include <memory>
#include <optional>

#include "DemoCall.h"

// The inn of the demo run, on the server clock. Units train in the slots the inn's level opens (resident
// slots; rent slots while the rent bought with stones runs) and gain the level's experience per hour of the
// inn table for the time they spent there, paid whenever the client settles the training. The inn rises a
// level once the player's rank allows it; the host's buff is used once a day for free, or with an inn ticket
// or stones.
namespace DemoInn {

// The answer to an inn call, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

// The inn's slots, level, rent and buff in the snapshot.
void Apply(StartRes& snapshot, const DemoAccount& account, plat::DateTime now);

}  // namespace DemoInn
