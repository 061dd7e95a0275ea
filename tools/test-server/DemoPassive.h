#pragma once

#include <memory>
#include <optional>

#include "DemoCall.h"

// The passive tree of the demo run: a rank bought with coins at the next rank's price of the passive-level
// table grants its points; a node's next level costs its points of the tree table, one level after the
// other; a reset (for coins or stones at the rank's prices) gives every spent point back.
namespace DemoPassive {

// The answer to a passive-tree call, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

// The rank, points and learned nodes in the snapshot.
void Apply(StartRes& snapshot, const DemoAccount& account);

}  // namespace DemoPassive
