/*
 * Shows one party as three unit slots and three weapon slots, where a weapon belongs to the unit
 * with the same number. Build adds the view to an object and finds its widgets by name, Init fills
 * it from the party data, and Change, AddStatus and InitWeaponStar later touch single slots. Units
 * have to be filled before weapons, because a weapon's bonus is computed from the ID and figures
 * that FillUnit leaves in the slot. Taps are told apart by object name and passed to UIManager.
 */
#include "party/HenseiParty.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "party/PartyWidgets.h"
#include "party/UnitStatus.h"
#include "platform/base/Mathf.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

namespace {

using party::SetSprite;
using party::SetText;

// The first colour goes with the zero texts, the second with a figure that the weapon's ability
// alters.
constexpr plat::Color kNeutral{0.294f, 0.129f, 0.129f, 1};
constexpr plat::Color kChanged{0, 0.8f, 0, 1};

// Values of an ability's Category that the preview can show; Effect returns false for the others
// and leaves the texts alone.
constexpr int kAttackUp = 1;
constexpr int kMaxHpUp = 4;
constexpr int kAttackSpeedUp = 13;
constexpr int kRecoverRateUp = 16;

void Write(const plat::Ref<plat::Text>& text, const std::string& value, plat::Color color) {
    if (!text) return;
    text->SetText(value);
    text->SetColor(color);
}

// Resets all four bonus texts, as a new weapon may affect other figures than the one before and
// its texts would otherwise remain.
void Neutral(HenseiParty::UnitSlot& slot) {
    Write(slot.StatusPower2Text, "(+0)", kNeutral);
    Write(slot.StatusHp2Text, "(+0)", kNeutral);
    Write(slot.StatusHeal2Text, "(+0)", kNeutral);
    Write(slot.StatusSpeed2Text, "(0秒)", kNeutral);
}

// One effect on the slot's figures; false for a category the preview does not show.
bool Effect(HenseiParty::UnitSlot& slot, int category, float value) {
    // Ability values are percentages: 50 becomes 0.5.
    const float v = value / 100;
    switch (category) {
        case kAttackUp: {
            const float attack = static_cast<float>(slot.Attack);
            // Shows only the gain, rounded down: attack 201 with a value of 50 gives 301.5 - 201 =
            // 100.5, shown as (+100).
            Write(slot.StatusPower2Text, fmt::format("(+{})", plat::Mathf::FloorToInt((v + 1) * attack - attack)),
                  kChanged);
            return true;
        }
        case kMaxHpUp: {
            const float hp = static_cast<float>(slot.Hp);
            Write(slot.StatusHp2Text, fmt::format("(+{})", plat::Mathf::FloorToInt((v + 1) * hp - hp)), kChanged);
            return true;
        }
        case kRecoverRateUp:
            // Taken as a share of the present rate, not added to it: a rate of 15 with a value of
            // 50 gives 7.5, shown as (+7%).
            Write(slot.StatusHeal2Text,
                  fmt::format("(+{}%)", plat::Mathf::FloorToInt(v * static_cast<float>(slot.RecoverRate))), kChanged);
            return true;
        case kAttackSpeedUp:
            // Speed is a time in seconds, so a faster attack divides it and the text shows the
            // time saved. With 2 seconds and a value of 100 that is 2 - 2 / 2, shown as 1.0.
            Write(slot.StatusSpeed2Text, plat::format::Format("({0:N1}秒)", slot.Speed - slot.Speed / (v + 1)),
                  kChanged);
            return true;
        default:
            return false;
    }
}

std::string_view Star(int star) {
    switch (star) {
        case 1:
            return "rare_star01";
        case 2:
            return "rare_star02";
        case 3:
            return "rare_star03";
        // An empty name tells InitWeaponStar to leave the sprite as it is.
        default:
            return {};
    }
}

}  // namespace

