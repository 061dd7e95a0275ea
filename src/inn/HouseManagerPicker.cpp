/*
 * Lets the player choose a unit for a training slot and keeps the slot records, the slot widgets
 * and the party screen's marks in step. PopupUnitList remembers the chosen slot, builds one cell
 * per held unit and grows the list; Change or SlotRemove then acts on that remembered slot. Both
 * write the local record before asking the server, then redraw through Refresh and close. IsOpen
 * spans the whole visit and blocks a second opening.
 */
#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "inn/HouseManager.h"
#include "inn/HouseUnitIcon.h"
#include "net/InnService.h"
#include "net/OrFailed.h"
#include "party/HenseiManager.h"
#include "party/HenseiUnitIcon.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Sprite.h"

namespace {

// The slot record under the picker's type and index, as its unit number.
std::int64_t* SlotUnit(int type, int no) {
    // Type 1 is a resident slot and any other value a rent slot. The pointer leads into the record
    // itself, so it must not be kept across an await that could replace the lists. An index out of
    // range or an empty entry gives null.
    if (type == 1) {
        auto& slots = UserManager::Training;
        return no >= 0 && no < static_cast<int>(slots.size()) && slots[no] ? &slots[no]->UnitSN : nullptr;
    }
    auto& slots = UserManager::TrainingRent;
    return no >= 0 && no < static_cast<int>(slots.size()) && slots[no] ? &slots[no]->UnitSN : nullptr;
}

void SetSortImage(const plat::Ref<plat::Image>& img, bool byLevel) {
    if (!img) return;
    const auto sprite = plat::assets::Resources::Load<plat::Sprite>(
        std::string(byLevel ? HenseiManager::kSortLevel : HenseiManager::kSortRarity));
    // If the sprite is not found, the button keeps its present picture.
    if (sprite) img->SetSprite(sprite);
}

}  // namespace

void HouseManager::DrawSlot(int type, int index) {
    auto& widgets = type == 1 ? TrainingSlot : TrainingRentSlot;
    // Widgets and records are checked separately, as the two lists may differ in length.
    if (index < 0 || index >= static_cast<int>(widgets.size()) || !widgets[index]) return;
    if (type == 1 && index < static_cast<int>(UserManager::Training.size()))
        widgets[index]->ResidentInit(UserManager::Training[index]).Forget();
    if (type != 1 && index < static_cast<int>(UserManager::TrainingRent.size()))
        widgets[index]->RentInit(UserManager::TrainingRent[index]).Forget();
}

plat::Task<> HouseManager::PopupUnitList(int type, int no) {
    if (IsOpen) co_return;
    // Set before the first await, so a second tap while the cells are being built does nothing.
    IsOpen = true;
    currentSelectType = type;
    currentSelectNo = no;
    co_await PopupInit();
    if (!UnitList) co_return;
    auto scroll = UnitListScrollRect;
    auto tween = plat::Tweens::Scale(UnitList->GetTransform(), 1, kPickerSeconds);
    // The bar is held at the top on each step of the growth, and the position is set once more
    // after it, when the list has its full size.
    tween.OnUpdate([scroll] {
        if (scroll && scroll->VerticalScrollbar()) scroll->VerticalScrollbar()->SetValue(1);
    });
    co_await TweenExt::GetAwaiter(tween);
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

plat::Task<> HouseManager::PopupInit() {
    auto loader = AssetLoader::Instance();
    // The cell template is loaded on the first opening and reused by later ones.
    if (!_UnitIconObj && loader) {
        auto load = loader->Load<plat::Template>(std::string(ConstData::HouseUnit));
        _UnitIconObj = co_await load;
    }
    if (!_UnitIconObj || !UnitListContent) co_return;
    auto content = UnitListContent->GetTransform();
    // Child 0 belongs to the layout and stays. Going from the back keeps the remaining indices
    // valid: with four children, 3, 2 and 1 are removed.
    for (int i = content->ChildCount() - 1; i >= 1; --i) plat::Destroy(content->GetChild(i)->GetGameObject());
    unitDic.clear();
    unitHouseDic.clear();
    // A copy, because the loop awaits each cell and the player's list may change in the meantime.
    const auto units = UserManager::Units;
    for (const auto& unit : units) {
        if (!unit) continue;
        auto cell = plat::Instantiate(*_UnitIconObj, content);
        auto icon = cell->GetComponent<HouseUnitIcon>();
        try {
            if (icon) co_await icon->Init(unit);
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("HouseManager: unit {} has no cell: {}", unit->UnitSN, e.what()));
            plat::Destroy(cell);
            continue;
        }
        unitDic[unit->UnitSN] = cell;
        unitHouseDic[unit->UnitSN] = icon;
        // A placed unit's cell is hidden and not skipped, so PopupRefresh can show it again once
        // the unit leaves its slot.
        if (InAnySlot(unit->UnitSN)) cell->SetActive(false);
    }
    // Only a stored 1 means by rarity; any other value, an unset 0 included, means by level.
    const bool byLevel = UserManager::HouseUnitSort != 1;
    SetSortImage(SortImage, byLevel);
    SortCells(byLevel);
}

