/*
 * Puts picked units and weapons into the current party, keeps the list cells in step and sends the
 * party to the server. A pick is two calls: type 1 writes the new member and hides its cell, then
 * type 2 shows the cell of the one it replaced. The local party is changed first, because
 * ChangePartySet and SendParty work from that state. Lists count slots from 1, with 0 for none
 * selected, while targetNo counts from 0.
 */
#include <fmt/format.h>

#include <string>

#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/PartyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "net/OrFailed.h"
#include "net/PartyUnitService.h"
#include "party/HenseiManager.h"
#include "party/HenseiParty.h"
#include "party/HenseiUnitIcon.h"
#include "party/HenseiUnitList.h"
#include "party/HenseiWeaponIcon.h"
#include "party/HenseiWeaponList.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"

namespace {

// Returns a reference, so an assignment writes straight into the party. Counts from 0; whatever is
// neither 0 nor 1 ends up at Unit3.
std::int64_t& UnitSlot(PartyData& party, int targetNo) {
    return targetNo == 0 ? party.Unit1 : targetNo == 1 ? party.Unit2 : party.Unit3;
}

// Counts from 1, unlike UnitSlot. A number outside 1 to 3 would land on Weapon3, which is why
// RemoveWeapon checks the range first.
std::int64_t& WeaponSlot(PartyData& party, int k) {
    return k == 1 ? party.Weapon1 : k == 2 ? party.Weapon2 : party.Weapon3;
}

NeighbourRef<IQuestPopup> PendingQuestPopup() {
    auto home = HomeManager::Instance();
    return home ? home->TempQuestPopup : NeighbourRef<IQuestPopup>();
}

// PartyUp is given no party, so the local data has to be complete before this is called.
plat::Task<> SendParty() {
    auto send = Service::OrFailed(Service::PartyUp());
    co_await send;
}

}  // namespace

// True only when the unit went into a slot. With no slot selected the tap opens the unit's detail
// instead, and the false tells both callers to stop before they send anything.
plat::Task<bool> HenseiManager::PutIntoSelectedSlot(std::int64_t unitSN) {
    auto list = HenseiUnitList;
    if (!list) co_return false;
    if (list->CurrentSelectSlot <= 0) {
        auto detail = list->UnitDetail(unitSN);
        co_await detail;
        co_return false;
    }
    // Selected slot 2 becomes target 1.
    const int target = list->CurrentSelectSlot - 1;
    auto put = UnitChange(1, unitSN, target);
    co_await put;
    // CurrentSelectUnitSN still names the former unit here; clearing it earlier would leave that
    // unit's cell hidden.
    auto giveBack = UnitChange(2, list->CurrentSelectUnitSN, target);
    co_await giveBack;
    co_return true;
}

plat::Task<> HenseiManager::HenseiUnitSelect(std::int64_t unitSN) {
    auto picked = PutIntoSelectedSlot(unitSN);
    if (!co_await picked) co_return;
    auto list = HenseiUnitList;
    UserManager::ChangePartySet(UserManager::CurrentParty()->PartySN);
    co_await SendParty();
    auto view = list->View(list->CurrentSelectSlot, false);
    co_await view;
    list->TogglesOff();
    // Cleared last, because the view above is drawn from the slot number. From here on the next
    // tap shows a detail again.
    list->CurrentSelectSlot = 0;
    list->CurrentSelectUnitSN = 0;
}

// Works like HenseiUnitSelect, but gives the second and third party the same units as the first
// and rebuilds the party list afterwards.
plat::Task<> HenseiManager::TutorialHenseiUnitSelect(std::int64_t unitSN) {
    auto picked = PutIntoSelectedSlot(unitSN);
    if (!co_await picked) co_return;
    auto list = HenseiUnitList;
    auto& parties = UserManager::Parties;
    if (parties.size() < 3) plat::log::Error(fmt::format("TutorialHenseiUnitSelect: {} parties", parties.size()));
    // Only units are copied; each party keeps its weapons. The source is the first party whichever
    // one is current, and the size check keeps a shorter list from being overrun.
    for (std::size_t i = 1; i < 3 && i < parties.size(); ++i) {
        parties[i]->Unit1 = parties[0]->Unit1;
        parties[i]->Unit2 = parties[0]->Unit2;
        parties[i]->Unit3 = parties[0]->Unit3;
    }
    // All changed parties are set before the single send that follows.
    for (std::size_t i = 0; i < 3 && i < parties.size(); ++i) UserManager::ChangePartySet(parties[i]->PartySN);
    co_await SendParty();
    auto view = list->View(list->CurrentSelectSlot, false);
    co_await view;
    auto rebuild = PartyList();
    co_await rebuild;
    list->TogglesOff();
    list->CurrentSelectSlot = 0;
    list->CurrentSelectUnitSN = 0;
}

