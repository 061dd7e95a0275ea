/*
 * Runs the popup in which held items are spent on a unit's experience, with a preview of the level
 * they would give. HenseiReinforce::Init makes one row per item of category 1 and gives it a
 * reference back to the popup. A tap on a row's Increase asks ExpAdd first, which may refuse; only
 * an accepted item reaches ItemSet and the row's own counter, and Decrease undoes these steps.
 * TotalExp, dic and the rows' counts therefore have to change together. ItemUse ends the popup and
 * hands dic to the manager.
 */
#include "party/HenseiReinforce.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientExpData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace {

// Does nothing without a slider. The value is set last, once the bounds it belongs to are in
// place.
void Range(const plat::Ref<plat::Slider>& slider, float min, float max, float value) {
    if (!slider) return;
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValue(value);
}

// A missing slider counts as not shown.
bool Shown(const plat::Ref<plat::Slider>& slider) {
    return slider && slider->GetGameObject()->ActiveSelf();
}

}  // namespace

// Taps on the row work only after both pictures have loaded, because the buttons are bound at the
// end.
plat::Task<> HenseiUnitReinforce::Init(plat::Ref<HenseiReinforce> reinforce, std::shared_ptr<UnitData> unit,
                                       std::shared_ptr<ItemData> itemData, MasterRef<ClientItemData::Data> data) {
    reinforce_ = reinforce;
    item_ = itemData;
    const auto row = *data;
    value_ = row.Value1;
    party::SetText(Exp, std::to_string(row.Value1));
    party::SetText(Count, std::to_string(itemData->Count));
    Cnt = itemData->Count;
    const auto unitRow = ClientUnitData::Instance()->Find(unit->UnitID);
    // Prefab puts the bonus label on every row; it stays only where the item's Value2 equals the
    // unit's PersonType, and a unit without a master row loses it too.
    if (!unitRow || row.Value2 != unitRow->PersonType) party::SetText(BonusDetail, "");
    co_await party::SetSprite(Frame, ConstData::CommonIconAtlas, ConstData::ItemRarerityFrame(row.Rarerity));
    co_await party::SetSprite(Icon, ConstData::ItemIconAtlas, row.Thumbnail);
    // The handlers hold a Ref and test it, so a click that comes after the row is gone does
    // nothing.
    plat::Ref<HenseiUnitReinforce> self(this);
    if (Increase)
        Increase->Clicked().AddListener([self] {
            if (self) self->OnIncrease();
        });
    if (Decrease)
        Decrease->Clicked().AddListener([self] {
            if (self) self->OnDecrease();
        });
}

void HenseiUnitReinforce::OnIncrease() {
    // The order matters: the held count is checked before ExpAdd, which already changes the
    // popup's total, and a refusal by ExpAdd leaves dic and the counter as they were. With Cnt 3
    // and CurrentCount 3, 3 + 1 > 3 stops the tap before the popup is asked.
    if (!reinforce_ || CurrentCount + 1 > Cnt || !reinforce_->ExpAdd(value_)) return;
    reinforce_->ItemSet(*item_);
    ++CurrentCount;
    party::SetText(SelectCount, std::to_string(CurrentCount));
}

void HenseiUnitReinforce::OnDecrease() {
    if (!reinforce_ || CurrentCount <= 0) return;
    // ItemDel throws for an item that was never chosen, so it runs before the counter and the
    // total are touched.
    reinforce_->ItemDel(*item_);
    --CurrentCount;
    party::SetText(SelectCount, std::to_string(CurrentCount));
    reinforce_->ExpDel(value_);
}

plat::Template HenseiUnitReinforce::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto row = root->AddComponent<HenseiUnitReinforce>();
                row->Frame = Widget<plat::Image>(root, "Frame");
                row->Icon = Widget<plat::Image>(root, "Icon");
                row->Exp = Widget<plat::Text>(root, "Exp");
                row->Count = Widget<plat::Text>(root, "Count");
                row->SelectCount = Widget<plat::Text>(root, "SelectCount");
                // Matches the initial CurrentCount of 0; the text is rewritten only when a tap
                // changes the count.
                row->SelectCount->SetText("0");
                row->BonusDetail = Widget<plat::Text>(root, "BonusDetail");
                row->BonusDetail->SetText("ボーナス");
                row->Increase = Widget<plat::Button>(root, "Increase");
                row->Decrease = Widget<plat::Button>(root, "Decrease");
            }};
}

plat::Task<> HenseiReinforce::Init(std::shared_ptr<UnitData> unit) {
    Unit = unit;
    plat::Ref<HenseiReinforce> self(this);
    auto load = AssetLoader::Instance()->Load<plat::Template>(std::string(HenseiUnitReinforce::kTemplate));
    const auto prefab = co_await load;
    // The popup may be destroyed during a wait, so self is tested after each await before a member
    // is used again.
    if (!self) co_return;
    const auto e = ClientExpData::Instance()->FindLevelToExp(unit->Level);
    for (const auto& [item, row] : UserManager::ItemGetCategory(1)) {
        auto cell = plat::Instantiate(*prefab, Content)->GetComponent<HenseiUnitReinforce>();
        auto init = cell->Init(self, unit, item, row);
        // Rows are filled one after another, and the popup's own texts and buttons follow only
        // when the last one is done.
        co_await init;
        if (!self) co_return;
    }
    party::SetText(CurrentLevel, std::to_string(unit->Level));
    party::SetText(SetLevel, std::to_string(unit->Level));
    party::SetText(MaxLevel, "888");
    // For a level band of 100 to 250 and a unit with 180 experience, the text shows 70 and the
    // slider stands at 180 between 100 and 250. Without a level row both are left as they are.
    if (e) {
        party::SetText(NextExp, std::to_string(e->NextExp - unit->Exp));
        Range(ExpSlider, static_cast<float>(e->Exp), static_cast<float>(e->NextExp), static_cast<float>(unit->Exp));
    }
    if (CloseButton)
        CloseButton->Clicked().AddListener([self] {
            if (self) self->Close();
        });
    if (OkButton)
        OkButton->Clicked().AddListener([self] {
            if (self) self->ItemUse();
        });
    plat::log::Info("Reinforce Init");
}

