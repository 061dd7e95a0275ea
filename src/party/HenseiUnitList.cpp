/*
 * Shows the current party's three units above a detail panel and narrows the unit cells to those
 * that suit the chosen slot. View fills the slots and may choose one at once; later choices come
 * through TappedHandle. Both filter the cells first, then fill the panel, and record the slot
 * last, in CurrentSelectSlot, which the cells read when tapped. HenseiSelectList switches between
 * the unit and weapon lists and drops the selection pending in the list being left.
 */
#include "party/HenseiUnitList.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientUnitSkillData.h"
#include "data/master/ConstData.h"
#include "data/player/PartyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "party/HenseiManager.h"
#include "party/HenseiUnitIcon.h"
#include "party/PartyWidgets.h"
#include "party/UnitStatus.h"
#include "platform/log/Log.h"

namespace {

using party::SetSprite;
using party::SetText;

// k counts from 0; anything other than 0 or 1 gives the third unit, so callers keep it within 0 to
// 2.
std::int64_t PartyUnit(const PartyData& party, int k) {
    return k == 0 ? party.Unit1 : k == 1 ? party.Unit2 : party.Unit3;
}

}  // namespace

// no is the slot to choose, 1 to 3; with any other number the slots are filled but no cell is
// filtered and no detail is loaded. Each party place must hold a unit the player has, with a
// master row.
plat::Task<> HenseiUnitList::View(int no, bool isToggle) {
    const auto party = UserManager::CurrentParty();
    for (auto& slot : Slots) {
        slot.unit = nullptr;
        slot.unitDetail = nullptr;
    }
    // Units and rows of all the slots are looked up before the first await, so none of them still
    // has the data of an earlier party while pictures load.
    for (int k = 0; k < kSlots; ++k) {
        Slots[k].unit = UserManager::GetUnit(PartyUnit(*party, k));
        Slots[k].unitDetail = ClientUnitData::Instance()->Find(Slots[k].unit->UnitID);
    }
    for (int k = 0; k < kSlots; ++k) {
        auto& slot = Slots[k];
        const auto& row = *slot.unitDetail;
        slot.SN = PartyUnit(*party, k);
        co_await SetSprite(slot.Frame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row.Rarerity));
        co_await SetSprite(slot.Icon, ConstData::UnitIconAtlas, row.Thumbnail);
        co_await SetSprite(slot.AttributeFrame, ConstData::CommonIconAtlas,
                           ConstData::AttributeRarerityFrame(row.Rarerity));
        co_await SetSprite(slot.AttributeIcon, ConstData::CommonIconAtlas,
                           ConstData::AttributeRarerityIcon(row.Element));
        co_await SetSprite(slot.TypeIcon, ConstData::TypeIconAtlas, ConstData::BattleTypeIcon(row.BattleType));
        SetText(slot.LevelText, std::to_string(slot.unit->Level));
        SetText(slot.AwakeningText, std::to_string(slot.unit->Awakening));
    }
    // Once: a handler added at every opening would run once per opening on a single tap.
    if (!subscribed_) {
        subscribed_ = true;
        plat::Ref<HenseiUnitList> self(this);
        for (auto& slot : Slots) {
            if (!slot.Tap) continue;
            slot.Tap->Tapped().Add([self](plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& args) {
                if (self) self->TappedHandle(sender, args).Forget();
            });
        }
    }
    // Slot numbers count from 1 and the array from 0, so no = 2 uses Slots[1]. CurrentSelectUnitSN
    // changes only when isToggle is true, whereas CurrentSelectSlot below takes no in every case,
    // 0 included.
    if (no >= 1 && no <= kSlots) {
        auto& slot = Slots[no - 1];
        auto filter = HideSelectUnitList(slot.unit, slot.unitDetail);
        co_await filter;
        auto detail = UnitDetail(slot.SN);
        co_await detail;
        if (slot.Toggle) slot.Toggle->SetIsOn(isToggle);
        if (isToggle) CurrentSelectUnitSN = slot.SN;
    }
    CurrentSelectSlot = no;
}

// Leaves visible only cells of the same Element as the given unit that are neither that unit nor
// in the current party. For a slot unit with Element 2, an outside unit with Element 2 shows, one
// with Element 3 is hidden, and a party member is hidden whatever its Element. Without a manager,
// unit or row, the cells stay as they are.
plat::Task<> HenseiUnitList::HideSelectUnitList(std::shared_ptr<UnitData> unit, MasterRef<ClientUnitData::Data> data) {
    auto manager = HenseiManager::Instance();
    if (!manager || !unit || !data) co_return;
    const auto party = UserManager::CurrentParty();
    const auto units = ClientUnitData::Instance();
    for (auto& [unitSN, icon] : manager->unitDic) {
        // Entries whose cell is gone or not yet filled are passed over.
        if (!icon || !icon->_Unit) continue;
        const auto row = units->Find(icon->_Unit->UnitID);
        const bool member = unitSN == party->Unit1 || unitSN == party->Unit2 || unitSN == party->Unit3;
        const bool shown = row && row->Element == data->Element && icon->_Unit->UnitSN != unit->UnitSN && !member;
        // Set in both directions, so cells hidden for the previous slot come back when they suit
        // this one.
        icon->GetGameObject()->SetActive(shown);
    }
}

