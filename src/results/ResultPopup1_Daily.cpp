#include "results/ResultPopup1_Daily.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientItemData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/ItemData.h"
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
#include "results/ResultPopup1.h"
#include "shell/PlayerRankUp.h"

namespace {

constexpr int kMoneyItem = 210001;

const char* Word(bool flag) {
    return flag ? "True" : "False";
}

bool IsCoin(int itemID) {
    return itemID >= kMoneyItem && itemID <= kMoneyItem + 2;
}

int PlaysLeft(int categoryID) {
    for (const auto& record : UserManager::DailyCategory)
        if (record && record->CategoryID == categoryID) return record->RemainCount;
    return 0;
}

}  // namespace

ResultPopup1_Daily::Category ResultPopup1_Daily::CategoryOf(int questID) {
    Category category;
    try {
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

void ResultPopup1_Daily::WriteUnits(const DailyQuestEndRes& res) {
    ResultPopup1::WriteUnits(res.Units);
}

void ResultPopup1_Daily::WriteDrop(const DailyQuestEndRes& res) {
    // Coins come with the coin total; a weapon is only shown.
    ResultPopup1::StoreItemDrop(res);
}

void ResultPopup1_Daily::WriteProgress(const DailyQuestEndRes& res, bool firstClear,
                                       const std::shared_ptr<DailyQuestData>& held) {
    if (firstClear) {
        if (res.FirstItemSN >= 1 && res.FirstItemID >= 1 && res.FirstItemCount >= 1) {
            const auto item = ClientItemData::Instance()->Find(res.FirstItemID);
            UserManager::ItemUp(std::make_shared<ItemData>(
                ItemData{res.FirstItemSN, res.FirstItemID, res.FirstItemCount, item ? item->ObjectType : 0}));
        }
        if (held) held->IsClear = true;
    }
    if (res.IsRareItem && res.RareItemList && !res.RareItemList->empty() && res.RareItemList->front())
        UserManager::ItemUp(res.RareItemList->front());
    if (UserManager::Player) UserManager::Player->Coin += res.MoneyCount + res.AddMoney;
}

void ResultPopup1_Daily::WriteRank(const DailyQuestEndRes& res) {
    ResultPopup1::WriteRank(res);
}

plat::Task<> ResultPopup1_Daily::Init(std::shared_ptr<DailyQuestEndRes> res, int stageID) {
    if (!res) {
        plat::log::Error("The event result screen got no answer; nothing is shown or stored");
        co_return;
    }
    plat::Ref<ResultPopup1_Daily> self(this);
    plat::Time::SetTimeScale(1.0f);
    Res = res;
    const auto held = UserManager::DailyQuestFind(stageID);
    if (!held) plat::log::Warning(fmt::format("The event quest {} has no progress record; no first clear", stageID));
    const bool firstClear = held && !held->IsClear;
    const auto category = CategoryOf(stageID);
    const bool fixedReward = DailyResultRules::FixedReward(category.code, !firstClear);
    // A presentation that fails still stores every reward, in order; only the showing stops.
    bool showing = true;
    try {
        co_await Present(stageID, fixedReward);
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The event result presentation failed: {}", e.what()));
        showing = false;
    }
    if (!self) co_return;
    WriteUnits(*res);
    plat::log::Info(fmt::format("ItemDrop : {}", Word(res->IsItemDrop)));
    if (res->IsItemDrop) {
        if (showing) {
            try {
                co_await PresentDrop(stageID, held ? *held : DailyQuestData{});
            } catch (const std::exception& e) {
                plat::log::Error(fmt::format("The event drop presentation failed: {}", e.what()));
                showing = false;
            }
            if (!self) co_return;
        }
        WriteDrop(*res);
        if (IsCoin(res->DropItemID)) AddMoneyUp();
    }
    // Without a drop nothing else would end the drop wait.
    IsDropEff = true;
    if (res->IsRareItem && showing) {
        try {
            co_await PresentRare();
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("The rare item presentation failed: {}", e.what()));
            showing = false;
        }
        if (!self) co_return;
    }
    WriteProgress(*res, firstClear, held);
    co_await WaitDrop();
    if (!self) co_return;
    if (res->IsPlayerLevelUp && showing && UserManager::Player) {
        auto popup = plat::Instantiate(PlayerRankUp::Prefab(), GetTransform());
        if (auto rank = popup->GetComponent<PlayerRankUp>())
            rank->Init(UserManager::Player->Level, res->PlayerLevel).Forget();
    }
    WriteRank(*res);
    ArmButtons();
    const bool rematch = DailyResultRules::UsePlay(category.id);
    if (Rematch) Rematch->SetInteractable(rematch);
    plat::log::Info(fmt::format("Rewards written: coins {} + {} (now {}), exp {} each, drop {} x{}, plays left {}",
                                res->MoneyCount, res->AddMoney, UserManager::Player ? UserManager::Player->Coin : 0,
                                res->StageExp, res->IsItemDrop ? res->DropItemID : 0,
                                res->IsItemDrop ? res->DropItemCount : 0, PlaysLeft(category.id)));
}

plat::Task<bool> ResultPopup1_Daily::StartAgain(std::int32_t stageID) {
    auto call = Service::OrFailed(Service::DailyQuestStart(stageID));
    const auto res = co_await call;
    co_return res&& Sortie::Begin(stageID, *res);
}
