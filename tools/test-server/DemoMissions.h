#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "DemoCall.h"

// The daily missions of the demo run: play counts towards the sample missions of the day (the counts start
// again each server day), and a completed mission's reward goes to the present box once claimed.
namespace DemoMissions {

// The sample missions by what they count.
inline constexpr std::int32_t kQuestClears = 1;
inline constexpr std::int32_t kGachaDraws = 2;
inline constexpr std::int32_t kReinforcements = 3;
inline constexpr std::int32_t kLogin = 5;

// The answer to DailyMissionReward, or nothing for any other call.
std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call);

// The day's mission states in the snapshot.
void Apply(StartRes& snapshot, const DemoAccount& account, plat::DateTime now);

}  // namespace DemoMissions
