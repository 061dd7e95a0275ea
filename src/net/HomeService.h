#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/HomeRecords.h"
#include "net/ServiceReplies.h"
#include "platform/async/Task.h"

// The calls of the missions, the present box, the rankings and the progress flags. Apart from
// DailyMissionReward they resolve to the answer's record also after a failing result (nothing when the
// answer carries none); DailyMissionReward resolves to nothing then.
namespace Service {

plat::Task<std::shared_ptr<DailyMissionRewardRes>> DailyMissionReward(int missionID);
plat::Task<std::shared_ptr<PresentBoxGetRes>> PresentBoxGet();
// The two receipts hand out the record with the result code, so a refusal that carries a body is told
// from a success.
plat::Task<RecordAndCode<PresentReceiveRes>> PresentReceive(std::int64_t mailSN);
plat::Task<RecordAndCode<PresentAllReceiveRes>> PresentAllReceive();
// A ranking answered with a nil list holds an empty one.
plat::Task<std::shared_ptr<RankingGetRes>> RankingGet(int type);
// Completes normally after a failing result too; the callers then set the flag locally anyway.
plat::Task<std::shared_ptr<PlayerPropertyUpRes>> PlayerPropertyUp(std::string property, int value);

}  // namespace Service