// Fills the whole view and can be called again whenever the party changes. Each unit SN has to
// name a unit the player holds, since FillUnit uses it untested; a weapon SN may be 0.
plat::Task<> HenseiParty::Init(std::shared_ptr<PartyData> party) {
    const std::int64_t units[] = {party->Unit1, party->Unit2, party->Unit3};
    for (int k = 0; k < kSlots; ++k) {
        auto fill = FillUnit(k, units[k]);
        co_await fill;
    }
    const std::int64_t weapons[] = {party->Weapon1, party->Weapon2, party->Weapon3};
    for (int k = 0; k < kSlots; ++k) {
        auto fill = FillWeapon(k, weapons[k]);
        co_await fill;
    }
    // The view is left switched off, and the caller decides when to show it.
    GetGameObject()->SetActive(false);
    // Init runs again after each unit change, so without this flag the handlers would pile up and
    // one tap would be handled several times.
    if (!subscribed_) {
        subscribed_ = true;
        plat::Ref<HenseiParty> self(this);
        auto subscribe = [self](const plat::Ref<plat::GameObject>& object) {
            auto tap = object ? object->GetComponent<plat::TapGesture>() : plat::Ref<plat::TapGesture>();
            if (!tap) return;
            // The handler holds a reference to the view and tests it, because a tap may arrive
            // after the view is gone.
            tap->Tapped().Add([self](plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& args) {
                if (self) self.Get()->TappedHandle(sender, args);
            });
        };
        for (auto& slot : Units) subscribe(slot.Object);
        for (auto& slot : Weapons) subscribe(slot.Object);
    }
}

// Draws the unit and also keeps its figures as numbers in the slot, since AddStatus needs them for
// its sums and the texts cannot serve for that.
plat::Task<> HenseiParty::FillUnit(int k, std::int64_t unitSN) {
    auto& slot = Units[k];
    const auto unit = UserManager::GetUnit(unitSN);
    const auto row = ClientUnitData::Instance()->Find(unit->UnitID);
    const auto figures = UnitStatus::Party(*unit, *row);
    slot.ID = unit->UnitID;
    slot.SN = unit->UnitSN;
    // The first slot sets its portrait before the frame, the others after it; the sprites chosen
    // are the same.
    if (k == 0) co_await SetSprite(slot.Image, ConstData::UnitIconAtlas, row->Thumbnail);
    co_await SetSprite(slot.FrameImage, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row->Rarerity));
    if (k != 0) co_await SetSprite(slot.Image, ConstData::UnitIconAtlas, row->Thumbnail);
    co_await SetSprite(slot.AttributeFrameImage, ConstData::CommonIconAtlas,
                       ConstData::AttributeRarerityFrame(row->Rarerity));
    co_await SetSprite(slot.AttributeImage, ConstData::CommonIconAtlas, ConstData::AttributeRarerityIcon(row->Element));
    co_await SetSprite(slot.TypeImage, ConstData::TypeIconAtlas, ConstData::BattleTypeIcon(row->BattleType));
    SetText(slot.NameText, row->Name);
    // The position is shown counting from 1, so index 0 reads 1.
    SetText(slot.StatusStrangthText, std::to_string(k + 1));
    SetText(slot.StatusLevelText, std::to_string(unit->Level));
    slot.Hp = figures.hp;
    slot.Attack = figures.attack;
    slot.Speed = figures.speed;
    slot.Recover = figures.recover;
    slot.RecoverRate = figures.recoverRate;
    SetText(slot.StatusHpText, std::to_string(figures.hp));
    SetText(slot.StatusHealText, fmt::format("{}%", figures.recoverRate));
    SetText(slot.StatusPowerText, std::to_string(figures.attack));
    SetText(slot.StatusSpeedText, UnitStatus::Speed(figures));
}

plat::Task<> HenseiParty::FillWeapon(int k, std::int64_t weaponSN) {
    auto& slot = Weapons[k];
    // A slot naming a weapon the player does not hold shows as empty rather than failing the view.
    const auto weapon = weaponSN > 0 ? UserManager::GetWeapon(weaponSN) : nullptr;
    if (weaponSN > 0 && !weapon)
        plat::log::Error(fmt::format("HenseiParty: weapon {} of slot {} is not held", weaponSN, k + 1));
    if (weapon) {
        const auto row = ClientWeaponData::Instance()->Find(weapon->WeaponID);
        slot.SN = weapon->WeaponSN;
        co_await SetSprite(slot.Image, ConstData::WeaponIconAtlas, row->Thumbnail);
        co_await SetSprite(slot.FrameImage, ConstData::CommonIconAtlas, ConstData::WeaponRarerityFrame(row->Rarerity));
        // Shown only after both sprites are set, so the slot does not appear with its former
        // picture.
        party::Show(slot.Image, true);
        co_await InitWeaponStar(*row, slot.Star);
        // AddStatus counts from 1 and reads Units[k], which Init has filled by now.
        AddStatus(k + 1, row.Get());
        co_return;
    }
    party::Show(slot.Image, false);
    party::Show(slot.Star, false);
    co_await SetSprite(slot.FrameImage, ConstData::CommonIconAtlas, "Icon_WeaponNone");
    // The bonus texts sit in the unit's slot, so an empty weapon slot has to clear them there.
    Neutral(Units[k]);
}

