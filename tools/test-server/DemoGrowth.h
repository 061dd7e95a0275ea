#pragma once

#include <memory>
#include <optional>

#include "DemoCall.h"

// The unit and party calls of the demo run beyond the party update: reinforcement with experience items
// (the item table's value each), party names, the profile's favourite unit, awakening-ticket exchange (five
// lower tickets for one higher) and the picture-book flags the client sends.
namespace DemoGrowth {

// The answer to one of these calls, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

// The favourite unit and the picture books in the snapshot: the flags the client sent, with every unit and weapon
// held and every enemy met in a sortie.
void Apply(StartRes& snapshot, const DemoAccount& account);

}  // namespace DemoGrowth
