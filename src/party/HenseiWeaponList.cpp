/*
 * Runs the weapon page's slots, detail and change button. View resets the panel and has
 * WeaponListRefresh load the slots from the current party; a later tap on a slot reaches
 * TappedHandle, which marks the list's cells, fills the detail and records the selected slot. The
 * change button then sends the manager's picked weapon to HenseiWeaponChange. The panel shares two
 * things with HenseiManager: weaponDic, the cells it marks, and _weaponSN, the picked weapon.
 */
#include "party/HenseiWeaponList.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientAbilityData.h"
#include "data/master/ConstData.h"
#include "data/player/PartyData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "party/HenseiManager.h"
#include "party/HenseiWeaponIcon.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"

namespace {

using party::SetSprite;

// k counts from 0 here, so k = 1 reads Weapon2. Anything other than 0 or 1 reads Weapon3.
std::int64_t PartyWeapon(const PartyData& party, int k) {
    return k == 0 ? party.Weapon1 : k == 1 ? party.Weapon2 : party.Weapon3;
}

std::string_view StarSprite(int star) {
    return star == 1 ? "rare_star01" : star == 2 ? "rare_star02" : star == 3 ? "rare_star03" : std::string_view();
}

}  // namespace

plat::Task<> HenseiWeaponList::View(int no, bool isToggle) {
    if (WeaponChange) {
        // Clearing first leaves one listener however often the page opens; otherwise a single tap
        // would send the change once per opening. The lambda reads _weaponSN at the tap, so it
        // sends the weapon picked by then and not the one picked at opening.
        WeaponChange->Clicked().RemoveAllListeners();
        WeaponChange->Clicked().AddListener([] {
            if (auto manager = HenseiManager::Instance()) manager->HenseiWeaponChange(manager->_weaponSN).Forget();
        });
    }
    // WeaponListRefresh sets only SN for an empty slot and leaves Weapon alone. Without this reset
    // a weapon taken out of the party would still count as equipped in HideSelectWeaponList.
    for (auto& slot : Slots) {
        slot.Weapon = nullptr;
        slot.Detail = nullptr;
    }
    // These stay off until WeaponDetail turns them on, which it does not do for an empty slot.
    party::Enable(WeaponDescText, false);
    party::Enable(WeaponEffectTitleText, false);
    party::Enable(NameText, false);
    party::Enable(RarerityImage, false);
    party::Enable(WeaponImage, false);
    auto refresh = WeaponListRefresh(no, isToggle);
    co_await refresh;
    // Once: a handler added at every opening would run once per opening on a single tap.
    if (!subscribed_) {
        subscribed_ = true;
        plat::Ref<HenseiWeaponList> self(this);
        for (auto& slot : Slots) {
            if (!slot.Tap) continue;
            // The slots share one handler, and TappedHandle tells them apart by the name of the
            // sender's object.
            slot.Tap->Tapped().Add([self](plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& args) {
                if (self) self->TappedHandle(sender, args).Forget();
            });
        }
    }
    // With no = 2 this takes Slots[1].SN, which the refresh above has just loaded. For 0 the
    // earlier serial number stays.
    if (isToggle && no >= 1 && no <= kSlots) CurrentSelectWeaponSN = Slots[no - 1].SN;
    CurrentSelectSlot = no;
    // A tap on a slot forbids the group to be without an active toggle, so this must be allowed
    // again before TogglesOff clears them.
    AllowSwitchOff();
    TogglesOff();
    SetDetailShown(false);
}

