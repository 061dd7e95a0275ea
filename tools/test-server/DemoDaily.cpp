/*
 * Runs the daily quests: listing them, starting a sortie and settling its end. DemoDaily::Get lays
 * the account's used plays and clears over the list that NewPlayer::DailyQuests builds, and
 * DailyStart checks requests against that same view. A start stores the quest in Daily.Running,
 * which DailyEnd must match before it pays anything. Plays are counted per category and per
 * Japanese calendar day, and one is used up only by a clear.
 */
#include "DemoDaily.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "DemoServer.h"
#include "NewPlayer.h"
#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientItemData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/PlayerData.h"
#include "net/QuestRecords.h"
#include "net/Result.h"

namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr std::int64_t kJapan = 9 * plat::TimeSpan::TicksPerHour;

ProtocolRes DailyAnswer(std::int16_t result, std::shared_ptr<IProtocol> record = nullptr) {
    ProtocolRes res;
    res.Result = result;
    res.Res = std::move(record);
    return res;
}

// Shifting by nine hours before dividing makes the day turn at midnight in Japan: for a time in
// UTC, 15:00 already belongs to the next day.
std::int32_t DayOf(plat::DateTime now) {
    return static_cast<std::int32_t>((now.Ticks() + kJapan) / plat::TimeSpan::TicksPerDay);
}

// Counts from another day read as 0 without being erased, since the state is const here; UsePlay
// does the actual reset.
std::int32_t Used(const DemoDaily::State& state, std::int32_t categoryID, plat::DateTime now) {
    if (state.Day != DayOf(now)) return 0;
    for (const auto& [id, used] : state.PlaysUsed)
        if (id == categoryID) return used;
    return 0;
}

const ClientDailyQuestData::Data* QuestRow(std::int32_t questID) {
    for (const auto& row : ClientDailyQuestData::Instance()->list)
        if (row.QuestID == questID) return &row;
    return nullptr;
}

}  // namespace

namespace DemoDaily {

DailyQuestGetRes Get(const State& state, const std::vector<std::int32_t>& clearedStages, plat::DateTime now) {
    // Main stages and daily quests go into one list because either kind can be what opens a quest.
    auto cleared = clearedStages;
    cleared.insert(cleared.end(), state.Cleared.begin(), state.Cleared.end());
    auto res = NewPlayer::DailyQuests(cleared, now);
    // Lowers the day's allowance by the plays used, never below 0: 3 plays with 1 used leaves 2.
    for (const auto& category : res.DailyCategoryList)
        if (category)
            category->RemainCount = std::max(0, category->RemainCount - Used(state, category->CategoryID, now));
    // Checked against state.Cleared rather than the merged list, so a main stage with the same
    // number does not mark a quest as cleared.
    for (const auto& quest : res.DailyQuestList)
        if (quest)
            quest->IsClear =
                std::find(state.Cleared.begin(), state.Cleared.end(), quest->QuestID) != state.Cleared.end();
    return res;
}

void UsePlay(State& state, std::int32_t categoryID, plat::DateTime now) {
    // The first play on a new day drops the old counts of every category, not just this one.
    if (state.Day != DayOf(now)) {
        state.Day = DayOf(now);
        state.PlaysUsed.clear();
    }
    const auto it = std::find_if(state.PlaysUsed.begin(), state.PlaysUsed.end(),
                                 [&](const auto& e) { return e.first == categoryID; });
    if (it == state.PlaysUsed.end())
        state.PlaysUsed.emplace_back(categoryID, 1);
    else
        ++it->second;
}

}  // namespace DemoDaily

ProtocolRes DemoServer::DailyGet(const Account& account) const {
    return DailyAnswer(0,
                       std::make_shared<DailyQuestGetRes>(DemoDaily::Get(account.Daily, account.ClearedStages, Now())));
}

