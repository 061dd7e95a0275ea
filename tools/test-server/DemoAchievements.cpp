/*
 * Measures achievements against an account snapshot, mails the rewards of those met and writes the
 * open ones back into a snapshot. Both Settle and Apply start from Open, which follows each chain
 * from its root through the master table, and both judge progress with Measure. The account's
 * AchievementsRewarded list is what keeps a reward from being sent twice.
 */
#include "DemoAchievements.h"

#include <algorithm>
#include <vector>

#include "DemoPresents.h"
#include "data/master/ClientAchievementData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/player/AchievementData.h"
#include "data/player/MainQuestData.h"
#include "data/player/PlayerData.h"

namespace DemoAchievements {
namespace {

struct Goal {
    std::int32_t AchievementID;
    enum { Stage, Units, Rank } Kind;
    std::int32_t AreaID = 0, No = 0;  // a stage goal's stage
};

constexpr Goal kGoals[] = {
    {1, Goal::Stage, 1, 10}, {2, Goal::Stage, 2, 9}, {3, Goal::Units}, {4, Goal::Units}, {5, Goal::Rank},
};

// The area and number are first turned into a StageID through the master table. A stage missing
// from that table or from the snapshot counts as not cleared.
bool Cleared(const StartRes& held, std::int32_t areaID, std::int32_t no) {
    for (const auto& row : ClientMainQuestData::Instance()->list) {
        if (row.AreaID != areaID || row.No != no) continue;
        return std::any_of(held.MainQuest.begin(), held.MainQuest.end(),
                           [&](const auto& q) { return q && q->StageID == row.StageID && q->IsClear; });
    }
    return false;
}

// Gives raw progress to compare with the table's Value: 0 or 1 for a stage, the number of units
// held, or the player level. An id without a goal measures 0.
std::int32_t Measure(const StartRes& held, std::int32_t achievementID) {
    for (const auto& goal : kGoals) {
        if (goal.AchievementID != achievementID) continue;
        switch (goal.Kind) {
            case Goal::Stage:
                return Cleared(held, goal.AreaID, goal.No) ? 1 : 0;
            case Goal::Units:
                return static_cast<std::int32_t>(held.Units.size());
            case Goal::Rank:
                return held.Player ? held.Player->Level : 1;
        }
    }
    return 0;
}

// The open achievements: the roots, and after each cleared one the one it opens.
std::vector<const ClientAchievementData::Data*> Open(const StartRes& held) {
    std::vector<const ClientAchievementData::Data*> open;
    const auto table = ClientAchievementData::Instance();
    for (const auto& row : table->list) {
        if (!row.IsRoot) continue;
        // The size limit ends the walk if NextOpenID links ever form a loop; with 5 rows, it stops
        // once 6 entries are collected.
        for (const auto* at = &row; at && open.size() <= table->list.size();) {
            open.push_back(at);
            if (Measure(held, at->AchievementID) < at->Value || at->NextOpenID == 0) break;
            const auto next = table->Find(at->NextOpenID);
            at = next ? next.Get() : nullptr;
        }
    }
    return open;
}

bool Rewarded(const DemoAccount& account, std::int32_t id) {
    return std::find(account.AchievementsRewarded.begin(), account.AchievementsRewarded.end(), id) !=
           account.AchievementsRewarded.end();
}

}  // namespace

// Because Open walks past every met achievement, several links of one chain can be mailed in a
// single call.
bool Settle(DemoAccount& account, const StartRes& held, plat::DateTime now) {
    bool sent = false;
    for (const auto* row : Open(held)) {
        if (Measure(held, row->AchievementID) < row->Value || Rewarded(account, row->AchievementID)) continue;
        // Recorded at once, so the same id turning up again later in this loop is skipped.
        account.AchievementsRewarded.push_back(row->AchievementID);
        DemoPresents::Send(account, row->RewardID, row->RewardCount, row->Name, now);
        sent = true;
    }
    return sent;
}

void Apply(StartRes& snapshot, const DemoAccount& account) {
    const auto open = Open(snapshot);
    snapshot.Achievement.clear();
    for (const auto* row : open) {
        // Progress is capped at the goal: 12 units against a Value of 10 shows 10 and counts as
        // cleared.
        const auto count = std::min(Measure(snapshot, row->AchievementID), row->Value);
        snapshot.Achievement.push_back(std::make_shared<AchievementData>(
            AchievementData{row->AchievementID, count, count >= row->Value, Rewarded(account, row->AchievementID)}));
    }
}

}  // namespace DemoAchievements
