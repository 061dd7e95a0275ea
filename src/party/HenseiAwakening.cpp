/*
 * Fills and runs the popup that compares a unit before and after its next awakening step and shows
 * the item the step costs. Prefab builds the objects and links them to the fields, and Init must
 * run after it, since it writes into those fields. Init looks up the master rows, computes both
 * sides with Figures, lets the item row load itself, wires the buttons and only then opens the
 * popup. OK leads to ItemUse, which closes the popup and passes the unit's number to
 * HenseiManager; Close just closes it.
 */
#include "party/HenseiAwakening.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientAwakeningData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "party/UnitStatus.h"
#include "platform/base/Error.h"
#include "platform/base/Mathf.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

namespace {

// Rounds down after a float product: 1.25 times 150 is 187.5 and gives 187.
int Scaled(float rate, int value) {
    return plat::Mathf::FloorToInt(rate * static_cast<float>(value));
}

// The figures of one column. effect is ready-made text, because its format depends on the type,
// and stays empty for types other than 2 and 4.
struct Side {
    int attack = 0, hp = 0;
    std::string effect;
};

// One side of the comparison: the figures with the totals of an awakening row, or plain without one.
Side Figures(int type, const ClientUnitBreakThroughStatusData_1::Data* r, int attack, int hp, float speed,
             float recover) {
    Side s{attack, hp, {}};
    const float a = r ? r->AttackRate : 0, h = r ? r->HpRate : 0, sp = r ? r->SpecializationRate : 0;
    if (r) {
        // The specialization rate is added to the general rate, not multiplied with it. With both
        // at 0.25 and an attack of 150, type 1 gives 1.5 * 150 = 225, and any other type 187.
        s.attack = Scaled(a + (type == 1 ? sp : 0) + 1, attack);
        s.hp = Scaled(h + (type == 3 ? sp : 0) + 1, hp);
    }
    // Speed is divided, so a higher rate lowers the figure: 3 at a rate of 0.5 shows 2.00.
    if (type == 2) s.effect = plat::format::Fixed(r ? speed / (sp + 1) : speed, 2);
    // Recovery is shown as a whole percentage: 0.5 at a rate of 0.5 gives 75, and 50 without a
    // row, where sp is 0.
    if (type == 4) s.effect = fmt::format("{0}", plat::Mathf::FloorToInt(recover * (sp + 1) * 100));
    return s;
}

}  // namespace

plat::Task<> HenseiUnitAwakening::Init(int itemID, int requireCount) {
    const auto held = UserManager::ItemGet(itemID);
    const auto row = ClientItemData::Instance()->Find(itemID);
    // Checked before the first text is set, so a missing row leaves the widgets untouched.
    if (!row) throw plat::ArgumentError(fmt::format("HenseiUnitAwakening: no item row for {}", itemID));
    // A copy that lives in the coroutine, so the thumbnail is still there after the wait for the
    // frame sprite.
    const auto item = *row;
    party::SetText(ItemNameText, item.Name);
    party::SetText(ItemDescText, "");
    // An item the player does not hold has no entry and counts as 0.
    party::SetText(CurrentCountText, std::to_string(held ? held->Count : 0));
    party::SetText(RequireCountText, std::to_string(requireCount));
    co_await party::SetSprite(Frame, ConstData::CommonIconAtlas, ConstData::ItemRarerityFrame(item.Rarerity));
    co_await party::SetSprite(Icon, ConstData::ItemIconAtlas, item.Thumbnail);
}

