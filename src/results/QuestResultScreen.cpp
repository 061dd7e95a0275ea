/*
 * Carries out the result steps that quest result screens share: it shows each reward and writes it
 * into the player's local data. RunSteps sets the order: units, drop, rare item, progress and
 * finally rank. Presented runs the showing of a step and its answer decides whether later ones are
 * shown, while storing goes on regardless. The remaining methods build the drop cycle's list or
 * copy single parts of the answer into UserManager.
 */
#include "results/QuestResultScreen.h"

#include <fmt/format.h>

#include <string>

#include "data/player/ItemData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "platform/core/Component.h"
#include "platform/log/Log.h"
#include "results/ResultSteps.h"

namespace {

constexpr int kMoneyItem = 210001;

// Covers three consecutive ids, 210001 to 210003.
bool IsMoneyItem(int itemID) {
    return itemID >= kMoneyItem && itemID <= kMoneyItem + 2;
}

// The range is tested before the array is read, so a number outside 1 to 3 gives false.
bool HeldWeaponFlag(const MainQuestData& held, int no) {
    const bool flags[] = {held.IsWeapon1, held.IsWeapon2, held.IsWeapon3};
    return no >= 1 && no <= 3 && flags[no - 1];
}

// Gives -1 outside 1 to 10, which cannot equal a drop limit of 1 or more.
int HeldDrop(const MainQuestData& held, int no) {
    const int counts[] = {held.Drop1, held.Drop2, held.Drop3, held.Drop4, held.Drop5,
                          held.Drop6, held.Drop7, held.Drop8, held.Drop9, held.Drop10};
    return no >= 1 && no <= 10 ? counts[no - 1] : -1;
}

}  // namespace

// Builds the items that the drop animation cycles through: the stage's rows that can still drop,
// then the actual result as last entry. The list is therefore not empty even for a stage without
// rows.
std::vector<ClientStageDropItemData::Data> QuestResultScreen::DropCycle(int stageID, const MainQuestData& held,
                                                                        int addMoney, int dropItemID) {
    std::vector<ClientStageDropItemData::Data> list;
    bool weapon = false;
    if (const auto rows = ClientStageDropItemData::Instance()->FindList(stageID)) {
        for (const auto* row : *rows) {
            // Leaves out a row whose limit is reached: with DropLimit 3, a held count of 3 drops
            // the row and 2 keeps it. A limit below 1 means no limit.
            if (row->No >= 1 && row->No <= 10 && row->DropLimit >= 1 && HeldDrop(held, row->No) == row->DropLimit)
                continue;
            if (!row->IsWeapon) {
                list.push_back(*row);
            } else if (!weapon && row->WeaponNo >= 1 && row->WeaponNo <= 3 && !HeldWeaponFlag(held, row->WeaponNo)) {
                list.push_back(*row);
                weapon = true;
            }
        }
    }
    ClientStageDropItemData::Data extra;
    extra.Count = 1;
    // Without added money the result is shown as the money item, otherwise as the dropped item.
    extra.ItemID = addMoney < 1 ? kMoneyItem : dropItemID;
    list.push_back(extra);
    return list;
}

// Swaps in the new record for each held unit with the same serial number. Units that are not held
// are not added.
void QuestResultScreen::WriteUnits(const RecordList<UnitData>& units) {
    for (const auto& unit : units) {
        if (!unit) continue;
        for (auto& held : UserManager::Units)
            if (held && held->UnitSN == unit->UnitSN) held = unit;
    }
}

// Stores the drop itself for object types 1, 3 and 11. For another type it stores nothing and
// returns the item row, so the caller has to deal with it; an empty result means stored or
// unknown.
MasterRef<ClientItemData::Data> QuestResultScreen::StoreItemDrop(const QuestResultFields& res) {
    const auto data = ClientItemData::Instance()->Find(res.DropItemID);
    if (!data) {
        plat::log::Error(fmt::format("The dropped item {} has no item row; nothing is stored", res.DropItemID));
        return {};
    }
    switch (data->ObjectType) {
        case 1:
        case 3:
        case 11:
            UserManager::ItemUp(std::make_shared<ItemData>(
                ItemData{res.DropItemSN, res.DropItemID, res.DropItemCount, data->ObjectType}));
            return {};
        default:
            return data;
    }
}

