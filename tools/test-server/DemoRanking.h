#pragma once

#include <memory>
#include <optional>

#include "DemoCall.h"

// The rankings of the demo run, over every account of the server: kind 1 by the main-quest stage reached,
// kind 2 by player rank, kind 3 by units held, every other kind by quest clears; ties keep the older
// account first. Each row shows the account's first party.
namespace DemoRanking {

// The answer to RankingGet, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

}  // namespace DemoRanking
