#include "net/QuestService.h"

#include "data/player/UserManager.h"
#include "net/MissionSource.h"
#include "net/Service.h"
#include "platform/base/Error.h"

namespace {

template <class Req>
std::shared_ptr<Req> StageStart(int stageID) {
    auto req = std::make_shared<Req>();
    req->StageID = stageID;
    req->SlotNo = UserManager::PartySelectSlot;
    return req;
}

// Read before the overlay goes on, so a call made outside a battle leaves nothing shown.
std::shared_ptr<BattleMissionData> RunningMission() {
    const auto& mission = MissionSource::Current();
    if (!mission) throw plat::NullReferenceError("MissionManager is nothing: no battle statistics to send");
    return mission;
}

// The statistics go out as they stand now; the envelope kept as the last request holds this copy.
template <class Req>
std::shared_ptr<Req> SortieEnd(BattleResult result, const BattleMissionData& mission) {
    auto req = std::make_shared<Req>();
    req->BattleResult = result;
    req->StageID = UserManager::SallyStageID;
    req->StageSN = UserManager::SallyStageSN;
    req->DropSNs = UserManager::MissionDropData;
    req->Mission = std::make_shared<BattleMissionData>(mission);
    return req;
}

}  // namespace

namespace Service {

plat::Task<std::shared_ptr<MainQuestStartRes>> MainQuestStart(int stageID) {
    auto build = [stageID] { return StageStart<MainQuestStartReq>(stageID); };
    auto reply = co_await Send<MainQuestStartRes>(ProtocolID::MainQuestStart, build);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<MainQuestEndRes>> MainQuestEnd(BattleResult result, int clearTime, float hpRate) {
    const auto mission = RunningMission();
    auto build = [=] {
        auto req = SortieEnd<MainQuestEndReq>(result, *mission);
        req->Time = clearTime;
        req->HpRate = hpRate;
        return req;
    };
    auto reply = co_await Send<MainQuestEndRes>(ProtocolID::MainQuestEnd, build);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<DailyQuestGetRes>> DailyQuestGet() {
    auto build = [] { return std::make_shared<DailyQuestGetReq>(); };
    auto reply = co_await Send<DailyQuestGetRes>(ProtocolID::DailyQuestGet, build);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<DailyQuestStartRes>> DailyQuestStart(int questID) {
    auto build = [questID] {
        auto req = std::make_shared<DailyQuestStartReq>();
        req->QuestID = questID;
        req->SlotNo = UserManager::PartySelectSlot;
        return req;
    };
    auto reply = co_await Send<DailyQuestStartRes>(ProtocolID::DailyQuestStart, build);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<DailyQuestEndRes>> DailyQuestEnd(BattleResult result) {
    const auto mission = RunningMission();
    auto build = [=] { return SortieEnd<DailyQuestEndReq>(result, *mission); };
    auto reply = co_await Send<DailyQuestEndRes>(ProtocolID::DailyQuestEnd, build);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<MainStageStartRes>> MainStageStart(int stageID) {
    auto build = [stageID] { return StageStart<MainStageStartReq>(stageID); };
    auto reply = co_await Send<MainStageStartRes>(ProtocolID::MainStageStart, build);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<MainStageEndRes>> MainStageEnd(BattleResult result) {
    const auto mission = RunningMission();
    auto build = [=] { return SortieEnd<MainStageEndReq>(result, *mission); };
    auto reply = co_await Send<MainStageEndRes>(ProtocolID::MainStageEnd, build);
    co_return reply.Record;
}

}  // namespace Service
