#pragma once

#include <cstdint>
#include <memory>

#include "data/player/HouseData_1.h"
#include "net/InnRecords.h"
#include "net/ProtocolRes.h"
#include "net/ServiceReplies.h"
#include "platform/async/Task.h"

// The calls of the inn and the passive skill tree.
namespace Service {

// These four resolve to the response envelope whatever its result (nothing after the rejected-token
// path); the caller reads Result and finds the call's record in Res.
plat::Task<std::shared_ptr<ProtocolRes>> HouseLevelUp();
plat::Task<std::shared_ptr<ProtocolRes>> HouseBuffGet();
plat::Task<std::shared_ptr<ProtocolRes>> HouseBuffUse(std::int32_t payType, std::int32_t houseBuffID);
plat::Task<std::shared_ptr<ProtocolRes>> HouseRentOpen();
// The inn record of an answer of result 0, else nothing; copies the envelope's flags from every answer.
plat::Task<std::shared_ptr<HouseData_1>> HouseGet();

// unitSN 0 empties the slot.
plat::Task<std::shared_ptr<TrainingUnitUpRes>> TrainingUnitUp(std::int32_t type, std::int32_t slotNo,
                                                              std::int64_t unitSN);
// The earlier form of TrainingCheckTime1; a failure is logged as "TrainingUnitUp", the ProtocolID its
// request carries.
plat::Task<std::shared_ptr<TrainingCheckTimeRes>> TrainingCheckTime();
// Result -1043 is a failure like any other here: no sign-in-again overlay.
plat::Task<std::shared_ptr<TrainingCheckTime1Res>> TrainingCheckTime1();

// The passive tree's calls come back with the record also after a failing result, paired with the result:
// copy the server's numbers whenever a record came, but change the tree locally only on result 0.
plat::Task<RecordAndCode<PassiveRankUpRes>> PassiveRankUp();
plat::Task<RecordAndCode<SkillTreeLevelUpRes>> SkillTreeLevelUp(std::int32_t category, std::int32_t id,
                                                                std::int32_t level);
plat::Task<RecordAndCode<PassivePointResetCoinRes>> PassivePointResetCoin();
plat::Task<RecordAndCode<PassivePointResetMoneyRes>> PassivePointResetMoney();

}  // namespace Service