plat::Task<> HenseiUnitList::TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs&) {
    // The slot is found by the name of the tapped object, which must match the "Unit1" to "Unit3"
    // that Build uses. A null sender gives an empty name, matches nothing and ends in the error
    // log.
    const std::string name = sender ? sender->GetGameObject()->Name() : std::string();
    for (int k = 1; k <= kSlots; ++k) {
        if (name != fmt::format("Unit{}", k)) continue;
        auto& slot = Slots[k - 1];
        auto filter = HideSelectUnitList(slot.unit, slot.unitDetail);
        co_await filter;
        auto detail = UnitDetail(slot.SN);
        co_await detail;
        if (slot.Toggle) slot.Toggle->SetIsOn(true);
        // The choice is recorded only after the detail has loaded; until then a tapped cell still
        // sees the previous slot.
        CurrentSelectSlot = k;
        CurrentSelectUnitSN = slot.SN;
        co_return;
    }
    plat::log::Error("Hensei Party Tap Error");
}

// Fills the panel for a unit of the party or for a tapped cell in training. The unit must be held,
// and its master row and skill row must exist, as they are used without a test.
plat::Task<> HenseiUnitList::UnitDetail(std::int64_t unitSN) {
    const auto unit = UserManager::GetUnit(unitSN);
    const auto row = ClientUnitData::Instance()->Find(unit->UnitID);
    SetText(NameText, row->Name);
    SetText(LevelText, std::to_string(unit->Level));
    SetText(BTText, std::to_string(unit->Awakening));
    const auto figures = UnitStatus::Detail(*unit, *row);
    SetText(HpText, std::to_string(figures.hp));
    // Recovery as a percentage per five seconds: a recoverRate of 12 reads "12%/5秒".
    SetText(HealText, fmt::format("{}%/5秒", figures.recoverRate));
    SetText(AttackText, std::to_string(figures.attack));
    SetText(SpeedText, UnitStatus::Speed(figures));
    const auto skill = ClientUnitSkillData::Instance()->Find(row->SkillID);
    SetText(SkillNameText, skill->Name);
    SetText(SkillCostText, std::to_string(skill->Cost));
    SetText(SkillDescText, skill->Desc);
    // The picture comes last, so the texts are already in place while it loads.
    co_await SetSprite(UnitImage, "UnitStandingAtlas", row->Standing);
}

// Clears only the toggles; CurrentSelectSlot and CurrentSelectUnitSN keep their values.
void HenseiUnitList::TogglesOff() {
    for (int k = kSlots - 1; k >= 0; --k)
        if (Slots[k].Toggle) Slots[k].Toggle->SetIsOn(false);
}

plat::Ref<HenseiUnitList> HenseiUnitList::Build(const plat::Ref<plat::GameObject>& object) {
    using party::Widget;
    auto list = object->AddComponent<HenseiUnitList>();
    for (int k = 0; k < kSlots; ++k) {
        const std::string u = fmt::format("Unit{}", k + 1);
        auto& slot = list->Slots[k];
        auto slotObject = party::Child(object, u);
        // The gesture sits on the slot object itself, since TappedHandle reads that object's name.
        // Its handler is added later, at the first View.
        slot.Tap = slotObject->AddComponent<plat::TapGesture>();
        slot.Frame = Widget<plat::Image>(slotObject, u + "Frame");
        slot.Icon = Widget<plat::Image>(slotObject, u + "Icon");
        slot.AttributeFrame = Widget<plat::Image>(slotObject, u + "AttributeFrame");
        slot.AttributeIcon = Widget<plat::Image>(slotObject, u + "AttributeIcon");
        slot.TypeIcon = Widget<plat::Image>(slotObject, u + "TypeIcon");
        slot.LevelText = Widget<plat::Text>(slotObject, u + "LevelText");
        slot.AwakeningText = Widget<plat::Text>(slotObject, u + "AwakeningText");
        slot.Toggle = Widget<plat::Toggle>(slotObject, u + "Toggle");
    }
    auto detail = party::Child(object, "Detail");
    list->NameText = Widget<plat::Text>(detail, "NameText");
    list->LevelText = Widget<plat::Text>(detail, "LevelText");
    list->BTText = Widget<plat::Text>(detail, "BTText");
    list->HpText = Widget<plat::Text>(detail, "HpText");
    list->HealText = Widget<plat::Text>(detail, "HealText");
    list->AttackText = Widget<plat::Text>(detail, "AttackText");
    list->SpeedText = Widget<plat::Text>(detail, "SpeedText");
    list->SkillNameText = Widget<plat::Text>(detail, "SkillNameText");
    list->SkillCostText = Widget<plat::Text>(detail, "SkillCostText");
    list->SkillDescText = Widget<plat::Text>(detail, "SkillDescText");
    list->UnitImage = Widget<plat::Image>(detail, "UnitImage");
    return list;
}

void HenseiSelectList::SelectCharacter() {
    // Leaving the weapon list drops a pending weapon selection, so it cannot be combined with a
    // later tap on a unit. The lists are switched even without a manager.
    if (auto manager = HenseiManager::Instance(); manager && manager->IsWeaponSelect) {
        manager->IsWeaponSelect = false;
        manager->tWeaponSN = 0;
        manager->weaponSelectType = 0;
    }
    party::Show(CharacterList, true);
    party::Show(WeaponList, false);
}

void HenseiSelectList::SelectWeapon() {
    if (auto manager = HenseiManager::Instance(); manager && manager->IsUnitSelect) {
        // The toggle is turned off before tUnitSN is reset, because that number is the key to the
        // cell. The cell may be absent from unitDic, and the selection is still cleared then.
        if (auto cell = manager->unitDic.find(manager->tUnitSN); cell != manager->unitDic.end() && cell->second)
            if (cell->second->_Toggle) cell->second->_Toggle->SetIsOn(false);
        manager->IsUnitSelect = false;
        manager->tUnitSN = 0;
        manager->selectType = 0;
    }
    party::Show(WeaponList, true);
    party::Show(CharacterList, false);
}