// Takes a slot number from 1 and hands that slot's image to the overload below; a number out of
// range does nothing.
plat::Task<> HenseiParty::InitWeaponStar(const ClientWeaponData::Data& row, int weaponNo) {
    if (weaponNo < 1 || weaponNo > kSlots) co_return;
    co_await InitWeaponStar(row, Weapons[weaponNo - 1].Star);
}

plat::Task<> HenseiParty::InitWeaponStar(const ClientWeaponData::Data& row, plat::Ref<plat::Image> star) {
    // Zero stars hide the image. Values 1 to 3 pick a sprite, and another value shows the image
    // with the sprite it already had.
    if (row.Star == 0) {
        party::Show(star, false);
        co_return;
    }
    party::Show(star, true);
    if (const auto name = Star(row.Star); !name.empty()) co_await SetSprite(star, ConstData::CommonIconAtlas, name);
}

// Previews what the weapon's abilities add to the unit in slot no, counted from 1. Only texts
// change: the slot's base figures stay as they are, so repeated calls do not add up.
void HenseiParty::AddStatus(int no, const ClientWeaponData::Data* weaponDetail) {
    if (no < 1 || no > kSlots) return;
    auto& slot = Units[no - 1];
    // Done first, so that each early return below leaves the zero texts rather than the former
    // weapon's bonus.
    Neutral(slot);
    if (!weaponDetail) return;
    const auto abilities = ClientAbilityData::Instance();
    const auto units = ClientUnitData::Instance();
    const auto first = abilities ? abilities->Find(weaponDetail->AbilityID) : nullptr;
    const auto unit = units ? units->Find(slot.ID) : nullptr;
    if (!first || !unit) return;
    if (no == 1) plat::log::Info(fmt::format("PersonType : {}", unit->PersonType));
    // An Arg2 of 0 suits every unit; otherwise it has to equal the unit's PersonType, so 2 has no
    // effect on a unit of type 3.
    if (first->Arg2 != 0 && first->Arg2 != unit->PersonType) {
        Neutral(slot);
        return;
    }
    Effect(slot, first->Category, first->Value);
    // Zero means the weapon has a single ability. Otherwise the one with the next ID is applied as
    // well: 120 is followed by 121. If both share a category the second text replaces the first,
    // as Effect overwrites and does not add.
    if (first->Arg1 == 0) return;
    // The following ability shows its own size, as the battle applies it.
    if (const auto second = abilities->Find(weaponDetail->AbilityID + 1)) Effect(slot, second->Category, second->Value);
}

// Swaps the pictures, name and level of one slot and writes the unit into the current party. The
// status figures are not worked out here; FillUnit does that.
plat::Task<> HenseiParty::Change(std::int64_t unitSN, int targetNo, int) {
    plat::log::Info("HenseiParty Change!");
    const auto unit = UserManager::GetUnit(unitSN);
    const auto row = ClientUnitData::Instance()->Find(unit->UnitID);
    if (!row) {
        plat::log::Error(fmt::format("HenseiParty: unit {} is not in the unit table", unit->UnitID));
        co_return;
    }
    // Counts from 0, and a number out of range leaves both view and party unchanged.
    if (targetNo < 0 || targetNo >= kSlots) co_return;
    auto& slot = Units[targetNo];
    co_await SetSprite(slot.FrameImage, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row->Rarerity));
    co_await SetSprite(slot.Image, ConstData::UnitIconAtlas, row->Thumbnail);
    co_await SetSprite(slot.AttributeFrameImage, ConstData::CommonIconAtlas,
                       ConstData::AttributeRarerityFrame(row->Rarerity));
    co_await SetSprite(slot.AttributeImage, ConstData::CommonIconAtlas, ConstData::AttributeRarerityIcon(row->Element));
    SetText(slot.NameText, row->Name);
    SetText(slot.StatusStrangthText, std::to_string(targetNo + 1));
    SetText(slot.LevelText, std::to_string(unit->Level));
    const auto party = UserManager::CurrentParty();
    // Pointers let the index reach the party's own fields: targetNo 1 writes Unit2.
    std::int64_t* members[] = {&party->Unit1, &party->Unit2, &party->Unit3};
    *members[targetNo] = unitSN;
    // AddStatus looks the unit up by this ID, so it has to follow the change.
    slot.ID = row->UnitID;
}