// An open quest of an open category with plays left, with the party of the slot against the quest's enemies.
ProtocolRes DemoServer::DailyStart(Account& account, const DailyQuestStartReq& req) {
    const auto now = Now();
    const auto* quest = QuestRow(req.QuestID);
    if (!quest) return DailyAnswer(kError);
    // Built from the same now as the snapshot below, so both see the same day even around
    // midnight.
    const auto state = DemoDaily::Get(account.Daily, account.ClearedStages, now);
    const auto category = std::find_if(state.DailyCategoryList.begin(), state.DailyCategoryList.end(),
                                       [&](const auto& c) { return c && c->CategoryID == quest->CategoryID; });
    const auto record = std::find_if(state.DailyQuestList.begin(), state.DailyQuestList.end(),
                                     [&](const auto& q) { return q && q->QuestID == req.QuestID; });
    if (category == state.DailyCategoryList.end() || !(*category)->IsOpen || (*category)->RemainCount <= 0 ||
        record == state.DailyQuestList.end() || !(*record)->IsOpen)
        return DailyAnswer(kError);
    const auto held = Snapshot(account, false, now);
    auto res = std::make_shared<DailyQuestStartRes>();
    // Set before Sortie is called and put back to 0 if it fails. A quest that was running before
    // is forgotten either way.
    account.Daily.Running = req.QuestID;
    if (!Sortie(account, held, req.QuestID, req.SlotNo, *res)) {
        account.Daily.Running = 0;
        return DailyAnswer(kError);
    }
    return DailyAnswer(0, res);
}

// A clear of the running sortie earns the quest's coins and experience and a drop of its table, the quest's
// item on its first clear, clears it and uses one play of its category; a game over or a retire earns nothing
// and uses no play.
ProtocolRes DemoServer::DailyEnd(Account& account, const DailyQuestEndReq& req) {
    // Both the serial number of the last sortie and the running quest must match, so an end for an
    // older sortie is refused.
    if (req.StageSN != account.LastStageSN || req.StageID != account.Daily.Running) return DailyAnswer(kError);
    // Cleared before any reward is paid, so sending the same clear again no longer matches and is
    // not paid twice.
    account.Daily.Running = 0;
    auto res = std::make_shared<DailyQuestEndRes>();
    if (req.BattleResult != BattleResult::Clear) {
        Save();
        return DailyAnswer(0, res);
    }
    const auto* quest = QuestRow(req.StageID);
    if (!quest) return DailyAnswer(kError);
    const auto now = Now();
    const auto before = Snapshot(account, false, now);
    Earn(account, before, req.StageID, req.StageSN, quest->Money, quest->Exp, *res);
    auto& cleared = account.Daily.Cleared;
    // The first-clear item is given only while the quest is missing from Cleared. The quest is
    // recorded even when it has no valid item to give.
    if (std::find(cleared.begin(), cleared.end(), req.StageID) == cleared.end()) {
        cleared.push_back(req.StageID);
        if (quest->ItemID > 0 && quest->Count > 0 && ClientItemData::Instance()->Find(quest->ItemID)) {
            // For UserSN 12 and item 305 this gives 12000 + 700 + 5 = 12705.
            res->FirstItemSN = account.UserSN * 1000 + 700 + quest->ItemID % 100;
            res->FirstItemID = quest->ItemID;
            res->FirstItemCount = quest->Count;
            auto& items = account.ItemsEarned;
            const auto it =
                std::find_if(items.begin(), items.end(), [&](const auto& e) { return e.first == quest->ItemID; });
            if (it == items.end())
                items.emplace_back(quest->ItemID, quest->Count);
            else
                it->second += quest->Count;
        }
    }
    // Counted on the day the sortie ends, so one begun before midnight in Japan and cleared after
    // it uses a play of the new day.
    DemoDaily::UsePlay(account.Daily, quest->CategoryID, now);
    // These come from the snapshot taken before Earn, so they show the player's level and
    // experience as they were before this reward.
    res->PlayerLevel = before.Player ? before.Player->Level : 1;
    res->PlayerExp = before.Player ? before.Player->Exp : 0;
    Save();
    return DailyAnswer(0, res);
}
