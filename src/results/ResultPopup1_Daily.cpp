/*
 * Drives the result of an event quest from the answer to the armed buttons. Init gathers the held
 * record, the category and the reward rule into members and a plan, and RunSteps then works
 * through the overrides, which read that state. The static Write methods pass the rewards on to
 * the helpers of QuestResultScreen. The first clear must be worked out before the steps run,
 * because they also store the progress.
 */
#include "results/ResultPopup1_Daily.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "net/OrFailed.h"
#include "net/QuestService.h"
#include "net/Sortie.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "results/DailyResultRules.h"

namespace {

// The progress fields the drop cycle reads, in the main record's shape.
MainQuestData DropState(const DailyQuestData& held) {
    // Fields not copied here keep the defaults of MainQuestData, so a drop cycle that comes to
    // read another field needs it added here.
    MainQuestData state;
    state.IsClear = held.IsClear;
    state.IsWeapon1 = held.IsWeapon1;
    state.IsWeapon2 = held.IsWeapon2;
    state.IsWeapon3 = held.IsWeapon3;
    state.Drop1 = held.Drop1;
    state.Drop2 = held.Drop2;
    state.Drop3 = held.Drop3;
    state.Drop4 = held.Drop4;
    state.Drop5 = held.Drop5;
    state.Drop6 = held.Drop6;
    state.Drop7 = held.Drop7;
    state.Drop8 = held.Drop8;
    state.Drop9 = held.Drop9;
    state.Drop10 = held.Drop10;
    return state;
}

// A category without a record counts as having 0 plays left.
int PlaysLeft(int categoryID) {
    for (const auto& record : UserManager::DailyCategory)
        if (record && record->CategoryID == categoryID) return record->RemainCount;
    return 0;
}

}  // namespace

ResultPopup1_Daily::Category ResultPopup1_Daily::CategoryOf(int questID) {
    Category category;
    try {
        // When Find throws, the assignment does not happen and the id stays 0.
        category.id = ClientDailyQuestData::Instance()->Find(questID).CategoryID;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The event quest {} has no quest row: {}", questID, e.what()));
        return category;
    }
    const auto row = ClientDailyCategoryData::Instance()->Find(category.id);
    if (!row) {
        plat::log::Error(fmt::format("The event category {} of quest {} has no row", category.id, questID));
        return category;
    }
    category.code = row->Category;
    category.found = true;
    return category;
}

// The base name is spelled out because this overload hides the one in QuestResultScreen.
void ResultPopup1_Daily::WriteUnits(const DailyQuestEndRes& res) {
    QuestResultScreen::WriteUnits(res.Units);
}

void ResultPopup1_Daily::WriteDrop(const DailyQuestEndRes& res) {
    // Coins come with the coin total; a weapon is only shown.
    StoreItemDrop(res);
}

// Passes the address of the held clear flag, or null when the quest has no progress record.
void ResultPopup1_Daily::WriteProgress(const DailyQuestEndRes& res, bool firstClear,
                                       const std::shared_ptr<DailyQuestData>& held) {
    WriteRewards(res, firstClear, held ? &held->IsClear : nullptr);
}

void ResultPopup1_Daily::WriteRank(const DailyQuestEndRes& res) {
    QuestResultScreen::WriteRank(res);
}

plat::Task<> ResultPopup1_Daily::Init(std::shared_ptr<DailyQuestEndRes> res, int stageID) {
    if (!res) {
        plat::log::Error("The event result screen got no answer; nothing is shown or stored");
        co_return;
    }
    plat::Ref<ResultPopup1_Daily> self(this);
    plat::Time::SetTimeScale(1.0f);
    // Must be set before RunSteps, since Boxes, AddMoney, StoreDrop and StoreProgress read it.
    Res = res;
    held_ = UserManager::DailyQuestFind(stageID);
    if (!held_) plat::log::Warning(fmt::format("The event quest {} has no progress record; no first clear", stageID));
    Plan plan;
    plan.stageID = stageID;
    // Without a record this is false, so FixedReward below is told the quest was already cleared,
    // just as for a record with IsClear set.
    plan.firstClear = held_ && !held_->IsClear;
    // Without a record the drop cycle reads an empty one.
    plan.held = DropState(held_ ? *held_ : DailyQuestData{});
    const auto category = CategoryOf(stageID);
    // Kept as a member so that Boxes and OpensFirstClearBox decide by the same value during the
    // steps.
    fixedReward_ = DailyResultRules::FixedReward(category.code, !plan.firstClear);
    auto steps = RunSteps(res, plan);
    co_await steps;
    if (!self) co_return;
    ArmButtons();
    // UsePlay takes the play and tells whether Rematch may be offered. Its answer is applied after
    // ArmButtons so that it has the last word on the button, and the log below then shows the
    // plays left afterwards.
    const bool rematch = DailyResultRules::UsePlay(category.id);
    if (Rematch) Rematch->SetInteractable(rematch);
    plat::log::Info(fmt::format("Rewards written: coins {} + {} (now {}), exp {} each, drop {} x{}, plays left {}",
                                res->MoneyCount, res->AddMoney, UserManager::Player ? UserManager::Player->Coin : 0,
                                res->StageExp, res->IsItemDrop ? res->DropItemID : 0,
                                res->IsItemDrop ? res->DropItemCount : 0, PlaysLeft(category.id)));
}

DailyResultRules::Boxes ResultPopup1_Daily::Boxes(const Plan& plan) const {
    const auto& stage = ClientMainQuestData::Instance()->Find(plan.stageID);
    return DailyResultRules::Layout(fixedReward_, Res && Res->IsRareItem, stage.ItemID);
}

// Goes by the reward rule and the quest's item and count, not by plan.firstClear, so the box can
// open on a repeated clear too.
bool ResultPopup1_Daily::OpensFirstClearBox(const Plan& plan) const {
    const auto& stage = ClientMainQuestData::Instance()->Find(plan.stageID);
    return DailyResultRules::OpensFirstClearBox(fixedReward_, stage.ItemID, stage.Count);
}

plat::Task<bool> ResultPopup1_Daily::StartAgain(std::int32_t stageID) {
    auto call = Service::OrFailed(Service::DailyQuestStart(stageID));
    const auto res = co_await call;
    // An empty answer stops at the first operand, so Begin is not called and the result is false.
    co_return res&& Sortie::Begin(stageID, *res);
}