// Compares the whole name, so Unit1 matches but Unit1Image does not. A missing sender gives an
// empty name, which matches nothing and ends at the error below.
void HenseiParty::TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs&) {
    const std::string name = sender ? sender->GetGameObject()->Name() : std::string();
    auto ui = UIManager::Instance();
    for (int k = 1; k <= kSlots; ++k) {
        if (name == fmt::format("Unit{}", k)) {
            if (ui) ui->PartyUnit(k).Forget();
            return;
        }
        if (name == fmt::format("Weapon{}", k)) {
            if (ui) ui->PartyWeapon(k).Forget();
            return;
        }
    }
    plat::log::Error("Hensei Party Tap Error");
}

// Adds the view to an existing object and ties its fields to the children by name, so renaming a
// child in the layout breaks the link. Nothing is filled in until Init runs.
plat::Ref<HenseiParty> HenseiParty::Build(const plat::Ref<plat::GameObject>& object) {
    using party::Widget;
    auto view = object->AddComponent<HenseiParty>();
    for (int k = 0; k < kSlots; ++k) {
        // The slot's name is also the prefix of its widgets: for k = 1 the name text is looked up
        // as Unit2NameText.
        const std::string u = fmt::format("Unit{}", k + 1);
        auto& slot = view->Units[k];
        slot.Object = party::Child(object, u);
        // Init attaches its handler only to objects that have this component; without it the slot
        // would not answer taps.
        slot.Object->AddComponent<plat::TapGesture>();
        slot.FrameImage = Widget<plat::Image>(slot.Object, u + "FrameImage");
        slot.Image = Widget<plat::Image>(slot.Object, u + "Image");
        slot.AttributeFrameImage = Widget<plat::Image>(slot.Object, u + "AttributeFrameImage");
        slot.AttributeImage = Widget<plat::Image>(slot.Object, u + "AttributeImage");
        slot.TypeImage = Widget<plat::Image>(slot.Object, u + "TypeImage");
        slot.NameText = Widget<plat::Text>(slot.Object, u + "NameText");
        slot.LevelText = Widget<plat::Text>(slot.Object, u + "LevelText");
        slot.StatusStrangthText = Widget<plat::Text>(slot.Object, u + "StatusStrangthText");
        slot.StatusLevelText = Widget<plat::Text>(slot.Object, u + "StatusLevelText");
        slot.StatusHpText = Widget<plat::Text>(slot.Object, u + "StatusHpText");
        slot.StatusHp2Text = Widget<plat::Text>(slot.Object, u + "StatusHp2Text");
        slot.StatusHealText = Widget<plat::Text>(slot.Object, u + "StatusHealText");
        slot.StatusHeal2Text = Widget<plat::Text>(slot.Object, u + "StatusHeal2Text");
        slot.StatusPowerText = Widget<plat::Text>(slot.Object, u + "StatusPowerText");
        slot.StatusPower2Text = Widget<plat::Text>(slot.Object, u + "StatusPower2Text");
        slot.StatusSpeedText = Widget<plat::Text>(slot.Object, u + "StatusSpeedText");
        slot.StatusSpeed2Text = Widget<plat::Text>(slot.Object, u + "StatusSpeed2Text");
        slot.Toggle = Widget<plat::Toggle>(slot.Object, u + "Toggle");
    }
    for (int k = 0; k < kSlots; ++k) {
        const std::string w = fmt::format("Weapon{}", k + 1);
        auto& slot = view->Weapons[k];
        slot.Object = party::Child(object, w);
        // Weapon slots need their own gesture too, and TappedHandle knows them by the Weapon1 to
        // Weapon3 names built above.
        slot.Object->AddComponent<plat::TapGesture>();
        slot.FrameImage = Widget<plat::Image>(slot.Object, w + "FrameImage");
        slot.Image = Widget<plat::Image>(slot.Object, w + "Image");
        slot.Star = Widget<plat::Image>(slot.Object, w + "Star");
    }
    return view;
}