// Type 1 writes the unit into the party and hides its cell; any other type only makes the cell
// visible again. Either way a waiting quest popup is redrawn at the end.
plat::Task<> HenseiManager::UnitChange(int type, std::int64_t unitSN, int targetNo) {
    // A unit without a cell (never listed) is skipped here; the slot is still written.
    if (auto cell = unitDic.find(unitSN); cell == unitDic.end() || !cell->second) {
        plat::log::Error(fmt::format("UnitChange: no list cell for the unit {}", unitSN));
    } else {
        auto& icon = cell->second;
        // Switched off in both directions, so that a cell does not come back still marked as
        // chosen.
        if (icon->_Toggle) icon->_Toggle->SetIsOn(false);
        icon->GetGameObject()->SetActive(type != 1);
    }
    if (type == 1) {
        const auto party = UserManager::CurrentParty();
        UnitSlot(*party, targetNo) = unitSN;
        if (auto view = CurrentView()) {
            auto init = view->Init(party);
            co_await init;
            // HenseiParty::Init ends by switching its object off, so the view has to be switched
            // on again here.
            view->GetGameObject()->SetActive(true);
        }
    }
    if (auto popup = PendingQuestPopup()) {
        auto redraw = popup->DeckChange(UserManager::PartySelectSlot);
        co_await redraw;
    }
}

// Only remembers the tapped weapon in _weaponSN and shows its detail. The party stays unchanged
// until HenseiWeaponChange.
plat::Task<> HenseiManager::HenseiWeaponSelect_2(plat::Ref<HenseiWeaponIcon> hwicon) {
    auto list = HenseiWeaponList;
    if (!list || !hwicon || !hwicon->_Weapon) co_return;
    party::Show(list->StatusWindow, true);
    party::Show(list->SelectWeaponDetail, true);
    if (list->ToggleGroup_List) list->ToggleGroup_List->SetAllowSwitchOff(false);
    // Copied before the wait, since the icon may be gone when the detail is ready; for the same
    // reason it is tested again below.
    const std::int64_t sn = hwicon->_Weapon->WeaponSN;
    auto detail = list->WeaponDetail(sn);
    co_await detail;
    if (hwicon && hwicon->_Toggle) hwicon->_Toggle->SetIsOn(true);
    _weaponSN = sn;
    plat::log::Info(fmt::format("Save {}", _weaponSN));
    list->ChangeButtonState(_weaponSN);
}

// Does nothing unless a slot is selected and HenseiWeaponSelect_2 has left a weapon in _weaponSN.
// The weapon that gets written is the argument; _weaponSN serves as the condition.
plat::Task<> HenseiManager::HenseiWeaponChange(std::int64_t weaponSN) {
    plat::log::Info(fmt::format("Start {}", _weaponSN));
    auto list = HenseiWeaponList;
    if (list && list->CurrentSelectSlot > 0 && _weaponSN > 0) {
        const int target = list->CurrentSelectSlot - 1;
        auto put = WeaponChange(1, weaponSN, target);
        co_await put;
        auto giveBack = WeaponChange(2, list->CurrentSelectWeaponSN, target);
        co_await giveBack;
        list->AllowSwitchOff();
        UserManager::ChangePartySet(UserManager::CurrentParty()->PartySN);
        co_await SendParty();
        auto refresh = list->WeaponListRefresh(list->CurrentSelectSlot, false);
        co_await refresh;
        list->TogglesOff();
        list->CurrentSelectSlot = 0;
        list->CurrentSelectWeaponSN = 0;
        // With no weapon pending and the button off, another press has no effect until a new
        // weapon is picked.
        _weaponSN = 0;
        if (list->WeaponChange) list->WeaponChange->SetInteractable(false);
    }
    plat::log::Info(fmt::format("End{}", _weaponSN));
}