void QuestResultScreen::WriteRewards(const QuestResultFields& res, bool firstClear, bool* isClear) {
    if (firstClear) {
        // Serial number, id and count must all be at least 1, but the clear mark below is set even
        // when there is no first item.
        if (res.FirstItemSN >= 1 && res.FirstItemID >= 1 && res.FirstItemCount >= 1) {
            const auto item = ClientItemData::Instance()->Find(res.FirstItemID);
            UserManager::ItemUp(std::make_shared<ItemData>(
                ItemData{res.FirstItemSN, res.FirstItemID, res.FirstItemCount, item ? item->ObjectType : 0}));
        }
        if (isClear) *isClear = true;
    }
    // Only the first entry of the rare list is stored.
    if (res.IsRareItem && res.RareItemList && !res.RareItemList->empty() && res.RareItemList->front())
        UserManager::ItemUp(res.RareItemList->front());
    if (UserManager::Player) UserManager::Player->Coin += res.MoneyCount + res.AddMoney;
}

void QuestResultScreen::WriteRank(const SortieResultFields& res) {
    if (!UserManager::Player) return;
    // A level-up writes level and experience together, so even 0 experience is taken over. Without
    // one, 0 leaves the held value alone.
    if (res.IsPlayerLevelUp) {
        UserManager::Player->Level = res.PlayerLevel;
        UserManager::Player->Exp = res.PlayerExp;
    } else if (res.PlayerExp >= 1) {
        UserManager::Player->Exp = res.PlayerExp;
    }
}

plat::Task<> QuestResultScreen::ShowDropDetails(const ClientItemData::Data&, bool) {
    co_return;
}

// The plan is taken by value, so the lambdas that capture it by reference stay valid through every
// wait in this coroutine.
plat::Task<> QuestResultScreen::RunSteps(std::shared_ptr<const QuestResultFields> res, Plan plan) {
    // Refers to the screen component, because its end is what makes the members unusable; it is
    // tested after each wait.
    const plat::Ref<plat::Component> self(&Screen());
    answer_ = res;
    // A presentation that fails still stores every reward, in order; only the showing stops.
    const auto present = [this, &plan] { return Present(plan); };
    bool showing = co_await ResultSteps::Presented(true, "the rewards", present);
    if (!self) co_return;
    WriteUnits(res->Units);
    plat::log::Info(fmt::format("ItemDrop : {}", ResultSteps::Word(res->IsItemDrop)));
    if (res->IsItemDrop) {
        if (!plan.held) {
            plat::log::Error(fmt::format("Stage {} has no progress record; the drop is stored unshown", plan.stageID));
            // The cycle below reads plan.held, so showing must be off when there is no record.
            showing = false;
        }
        const auto cycle = [this, &plan] { return PresentDropCycle(plan.stageID, *plan.held); };
        showing = co_await ResultSteps::Presented(showing, "the drop", cycle);
        if (!self) co_return;
        // Stored between the two presentations and whether or not they are shown.
        StoreDrop(plan.stageID);
        const auto got = [this] { return PresentDropGot(); };
        showing = co_await ResultSteps::Presented(showing, "the dropped item", got);
        if (!self) co_return;
        if (IsMoneyItem(res->DropItemID)) AddMoneyUp();
    }
    // Nothing else ends the drop wait without a drop.
    IsDropEff = true;
    if (res->IsRareItem) {
        const auto rare = [this] { return PresentRareBox(); };
        showing = co_await ResultSteps::Presented(showing, "the rare item", rare);
        if (!self) co_return;
    }
    // Comes after the rare box, so progress is stored only once that showing has ended or been
    // skipped.
    StoreProgress(plan.firstClear);
    co_await WaitDrop();
    if (!self) co_return;
    // The rank-up is tried whatever the showing did; the rank is stored either way.
    if (res->IsPlayerLevelUp && UserManager::Player) {
        // Reads the old level from the player, so it must run before WriteRank; going from 4 to 5,
        // it would otherwise show 5 to 5.
        const auto rank = [this, level = res->PlayerLevel] {
            return ResultSteps::OpenRankUp(Screen().GetTransform(), UserManager::Player->Level, level);
        };
        co_await ResultSteps::Presented(true, "the rank-up", rank);
        if (!self) co_return;
    }
    WriteRank(*res);
}
