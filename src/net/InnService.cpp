/*
 * Sends the calls of the inn, its training slots and the passive tree, each as a ProtocolID with a
 * builder for its request record. The choice of send helper decides what the caller gets back:
 * SendForEnvelope the whole response envelope, SendTyped the record alone, SendForPair the record
 * with its result code. Calls without arguments pass NewRecord as the builder, the others a lambda
 * that captures its values by copy. Only HouseGet waits for its answer here, because it has to
 * look at the result first.
 */
#include "net/InnService.h"

#include <utility>

namespace Service {

plat::Task<std::shared_ptr<ProtocolRes>> HouseLevelUp() {
    return SendForEnvelope<HouseLevelUpRes>(ProtocolID::HouseLevelUp, &NewRecord<HouseLevelUpReq>);
}

plat::Task<std::shared_ptr<ProtocolRes>> HouseBuffGet() {
    return SendForEnvelope<HouseBuffGetRes>(ProtocolID::HouseBuffGet, &NewRecord<HouseBuffGetReq>);
}

// Both numbers go out as given, with no check here. A payType of 12, for example, asks for payment
// by inn ticket together with the grade-up to the double buff.
plat::Task<std::shared_ptr<ProtocolRes>> HouseBuffUse(std::int32_t payType, std::int32_t houseBuffID) {
    auto build = [payType, houseBuffID] {
        auto req = std::make_shared<HouseBuffUseReq>();
        req->PayType = payType;
        req->HouseBuffID = houseBuffID;
        return req;
    };
    return SendForEnvelope<HouseBuffUseRes>(ProtocolID::HouseBuffUse, std::move(build));
}

plat::Task<std::shared_ptr<ProtocolRes>> HouseRentOpen() {
    return SendForEnvelope<HouseRentOpenRes>(ProtocolID::HouseRentOpen, &NewRecord<HouseRentOpenReq>);
}

// Yields nothing in three cases: no record came, the result was not 0, or the record came without
// a House. A caller cannot tell these apart from the return value.
plat::Task<std::shared_ptr<HouseData_1>> HouseGet() {
    auto send = Send<HouseGetRes>(ProtocolID::HouseGet, &NewRecord<HouseGetReq>);
    const auto reply = co_await send;
    // The frame takes every result; an inn record that came with a failing one is no inn to open.
    co_return reply.Record&& reply.Code == 0 ? reply.Record->House : nullptr;
}

// The slot is named by type and a number counted from 1, so type 2, slotNo 1, unitSN 0 empties the
// first rent slot.
plat::Task<std::shared_ptr<TrainingUnitUpRes>> TrainingUnitUp(std::int32_t type, std::int32_t slotNo,
                                                              std::int64_t unitSN) {
    auto build = [type, slotNo, unitSN] {
        auto req = std::make_shared<TrainingUnitUpReq>();
        req->Type = type;
        req->SlotNo = slotNo;
        req->UnitSN = unitSN;
        return req;
    };
    return SendTyped<TrainingUnitUpRes>(ProtocolID::TrainingUnitUp, std::move(build));
}

plat::Task<std::shared_ptr<TrainingCheckTimeRes>> TrainingCheckTime() {
    return SendTyped<TrainingCheckTimeRes>(ProtocolID::TrainingCheckTime, &NewRecord<TrainingCheckTimeReq>);
}

plat::Task<std::shared_ptr<TrainingCheckTime1Res>> TrainingCheckTime1() {
    return SendTyped<TrainingCheckTime1Res>(ProtocolID::TrainingCheckTime1, &NewRecord<TrainingCheckTime1Req>);
}

plat::Task<RecordAndCode<PassiveRankUpRes>> PassiveRankUp() {
    return SendForPair<PassiveRankUpRes>(ProtocolID::PassiveRankUp, &NewRecord<PassiveRankUpReq>);
}

// Level is the level being bought, not the current one: a node at level 2 is raised with level 3.
// Cost is left at its default, so it travels as 0.
plat::Task<RecordAndCode<SkillTreeLevelUpRes>> SkillTreeLevelUp(std::int32_t category, std::int32_t id,
                                                                std::int32_t level) {
    auto build = [category, id, level] {
        auto req = std::make_shared<SkillTreeLevelUpReq>();
        req->Category = category;
        req->ID = id;
        req->Level = level;
        return req;
    };
    return SendForPair<SkillTreeLevelUpRes>(ProtocolID::SkillTreeLevelUp, std::move(build));
}

plat::Task<RecordAndCode<PassivePointResetCoinRes>> PassivePointResetCoin() {
    return SendForPair<PassivePointResetCoinRes>(ProtocolID::PassivePointResetCoin,
                                                 &NewRecord<PassivePointResetCoinReq>);
}

plat::Task<RecordAndCode<PassivePointResetMoneyRes>> PassivePointResetMoney() {
    return SendForPair<PassivePointResetMoneyRes>(ProtocolID::PassivePointResetMoney,
                                                  &NewRecord<PassivePointResetMoneyReq>);
}

}  // namespace Service
