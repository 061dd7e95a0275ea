/*
 * Fills one unit cell of the party screen and decides what a tap on it does. Init loads the cell's
 * look, enters it in the manager's unitDic, through which the unit list later shows or hides it,
 * and binds the tap last. OnTap then either passes the unit to the manager as a pick or, for a
 * unit in training, at most shows its detail.
 */
#include "party/HenseiUnitIcon.h"

#include <algorithm>
#include <string>

#include "data/master/ConstData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UserManager.h"
#include "party/HenseiManager.h"
#include "party/HenseiUnitList.h"
#include "party/PartyWidgets.h"

namespace {

// Empty slots are skipped as no match, so a slot list may have gaps.
template <class Slots>
bool Holds(const Slots& slots, std::int64_t unitSN) {
    return std::any_of(slots.begin(), slots.end(), [&](const auto& slot) { return slot && slot->UnitSN == unitSN; });
}

}  // namespace

plat::Task<> HenseiUnitIcon::Init(std::shared_ptr<UnitData> unit) {
    unitData = ClientUnitData::Instance()->Find(unit->UnitID);
    auto look = party::ShowUnitCell(*this, *unit, *unitData);
    co_await look;
    // Set before the cell enters unitDic, because HideSelectUnitList passes over cells that have
    // no _Unit.
    _Unit = unit;
    if (auto manager = HenseiManager::Instance())
        manager->unitDic.try_emplace(unit->UnitSN, plat::Ref<HenseiUnitIcon>(this));
    if (Holds(UserManager::Training, unit->UnitSN) || Holds(UserManager::TrainingRent, unit->UnitSN)) {
        party::Show(Organization, true);
        IsTraining = true;
    }
    if (_Button) {
        plat::Ref<HenseiUnitIcon> self(this);
        _Button->Clicked().AddListener([self] {
            if (self) self->OnTap().Forget();
        });
    }
}

plat::Task<> HenseiUnitIcon::OnTap() {
    auto manager = HenseiManager::Instance();
    if (!manager || !_Unit) co_return;
    if (!IsTraining) {
        auto pick = manager->HenseiUnitSelect(_Unit->UnitSN);
        co_await pick;
        co_return;
    }
    auto list = manager->HenseiUnitList;
    // CurrentSelectSlot is 0 after the list is opened with View(0), and then the detail is shown.
    // With slot 2 chosen, a tap on a unit in training does nothing.
    if (list && list->CurrentSelectSlot <= 0) {
        auto detail = list->UnitDetail(_Unit->UnitSN);
        co_await detail;
    }
}

plat::Template HenseiUnitIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto icon = root->AddComponent<HenseiUnitIcon>();
                icon->_Button = root->AddComponent<plat::Button>();
                icon->UnitFrame = Widget<plat::Image>(root, "UnitFrame");
                icon->UnitIcon = Widget<plat::Image>(root, "UnitIcon");
                icon->AttributeFrame = Widget<plat::Image>(root, "AttributeFrame");
                icon->AttributeIcon = Widget<plat::Image>(root, "AttributeIcon");
                icon->TypeIcon = Widget<plat::Image>(root, "TypeIcon");
                icon->LevelText = Widget<plat::Text>(root, "LevelText");
                icon->AwakeningText = Widget<plat::Text>(root, "AwakeningText");
                icon->_Toggle = Widget<plat::Toggle>(root, "Toggle");
                icon->Organization = party::Child(root, "Organization", false);
            }};
}
