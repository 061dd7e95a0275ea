#pragma once

#include <memory>
#include <optional>

#include "DemoCall.h"

// The gacha of the demo run. A banner of the sample table draws one or ten units by rarity (the lowest of
// the unit table 79 in 100, the middle 18, the highest 3, the highest drawn among the banner's pick-ups),
// with a random seeded by the account and its draw count, so a run can be repeated. A draw is paid from
// the day's free draws of the free-draw table, from gacha tickets, or from stones (free stones first) at
// the banner's price.
namespace DemoGacha {

// The answer to GachaCheck or GachaPlay, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

// The drawn units among the snapshot's units.
void Apply(StartRes& snapshot, const DemoAccount& account);

}  // namespace DemoGacha