// The weapon itself is ignored: Unit stays null, no item rows are made and OK gets no handler.
void HenseiReinforce::Init(std::shared_ptr<WeaponData>) {
    popup = GetGameObject()->GetComponent<plat::UIPopup>();
    plat::Ref<HenseiReinforce> self(this);
    if (CloseButton)
        CloseButton->Clicked().AddListener([self] {
            if (self) self->Close();
        });
    plat::log::Info("Reinforce Init");
}

// Adds the item's experience and tells the row whether it was accepted. Unit must be set. The
// first accepted item swaps ExpSlider, which keeps the unit's own experience, for ExpSlider2,
// which carries the preview.
bool HenseiReinforce::ExpAdd(int exp) {
    TotalExp += exp;
    if (Shown(ExpSlider)) {
        party::Show(ExpSlider2, true);
        party::Show(ExpSlider, false);
    }
    const int x = Unit->Exp + TotalExp;
    const auto& e = ClientExpData::Instance()->FindExpToLevel(x);
    if (x < e.NextExp || IsBlock) {
        // Refuses further items once the top is reached, taking the amount back out of TotalExp.
        // If the last row ends at 250 and the unit has 180, an item of 80 makes 260, is taken and
        // sets IsBlock; a further 50 makes 310 and is undone, so TotalExp stays 80.
        if (IsBlock && x > e.NextExp) {
            TotalExp -= exp;
            return false;
        }
        Preview(x, false);
        return true;
    }
    // The item that reaches the top of the table is still taken.
    Preview(x, true);
    IsBlock = true;
    return true;
}

void HenseiReinforce::ExpDel(int exp) {
    TotalExp -= exp;
    // With nothing chosen the unit's own slider returns; it needs no refill, since Preview writes
    // only to ExpSlider2.
    if (TotalExp == 0) {
        party::Show(ExpSlider, true);
        party::Show(ExpSlider2, false);
    }
    IsBlock = false;
    Preview(Unit->Exp + TotalExp, false);
}

// x is the unit's experience plus the chosen items. At the top the remainder reads 0 and the
// slider is drawn full, because x may lie beyond NextExp and the difference would be negative.
void HenseiReinforce::Preview(int x, bool top) {
    const auto& e = ClientExpData::Instance()->FindExpToLevel(x);
    party::SetText(SetLevel, std::to_string(e.Level));
    party::SetText(NextExp, top ? std::string("0") : std::to_string(e.NextExp - x));
    Range(ExpSlider2, static_cast<float>(e.Exp), static_cast<float>(e.NextExp),
          static_cast<float>(top ? e.NextExp : x));
}

void HenseiReinforce::ItemSet(const ItemData& item) {
    dic[item.ItemSN] += 1;
}

void HenseiReinforce::ItemDel(const ItemData& item) {
    const auto it = dic.find(item.ItemSN);
    if (it == dic.end())
        throw plat::InvalidOperationError(fmt::format("HenseiReinforce: item {} is not chosen", item.ItemSN));
    it->second -= 1;
}

void HenseiReinforce::ItemUse() {
    plat::log::Info("ItemUse");
    const auto unitSN = Unit ? Unit->UnitSN : 0;
    // The serial number and the choice are copied out before Destroy, so the call to the manager
    // does not depend on the popup's members. Without a manager the choice is dropped.
    auto chosen = dic;
    plat::Destroy(GetGameObject());
    if (auto manager = HenseiManager::Instance()) manager->UnitCatalogReinforce(unitSN, std::move(chosen));
}

void HenseiReinforce::Close() {
    plat::Destroy(GetGameObject());
}

plat::Template HenseiReinforce::Prefab() {
    return {std::string(kPopup), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto popup = root->AddComponent<HenseiReinforce>();
                popup->CurrentLevel = Widget<plat::Text>(root, "CurrentLevel");
                popup->SetLevel = Widget<plat::Text>(root, "SetLevel");
                popup->MaxLevel = Widget<plat::Text>(root, "MaxLevel");
                popup->NextExp = Widget<plat::Text>(root, "NextExp");
                popup->ExpSlider = Widget<plat::Slider>(root, "ExpSlider");
                popup->ExpSlider2 = Widget<plat::Slider>(root, "ExpSlider2", false);
                popup->Content = party::Child(root, "Content")->GetTransform();
                popup->OkButton = Widget<plat::Button>(root, "OkButton");
                popup->CloseButton = Widget<plat::Button>(root, "CloseButton");
                popup->CancelButton = Widget<plat::Button>(root, "CancelButton");
            }};
}