// Reloads the slots one after another from the party's serial numbers. For no 1 to 3 it goes on to
// mark the list and fill the detail for that slot; any other value only reloads the slots and
// leaves the detail hidden.
plat::Task<> HenseiWeaponList::WeaponListRefresh(int no, bool isToggle) {
    const auto party = UserManager::CurrentParty();
    for (int k = 0; k < kSlots; ++k) {
        auto& slot = Slots[k];
        const std::int64_t sn = PartyWeapon(*party, k);
        if (sn > 0) {
            slot.Weapon = UserManager::GetWeapon(sn);
            slot.Detail = ClientWeaponData::Instance()->Find(slot.Weapon->WeaponID);
            slot.SN = sn;
            const auto& row = *slot.Detail;
            co_await SetSprite(slot.Frame, ConstData::CommonIconAtlas, ConstData::WeaponRarerityFrame(row.Rarerity));
            party::Show(slot.Icon, true);
            co_await SetSprite(slot.Icon, ConstData::WeaponIconAtlas, row.Thumbnail);
            co_await WeaponStarRefresh(row, slot.Star);
        } else {
            // An SN of 0 stands for an empty slot and makes WeaponDetail return at once.
            slot.SN = 0;
            co_await SetSprite(slot.Frame, ConstData::CommonIconAtlas, "Icon_WeaponNone");
            party::Show(slot.Icon, false);
            party::Show(slot.Star, false);
        }
    }
    if (no >= 1 && no <= kSlots) {
        // Must come after the loop, since the marks are worked out from the Weapon pointers it has
        // just set.
        auto marks = HideSelectWeaponList();
        co_await marks;
        auto detail = WeaponDetail(Slots[no - 1].SN);
        co_await detail;
        if (Slots[no - 1].Toggle) Slots[no - 1].Toggle->SetIsOn(isToggle);
    }
    CurrentSelectSlot = no;
    AllowSwitchOff();
    SetDetailShown(false);
}

// Looks the weapon up afresh by serial number and does not read the slots. The description comes
// from the ability row that the weapon row points to, while the weapon's name fills both the name
// and the effect title.
plat::Task<> HenseiWeaponList::WeaponDetail(std::int64_t WeaponSN) {
    if (WeaponSN <= 0) co_return;
    const auto weapon = UserManager::GetWeapon(WeaponSN);
    const auto row = ClientWeaponData::Instance()->Find(weapon->WeaponID);
    party::Enable(WeaponDescText, true);
    party::Enable(WeaponEffectTitleText, true);
    party::Enable(NameText, true);
    party::Enable(RarerityImage, true);
    party::Enable(WeaponImage, true);
    co_await SetSprite(RarerityImage, ConstData::CommonIconAtlas, ConstData::RarerityIcon(row->Rarerity));
    party::SetText(NameText, row->Name);
    party::SetText(WeaponEffectTitleText, row->Name);
    party::SetText(WeaponDescText, ClientAbilityData::Instance()->Find(row->AbilityID)->Desc);
    co_await SetSprite(WeaponImage, ConstData::WeaponIconAtlas, row->Thumbnail);
}

// A star of 0 hides the image and 2 shows "rare_star02". A value without a sprite shows the image
// with the sprite it already had.
plat::Task<> HenseiWeaponList::WeaponStarRefresh(const ClientWeaponData::Data& data, plat::Ref<plat::Image> star) {
    if (data.Star == 0) {
        party::Show(star, false);
        co_return;
    }
    party::Show(star, true);
    if (const auto sprite = StarSprite(data.Star); !sprite.empty())
        co_await SetSprite(star, ConstData::CommonIconAtlas, sprite);
}

// Compares each registered cell's serial number with the weapons in the slots. With weapons 11 and
// 12 in two slots and the third empty, cells 11 and 12 are covered and locked, while the others
// are uncovered and can be tapped.
plat::Task<> HenseiWeaponList::HideSelectWeaponList() {
    auto manager = HenseiManager::Instance();
    if (!manager) co_return;
    for (auto& [weaponSN, icon] : manager->weaponDic) {
        if (!icon) continue;
        icon->GetGameObject()->SetActive(true);
        bool equipped = false;
        // An empty slot has a null Weapon, so the pointer is tested before its serial number is
        // read.
        for (const auto& slot : Slots) equipped = equipped || (slot.Weapon && slot.Weapon->WeaponSN == weaponSN);
        if (icon->IconOff) icon->IconOff->SetEnabled(equipped);
        if (icon->_Button) icon->_Button->SetInteractable(!equipped);
        if (icon->_Toggle) icon->_Toggle->SetIsOn(false);
    }
}

