/*
 * Sends the mission, present box, ranking and player property calls: each function pairs a
 * ProtocolID with a builder for the request record and names the type the answer is read as. None
 * is a coroutine itself; the send helper's task is handed straight on. The two receipts go through
 * SendForPair, which keeps the result code beside the record, the others through SendTyped.
 */
#include "net/HomeService.h"

#include <utility>

#include "net/ServiceReplies.h"

namespace Service {

plat::Task<std::shared_ptr<DailyMissionRewardRes>> DailyMissionReward(int missionID) {
    auto build = [missionID] {
        auto req = std::make_shared<DailyMissionRewardReq>();
        req->MissionID = missionID;
        return req;
    };
    return SendTyped<DailyMissionRewardRes>(ProtocolID::DailyMissionReward, std::move(build));
}

plat::Task<std::shared_ptr<PresentBoxGetRes>> PresentBoxGet() {
    return SendTyped<PresentBoxGetRes>(ProtocolID::PresentBoxGet, &NewRecord<PresentBoxGetReq>);
}

plat::Task<RecordAndCode<PresentReceiveRes>> PresentReceive(std::int64_t mailSN) {
    auto build = [mailSN] {
        auto req = std::make_shared<PresentReceiveReq>();
        req->MailSN = mailSN;
        return req;
    };
    return SendForPair<PresentReceiveRes>(ProtocolID::PresentReceive, std::move(build));
}

plat::Task<RecordAndCode<PresentAllReceiveRes>> PresentAllReceive() {
    return SendForPair<PresentAllReceiveRes>(ProtocolID::PresentAllReceive, &NewRecord<PresentAllReceiveReq>);
}

plat::Task<std::shared_ptr<RankingGetRes>> RankingGet(int type) {
    auto build = [type] {
        auto req = std::make_shared<RankingGetReq>();
        req->Type = type;
        return req;
    };
    return SendTyped<RankingGetRes>(ProtocolID::RankingGet, std::move(build));
}

plat::Task<std::shared_ptr<PlayerPropertyUpRes>> PlayerPropertyUp(std::string property, int value) {
    // The string is moved into the builder, since the parameter is gone once this function returns
    // its task. Inside the lambda it is const, so the record gets a copy and the builder stays
    // whole.
    auto build = [property = std::move(property), value] {
        auto req = std::make_shared<PlayerPropertyUpReq>();
        req->Property = property;
        req->Value = value;
        return req;
    };
    return SendTyped<PlayerPropertyUpRes>(ProtocolID::PlayerPropertyUp, std::move(build));
}

}  // namespace Service