plat::Task<> HenseiAwakening::Init(plat::Ref<PopupBase> parent, std::shared_ptr<UnitData> unit) {
    co_await PopupBase::Init(parent);
    // Kept for ItemUse, which runs long after this call's parameter is gone.
    Unit = unit;
    party::SetText(CurrentAwakeningNo, std::to_string(unit->Awakening));
    party::SetText(NextAwakeningNo, std::to_string(unit->Awakening + 1));
    const auto u = ClientUnitData::Instance()->Find(unit->UnitID);
    const auto b = ClientUnitBaseStatusData::Instance()->Find(u->BaseStatusID);
    const int type = ClientUnitBreakThroughStatusData::Instance()->Find(u->BTStatusID)->Type;
    const auto bt = ClientUnitBreakThroughStatusData_1::Instance();
    const auto q = bt->Find(*unit);
    const auto n = bt->NextFind(*unit);
    // Without a following row there is no next step to compare with, so the popup never opens.
    if (!n) throw plat::ArgumentError(fmt::format("HenseiAwakening: no break-through row after {}", unit->Awakening));
    // Carries only the unit's id and level, with zeros in the other values given. Both columns
    // thus start from the same attack and hp and differ only by their rows. The values are
    // positional and must keep to the field order of UnitData.
    const auto grown = UnitStatus::Catalog(UnitData{0, unit->UnitID, unit->Level, 0, 0, 0, 0}, *u);
    const Side now =
        Figures(type, unit->Awakening >= 1 && q ? &*q : nullptr, grown.attack, grown.hp, b->Speed, b->Recover);
    const Side next = Figures(type, &*n, grown.attack, grown.hp, b->Speed, b->Recover);
    party::SetText(CurrentAttackNo, std::to_string(now.attack));
    party::SetText(NextAttackNo, std::to_string(next.attack));
    party::SetText(CurrentHpNo, std::to_string(now.hp));
    party::SetText(NextHpNo, std::to_string(next.hp));
    // Types 1 and 3 already show their specialization in attack or hp, so they need no extra line
    // and it is hidden.
    if (type == 2 || type == 4) {
        party::SetText(EffectText, type == 2 ? "攻撃速度" : "回復量");
        party::SetText(CurrentEffectNo, now.effect);
        party::SetText(NextEffectNo, next.effect);
    } else {
        party::Show(EffectObj, false);
    }
    // The cost is stored under the step being left: going from 2 to 3 reads the row for 2.
    const auto r = ClientAwakeningData::Instance()->Find(unit->UnitID, unit->Awakening);
    if (!r)
        throw plat::ArgumentError(
            fmt::format("HenseiAwakening: no awakening row for {} at {}", unit->UnitID, unit->Awakening));
    const int itemID = r->ItemID1, count = r->Count1;
    co_await UnitAwakening->Init(itemID, count);
    // Read after the wait, so the button reflects the holdings at this point, not those at the
    // start of Init.
    const auto held = UserManager::ItemGet(itemID);
    // An exact match is enough: 3 held of 3 enables the button, while 2 held or no entry at all
    // disables it.
    if (OkButton) OkButton->SetInteractable(held && held->Count >= count);
    plat::Ref<HenseiAwakening> self(this);
    if (CloseButton)
        CloseButton->Clicked().AddListener([self] {
            // The click may come at any later time, so the reference is tested before use.
            if (self) self->Close();
        });
    if (OkButton)
        OkButton->Clicked().AddListener([self] {
            // The click cannot wait for the closing, so the task runs on by itself.
            if (self) self->ItemUse().Forget();
        });
    plat::log::Info("Reinforce Init");
    // Last on purpose: the popup appears with its figures, item and buttons complete.
    co_await OpenPopup();
}

plat::Task<> HenseiAwakening::ItemUse() {
    plat::log::Info("ItemUse");
    // Taken before the popup closes, so that nothing after the wait reads this object's fields.
    // Without a unit the number is 0.
    const auto unitSN = Unit ? Unit->UnitSN : 0;
    co_await ClosePopup(true);
    // The manager is looked up only after the closing; if there is none, the request is dropped.
    if (auto manager = HenseiManager::Instance()) manager->UnitCatalogAwakening(unitSN, nullptr);
}

void HenseiAwakening::Close() {
    ClosePopup(true).Forget();
}

plat::Template HenseiAwakening::Prefab() {
    return {std::string(kPopup), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto popup = root->AddComponent<HenseiAwakening>();
                popup->Overlay = party::Child(root, "Overlay");
                auto content = party::Child(root, "Content");
                popup->ContentRoot = content;
                for (auto [field, name] : {std::pair{&HenseiAwakening::CurrentAwakeningNo, "CurrentAwakeningNo"},
                                           {&HenseiAwakening::NextAwakeningNo, "NextAwakeningNo"},
                                           {&HenseiAwakening::CurrentAttackNo, "CurrentAttackNo"},
                                           {&HenseiAwakening::NextAttackNo, "NextAttackNo"},
                                           {&HenseiAwakening::CurrentHpNo, "CurrentHpNo"},
                                           {&HenseiAwakening::NextHpNo, "NextHpNo"}})
                    (*popup).*field = Widget<plat::Text>(content, name);
                // Parent of the three effect texts, so Init can hide them with one call.
                popup->EffectObj = party::Child(content, "EffectObj");
                popup->EffectText = Widget<plat::Text>(popup->EffectObj, "EffectText");
                popup->CurrentEffectNo = Widget<plat::Text>(popup->EffectObj, "CurrentEffectNo");
                popup->NextEffectNo = Widget<plat::Text>(popup->EffectObj, "NextEffectNo");
                auto item = party::Child(content, "UnitAwakening");
                auto row = item->AddComponent<HenseiUnitAwakening>();
                row->ItemNameText = Widget<plat::Text>(item, "ItemNameText");
                row->ItemDescText = Widget<plat::Text>(item, "ItemDescText");
                row->CurrentCountText = Widget<plat::Text>(item, "CurrentCountText");
                row->RequireCountText = Widget<plat::Text>(item, "RequireCountText");
                row->Frame = Widget<plat::Image>(item, "Frame");
                row->Icon = Widget<plat::Image>(item, "Icon");
                // Init awaits this component without a null test, so it must be linked here.
                popup->UnitAwakening = row;
                // Created without listeners; Init adds them once the lookups have succeeded.
                popup->OkButton = Widget<plat::Button>(content, "OkButton");
                popup->CloseButton = Widget<plat::Button>(content, "CloseButton");
            }};
}