// Type 1 equips the weapon, hides its cell and updates the visible party view. Other types only
// bring back the cell of the former weapon, where 0 means the slot was empty and there is nothing
// to show.
plat::Task<> HenseiManager::WeaponChange(int type, std::int64_t weaponSN, int targetNo) {
    const auto cell = weaponDic.find(weaponSN);
    const bool listed = cell != weaponDic.end() && cell->second;
    if (type != 1) {
        if (weaponSN > 0) {
            // A boss weapon is never listed: nothing to give back.
            if (listed)
                cell->second->GetGameObject()->SetActive(true);
            else
                plat::log::Error(fmt::format("WeaponChange: no list cell for the weapon {}", weaponSN));
        }
    } else {
        if (listed)
            cell->second->GetGameObject()->SetActive(false);
        else
            plat::log::Error(fmt::format("WeaponChange: no list cell for the weapon {}", weaponSN));
        const int k = targetNo + 1;
        // The weapon has to be one the player holds, as its ID is read without a test.
        const auto row = ClientWeaponData::Instance()->Find(UserManager::GetWeapon(weaponSN)->WeaponID);
        auto view = CurrentView();
        if (view && k >= 1 && k <= HenseiParty::kSlots) {
            auto& slot = view->Weapons[k - 1];
            party::Show(slot.Image, true);
            co_await party::SetSprite(slot.FrameImage, ConstData::CommonIconAtlas,
                                      ConstData::WeaponRarerityFrame(row->Rarerity));
            co_await party::SetSprite(slot.Image, ConstData::WeaponIconAtlas, row->Thumbnail);
        }
        // Written whether or not a view is present: the drawing is optional, the party data is
        // not.
        WeaponSlot(*UserManager::CurrentParty(), k) = weaponSN;
        if (view && k >= 1 && k <= HenseiParty::kSlots) {
            view->Weapons[k - 1].SN = weaponSN;
            // The bonus is worked out from the figures of the unit with the same slot number, so
            // that unit has to be filled in already.
            view->AddStatus(k, row.Get());
            auto star = view->InitWeaponStar(*row, k);
            co_await star;
        }
    }
    // Left to run on its own, whereas UnitChange waits for the redraw.
    if (auto popup = PendingQuestPopup()) popup->DeckChange(UserManager::PartySelectSlot).Forget();
}

plat::Task<> HenseiManager::RemoveWeapon() {
    auto list = HenseiWeaponList;
    if (!list) co_return;
    const int k = list->CurrentSelectSlot;
    if (k < 1 || k > HenseiWeaponList::kSlots) co_return;
    // An empty slot stops here, which spares a request that would change nothing.
    if (WeaponSlot(*UserManager::CurrentParty(), k) <= 0) co_return;
    auto remove = HenseiWeaponRemove();
    co_await remove;
}

// Frees the weapon's list cell, empties the slot in the party view, the party data and the list's
// own panel, then sends the party.
plat::Task<> HenseiManager::HenseiWeaponRemove() {
    auto list = HenseiWeaponList;
    if (!list) co_return;
    plat::log::Info(fmt::format("Start {}", list->CurrentSelectWeaponSN));
    const int k = list->CurrentSelectSlot;
    if (k >= 1 && k <= HenseiWeaponList::kSlots) {
        plat::log::Info(std::to_string(k));
        // Relies on CurrentSelectWeaponSN still naming the weapon being removed, so the selection
        // is cleared further down.
        if (auto cell = weaponDic.find(list->CurrentSelectWeaponSN); cell != weaponDic.end() && cell->second) {
            if (cell->second->IconOff) cell->second->IconOff->SetEnabled(false);
            if (cell->second->_Button) cell->second->_Button->SetInteractable(true);
        } else {
            plat::log::Error(
                fmt::format("HenseiWeaponRemove: no list cell for the weapon {}", list->CurrentSelectWeaponSN));
        }
        if (auto view = CurrentView()) {
            auto& slot = view->Weapons[k - 1];
            party::Show(slot.Image, false);
            party::Show(slot.Star, false);
            co_await party::SetSprite(slot.FrameImage, ConstData::CommonIconAtlas, "Icon_WeaponNone");
            slot.SN = 0;
        }
        // Zero marks the slot as empty, and FillWeapon draws it that way at the next Init.
        WeaponSlot(*UserManager::CurrentParty(), k) = 0;
        // The view is asked for again because of the wait in between. A null weapon makes
        // AddStatus reset the bonus texts and nothing more.
        if (auto view = CurrentView()) view->AddStatus(k, nullptr);
        auto& panel = list->Slots[k - 1];
        panel.Weapon = nullptr;
        panel.SN = 0;
        co_await party::SetSprite(panel.Frame, ConstData::CommonIconAtlas, "Icon_WeaponNone");
        party::Show(panel.Icon, false);
        party::Show(panel.Star, false);
        if (panel.Toggle) panel.Toggle->SetIsOn(false);

        list->AllowSwitchOff();
        list->TogglesOff();
        // Cleared before the send here, so a second press during the request finds slot 0 and
        // stops in RemoveWeapon.
        list->CurrentSelectSlot = 0;
        list->CurrentSelectWeaponSN = 0;
        _weaponSN = 0;
        if (list->WeaponChange) list->WeaponChange->SetInteractable(false);
        UserManager::ChangePartySet(UserManager::CurrentParty()->PartySN);
        co_await SendParty();
    }
    plat::log::Info(fmt::format("End{}", list ? list->CurrentSelectWeaponSN : 0));
}