plat::Task<> HenseiWeaponList::TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs&) {
    // A missing sender gives an empty name, which matches no slot and ends in the error log below.
    const std::string name = sender ? sender->GetGameObject()->Name() : std::string();
    bool known = false;
    // k counts from 1 to match the object names: "Weapon2" leads to Slots[1] and a
    // CurrentSelectSlot of 2. The loop ends at the first match.
    for (int k = 1; k <= kSlots && !known; ++k) {
        if (name != fmt::format("Weapon{}", k)) continue;
        known = true;
        auto marks = HideSelectWeaponList();
        co_await marks;
        auto detail = WeaponDetail(Slots[k - 1].SN);
        co_await detail;
        if (Slots[k - 1].Toggle) Slots[k - 1].Toggle->SetIsOn(true);
        CurrentSelectSlot = k;
        CurrentSelectWeaponSN = Slots[k - 1].SN;
        // From here on one slot toggle has to stay active, until AllowSwitchOff lifts the rule
        // again.
        if (ToggleGroup_Equipment) ToggleGroup_Equipment->SetAllowSwitchOff(false);
    }
    if (!known) plat::log::Error("Hensei Party Tap Error");
    // Comes after the loop because ChangeButtonState reads CurrentSelectSlot. A weapon picked
    // before the slot was tapped counts too, so the button can come on right here.
    auto manager = HenseiManager::Instance();
    ChangeButtonState(manager ? manager->_weaponSN : 0);
    plat::log::Info(fmt::format("TG {}", CurrentSelectWeaponSN));
    SetDetailShown(true);
}

void HenseiWeaponList::ChangeButtonState(std::int64_t pickedSN) {
    if (!WeaponChange) return;
    // Serial numbers of 0 or below mean that no weapon is picked, as does the 0 passed when there
    // is no manager.
    if (CurrentSelectSlot <= 0 || pickedSN <= 0) {
        WeaponChange->SetInteractable(false);
        return;
    }
    party::Show(WeaponChangeOff, false);
    WeaponChange->SetInteractable(true);
}

void HenseiWeaponList::TogglesOff() {
    for (int k = kSlots - 1; k >= 0; --k)
        if (Slots[k].Toggle) Slots[k].Toggle->SetIsOn(false);
}

void HenseiWeaponList::AllowSwitchOff() {
    // Build sets only ToggleGroup_Equipment, so ToggleGroup_List may be null here.
    if (ToggleGroup_Equipment) ToggleGroup_Equipment->SetAllowSwitchOff(true);
    if (ToggleGroup_List) ToggleGroup_List->SetAllowSwitchOff(true);
}

void HenseiWeaponList::SetDetailShown(bool shown) {
    party::Show(StatusWindow, shown);
    party::Show(SelectWeaponDetail, shown);
}

plat::Ref<HenseiWeaponList> HenseiWeaponList::Build(const plat::Ref<plat::GameObject>& object) {
    using party::Widget;
    auto list = object->AddComponent<HenseiWeaponList>();
    list->ToggleGroup_Equipment = object->AddComponent<plat::ToggleGroup>();
    for (int k = 0; k < kSlots; ++k) {
        const std::string w = fmt::format("Weapon{}", k + 1);
        auto& slot = list->Slots[k];
        auto slotObject = party::Child(object, w);
        // The gesture must sit on the object named "Weapon<k>", because TappedHandle compares
        // exactly that name.
        slot.Tap = slotObject->AddComponent<plat::TapGesture>();
        slot.Frame = Widget<plat::Image>(slotObject, w + "Frame");
        slot.Icon = Widget<plat::Image>(slotObject, w + "Icon");
        slot.Star = Widget<plat::Image>(slotObject, w + "Star");
        slot.Toggle = Widget<plat::Toggle>(slotObject, w + "Toggle");
        // The shared group ties the three slot toggles together, so that selecting one slot
        // releases another.
        slot.Toggle->SetGroup(list->ToggleGroup_Equipment);
    }
    list->StatusWindow = party::Child(object, "StatusWindow", false);
    list->SelectWeaponDetail = party::Child(list->StatusWindow, "SelectWeaponDetail");
    list->NameText = Widget<plat::Text>(list->SelectWeaponDetail, "NameText");
    list->WeaponEffectTitleText = Widget<plat::Text>(list->SelectWeaponDetail, "WeaponEffectTitleText");
    list->WeaponDescText = Widget<plat::Text>(list->SelectWeaponDetail, "WeaponDescText");
    list->WeaponImage = Widget<plat::Image>(list->SelectWeaponDetail, "WeaponImage");
    list->RarerityImage = Widget<plat::Image>(list->SelectWeaponDetail, "RarerityImage");
    list->WeaponChange = Widget<plat::Button>(object, "WeaponChange");
    // Starts locked, and ChangeButtonState unlocks it once a slot and a weapon are chosen.
    list->WeaponChange->SetInteractable(false);
    list->WeaponChangeOff = party::Child(list->WeaponChange->GetGameObject(), "WeaponChangeOff");
    return list;
}
