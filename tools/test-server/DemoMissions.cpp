/*
 * Keeps a day's mission counts in the account and turns a completed mission into a mail. Counting
 * and claiming first roll the stored state to today, while the snapshot rolls a copy, so reading
 * leaves the account as it was. Whether a mission is completed is not stored: it is worked out
 * from the count and the received list each time.
 */
#include "DemoMissions.h"

#include <algorithm>

#include "DemoPresents.h"
#include "data/master/ClientDailyMissionData.h"
#include "data/player/DailyMissionData.h"
#include "data/player/MissionState.h"
#include "net/HomeRecords.h"
#include "net/Result.h"

namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);

// The account's counts as of today: yesterday's are gone.
void Roll(DemoMissionState& missions, plat::DateTime now) {
    const auto today = Demo::DayOf(now);
    if (missions.Day == today) return;
    // Replacing the whole state empties the received list too, so a mission claimed yesterday can
    // be claimed again.
    missions = DemoMissionState{};
    missions.Day = today;
}

std::int32_t CountOf(const DemoMissionState& missions, std::int32_t id) {
    for (const auto& [mission, count] : missions.Counts)
        if (mission == id) return count;
    return 0;
}

bool WasReceived(const DemoMissionState& missions, std::int32_t id) {
    return std::find(missions.Received.begin(), missions.Received.end(), id) != missions.Received.end();
}

MissionState StateOf(const DemoMissionState& missions, const ClientDailyMissionData::Data& row) {
    // Received is tested first, because the count still meets the target after a claim.
    if (WasReceived(missions, row.MissionID)) return MissionState::Received;
    return CountOf(missions, row.MissionID) >= row.Count ? MissionState::Completed : MissionState::InProgress;
}

}  // namespace

void Demo::Progress(DemoAccount& account, plat::DateTime now, std::int32_t missionID, std::int32_t by) {
    Roll(account.Missions, now);
    Entry(account.Missions.Counts, missionID, 0) += by;
}

namespace DemoMissions {

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    const auto claim = ProtocolCast<DailyMissionRewardReq>(req);
    if (!claim) return std::nullopt;
    const auto row = ClientDailyMissionData::Instance()->Find(claim->MissionID);
    if (!row) return Demo::Reply(kError);
    auto& missions = call.Account.Missions;
    // Without this roll a mission completed yesterday could still be claimed today.
    Roll(missions, call.Now);
    if (StateOf(missions, *row) != MissionState::Completed) return Demo::Reply(kError);
    missions.Received.push_back(row->MissionID);
    DemoPresents::Send(call.Account, row->RewardItemID, row->RewardItemCount, row->Name, call.Now);
    call.Changed = true;
    return Demo::Reply(0, std::make_shared<DailyMissionRewardRes>());
}

void Apply(StartRes& snapshot, const DemoAccount& account, plat::DateTime now) {
    // The account is const, so the roll works on a copy. The count shown is capped at the target:
    // 7 clears towards a target of 3 show as 3.
    auto missions = account.Missions;
    Roll(missions, now);
    snapshot.DailyMission.clear();
    for (const auto& row : ClientDailyMissionData::Instance()->list)
        snapshot.DailyMission.push_back(std::make_shared<DailyMissionData>(
            DailyMissionData{row.MissionID, std::min(CountOf(missions, row.MissionID), row.Count),
                             static_cast<std::int32_t>(StateOf(missions, row))}));
}

}  // namespace DemoMissions
