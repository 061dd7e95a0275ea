#include "net/QuestService.h"

#include <type_traits>
#include <utility>

#include "data/player/UserManager.h"
#include "net/MissionSource.h"
#include "net/ServiceReplies.h"
#include "platform/base/Error.h"

namespace {

// Runs the frame for a request record of class Req and hands out the record of class Res, or nothing.
template <class Req, class Res, class Build>
plat::Task<std::shared_ptr<Res>> Call(Build build) {
    return Service::SendTyped<Res>(Req::kProtocolID, std::move(build));
}

template <class Req, class Res>
plat::Task<std::shared_ptr<Res>> StageStart(int stageID) {
    return Call<Req, Res>([stageID] {
        auto req = std::make_shared<Req>();
        req->StageID = stageID;
        req->SlotNo = UserManager::PartySelectSlot;
        return req;
    });
}

// The end calls differ in their records alone; only the main-quest end sends a time and an HP rate. The
// statistics are looked up before the overlay goes on, so a call made outside a battle leaves nothing shown,
// and go out as they stand now: the envelope kept as the last request holds this copy.
template <class Req, class Res>
plat::Task<std::shared_ptr<Res>> SortieEnd(BattleResult result, int clearTime = 0, float hpRate = 0.0f) {
    const auto mission = MissionSource::Current();
    if (!mission) throw plat::NullReferenceError("MissionManager is nothing: no battle statistics to send");
    auto build = [result, clearTime, hpRate, statistics = *mission] {
        auto req = std::make_shared<Req>();
        req->BattleResult = result;
        req->StageID = UserManager::SallyStageID;
        req->StageSN = UserManager::SallyStageSN;
        req->DropSNs = UserManager::MissionDropData;
        req->Mission = std::make_shared<BattleMissionData>(statistics);
        if constexpr (std::is_same_v<Req, MainQuestEndReq>) {
            req->Time = clearTime;
            req->HpRate = hpRate;
        }
        return req;
    };
    auto send = Call<Req, Res>(std::move(build));
    co_return co_await send;
}

}  // namespace

namespace Service {

plat::Task<std::shared_ptr<MainQuestStartRes>> MainQuestStart(int stageID) {
    return StageStart<MainQuestStartReq, MainQuestStartRes>(stageID);
}

plat::Task<std::shared_ptr<MainQuestEndRes>> MainQuestEnd(BattleResult result, int clearTime, float hpRate) {
    return SortieEnd<MainQuestEndReq, MainQuestEndRes>(result, clearTime, hpRate);
}

plat::Task<std::shared_ptr<DailyQuestGetRes>> DailyQuestGet() {
    return Call<DailyQuestGetReq, DailyQuestGetRes>([] { return std::make_shared<DailyQuestGetReq>(); });
}

plat::Task<std::shared_ptr<DailyQuestStartRes>> DailyQuestStart(int questID) {
    return Call<DailyQuestStartReq, DailyQuestStartRes>([questID] {
        auto req = std::make_shared<DailyQuestStartReq>();
        req->QuestID = questID;
        req->SlotNo = UserManager::PartySelectSlot;
        return req;
    });
}

plat::Task<std::shared_ptr<DailyQuestEndRes>> DailyQuestEnd(BattleResult result) {
    return SortieEnd<DailyQuestEndReq, DailyQuestEndRes>(result);
}

plat::Task<std::shared_ptr<MainStageStartRes>> MainStageStart(int stageID) {
    return StageStart<MainStageStartReq, MainStageStartRes>(stageID);
}

plat::Task<std::shared_ptr<MainStageEndRes>> MainStageEnd(BattleResult result) {
    return SortieEnd<MainStageEndReq, MainStageEndRes>(result);
}

}  // namespace Service
