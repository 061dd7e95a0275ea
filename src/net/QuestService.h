#pragma once

#include <memory>

#include "net/BattleResult.h"
#include "net/QuestRecords.h"
#include "platform/async/Task.h"

// The calls that open and close a sortie on the server and fetch the event-quest state. Each resolves to
// its response record, or to nothing when the server reports a failure. The start calls send the party
// selected on the device; the end calls send the sortie of the player state and the running battle's
// statistics (MissionSource) as they stand when the call is made, and fail at once, before anything is
// shown or sent, while no battle has installed its statistics.
namespace Service {

plat::Task<std::shared_ptr<MainQuestStartRes>> MainQuestStart(int stageID);
// clearTime and hpRate are -1 after a game over or a retire.
plat::Task<std::shared_ptr<MainQuestEndRes>> MainQuestEnd(BattleResult result, int clearTime, float hpRate);
plat::Task<std::shared_ptr<DailyQuestGetRes>> DailyQuestGet();
plat::Task<std::shared_ptr<DailyQuestStartRes>> DailyQuestStart(int questID);
// Sends no time and no HP rate: both go out as 0.
plat::Task<std::shared_ptr<DailyQuestEndRes>> DailyQuestEnd(BattleResult result);
// The older stage system's pair.
plat::Task<std::shared_ptr<MainStageStartRes>> MainStageStart(int stageID);
plat::Task<std::shared_ptr<MainStageEndRes>> MainStageEnd(BattleResult result);

}  // namespace Service
