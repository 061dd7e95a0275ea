#include "DemoInn.h"

#include <memory>
#include <utility>

#include "NewPlayer.h"
#include "data/player/HouseBuffData.h"
#include "data/player/HouseData_1.h"
#include "net/InnRecords.h"
#include "net/Result.h"
#include "platform/device/DateTime.h"

namespace DemoInn {

namespace {

ProtocolRes Ok(std::shared_ptr<IProtocol> record) {
    ProtocolRes res;
    res.Result = static_cast<std::int16_t>(Result::OK);
    res.Res = std::move(record);
    return res;
}

}  // namespace

std::optional<ProtocolRes> Answer(const ProtocolReq& env, std::int64_t userSN, const std::string& name) {
    const auto& req = env.Req;
    if (ProtocolCast<TrainingCheckTime1Req>(req)) {
        const auto held = NewPlayer::Snapshot(userSN, name, false, plat::DateTime::UtcNow());
        auto res = std::make_shared<TrainingCheckTime1Res>();
        res->Training = held.Training;
        res->TrainingRent = held.TrainingRent;
        for (auto& slot : *res->Training) slot->AddExp = 0;
        for (auto& slot : *res->TrainingRent) slot->AddExp = 0;
        res->Units = RecordList<UnitData>{};
        return Ok(res);
    }
    if (ProtocolCast<HouseGetReq>(req)) {
        auto res = std::make_shared<HouseGetRes>();
        res->House = std::make_shared<HouseData_1>(HouseData_1{1, false, {}});
        return Ok(res);
    }
    if (ProtocolCast<HouseBuffGetReq>(req)) {
        auto res = std::make_shared<HouseBuffGetRes>();
        res->HouseBuff = std::make_shared<HouseBuffData>(HouseBuffData{false, 1, 0, {}, {}, 0, 0, false});
        return Ok(res);
    }
    return std::nullopt;
}

}  // namespace DemoInn