// Stable over the order of the held units; each cell goes to the last place in turn.
void HouseManager::SortCells(bool byLevel) {
    std::vector<plat::Ref<HouseUnitIcon>> cells;
    for (const auto& [sn, icon] : unitHouseDic)
        if (icon && icon->_Unit && icon->unitData) cells.push_back(icon);
    std::stable_sort(cells.begin(), cells.end(), [byLevel](const auto& a, const auto& b) {
        // Higher values come first, and each key decides only when the one before is equal. By
        // level, a unit at 50 precedes one at 40; two at 50 are ordered by rarity, then by UnitID.
        // By rarity, the level plays no part.
        if (byLevel && a->_Unit->Level != b->_Unit->Level) return a->_Unit->Level > b->_Unit->Level;
        if (a->unitData->Rarerity != b->unitData->Rarerity) return a->unitData->Rarerity > b->unitData->Rarerity;
        return a->_Unit->UnitID > b->_Unit->UnitID;
    });
    for (const auto& cell : cells) cell->GetTransform()->SetAsLastSibling();
}

void HouseManager::HouseUnitSort(const plat::Ref<plat::Image>& img) {
    // The switch reads the old setting: a stored 1 turns to level and saves 2, anything else turns
    // to rarity and saves 1. PopupInit reads the same values on the next opening.
    const bool byLevel = UserManager::HouseUnitSort == 1;
    UserManager::SaveHouseUnitSort(byLevel ? 2 : 1);
    SetSortImage(img, byLevel);
    SortCells(byLevel);
}

void HouseManager::PopupRefresh() {
    for (const auto& unit : UserManager::Units) {
        if (!unit) continue;
        const auto found = unitDic.find(unit->UnitSN);
        // Cells exist only for units present when the list was built; a unit without one is passed
        // over.
        if (found != unitDic.end() && found->second) found->second->SetActive(!InAnySlot(unit->UnitSN));
    }
}

plat::Task<> HouseManager::ClosePicker() {
    if (UnitList) {
        auto tween = plat::Tweens::Scale(UnitList->GetTransform(), 0, kPickerSeconds);
        // The list shrinks completely before its cells change, so they do not jump in view. IsOpen
        // falls last, which keeps a new opening from starting during the close.
        co_await TweenExt::GetAwaiter(tween);
    }
    PopupRefresh();
    IsOpen = false;
}

plat::Task<> HouseManager::Change(std::int64_t unitSN) {
    // Type and index are copied because the awaits below leave time for the selection to change,
    // and a rollback must reach the slot that was altered.
    const int type = currentSelectType;
    const int no = currentSelectNo;
    std::int64_t* slot = SlotUnit(type, no);
    if (!slot) co_return;
    const std::int64_t previous = *slot;
    // The old mark goes off before the new one goes on, so choosing the unit already there leaves
    // it marked. A vacant slot's 0 is ignored by the mark function.
    HenseiUnitOrganizationChange(previous, false);
    HenseiUnitOrganizationChange(unitSN, true);
    *slot = unitSN;
    DrawSlot(type, no);
    plat::log::Info(fmt::format("TargetSlot : {}", no));
    // The server counts slots from one: index 2 is sent as 3.
    auto call = Service::OrFailed(Service::TrainingUnitUp(type, no + 1, unitSN));
    const auto answer = co_await call;
    if (!answer) {
        // The server did not take the unit: the slot and the marks go back to what they were.
        if (std::int64_t* again = SlotUnit(type, no)) *again = previous;
        // The same order as above in reverse, the new unit's mark off first, so the previous unit
        // ends up marked even if both are the same.
        HenseiUnitOrganizationChange(unitSN, false);
        HenseiUnitOrganizationChange(previous, true);
        DrawSlot(type, no);
        co_await ClosePicker();
        co_return;
    }
    // The server's unit record is stored before Refresh, so that the redraw can use it.
    if (answer->Unit) UserManager::UpdateUnit(answer->Unit);
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(kPlaceVoice);
    co_await Refresh();
    co_await ClosePicker();
}

plat::Task<> HouseManager::SlotRemove() {
    std::int64_t* slot = SlotUnit(currentSelectType, currentSelectNo);
    if (!slot) co_return;
    HenseiUnitOrganizationChange(*slot, false);
    *slot = 0;
    // Unit number 0 is the request to vacate the slot, matching the 0 just written to the record.
    auto call = Service::OrFailed(Service::TrainingUnitUp(currentSelectType, currentSelectNo + 1, 0));
    co_await call;
    co_await Refresh();
    co_await ClosePicker();
}

void HouseManager::Close() {
    IsOpen = false;
    // The shrinking is started but not awaited. No slot changes on this path, so the cells keep
    // their visibility.
    if (UnitList) plat::Tweens::Scale(UnitList->GetTransform(), 0, kPickerSeconds);
}

void HouseManager::HenseiUnitOrganizationChange(std::int64_t unitSN, bool isOn) {
    // Vacant slots come here as 0 and end at once, which spares callers the check. Without a party
    // screen, or without a cell for the unit, there is no mark to change.
    if (unitSN <= 0) return;
    auto manager = HenseiManager::Instance();
    if (!manager) return;
    const auto found = manager->unitDic.find(unitSN);
    if (found == manager->unitDic.end() || !found->second) return;
    if (found->second->Organization) found->second->Organization->SetActive(isOn);
    found->second->IsTraining = isOn;
}
