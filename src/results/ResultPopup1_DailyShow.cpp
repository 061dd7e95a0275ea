/*
 * Plays the visible part of the event result: unit icons and experience bars, bonus marks, the
 * coin count, and the opening of the boxes. Present starts with PresentSlots, places the boxes,
 * counts up the numbers, loads the open-box picture and ends with the first-clear box. PresentDrop
 * and PresentRare use that picture too, so Present has to come before them. They share Res, which
 * must be set beforehand. Many waits are followed by a check of self, because the popup can be
 * gone when the coroutine resumes.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "data/master/ClientExpData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AtlasManager.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "results/DailyResultRules.h"
#include "results/ResultPopup1.h"
#include "results/ResultPopup1_Daily.h"
#include "results/ResultSteps.h"

namespace {

constexpr int SE_RARE_MARK = 97;
constexpr int SE_EXP_BARS = 81;
constexpr int SE_COIN_BOX = 70;
constexpr int SE_COIN_COUNT = 98;
constexpr int kCoinUp = 2;
// The ObjectType by which a drop is looked up in the weapon table instead of the item table.
constexpr int kWeapon = 21;
// First of three consecutive item ids that have a voice of their own in PresentDrop.
constexpr int kMoneyItem = 210001;
// Found by object names, including the "(Clone)" suffix of the placed popup. If a name on the path
// changes, the box is not found and its punch is skipped, while the coins still count.
constexpr std::string_view kCoinBox = "BreltBattleCanvas/ResultPopup_Daily(Clone)/ResultFrame/CoinBox";

// The icon of a dropped or listed thing: weapons from the weapon table, the rest from the item table.
plat::Task<> ShowThing(plat::Ref<plat::Image> image, int id, bool weapon) {
    // A missing row throws to the awaiting method instead of leaving the previous picture standing
    // as if it were this thing.
    if (weapon) {
        const auto row = ClientWeaponData::Instance()->Find(id);
        if (!row) throw std::runtime_error(fmt::format("weapon {} has no weapon row", id));
        co_await AtlasManager::SetSprite(image, std::string(ConstData::WeaponIconAtlas), row->Thumbnail);
    } else {
        const auto row = ClientItemData::Instance()->Find(id);
        if (!row) throw std::runtime_error(fmt::format("item {} has no item row", id));
        co_await AtlasManager::SetSprite(image, std::string(ConstData::ItemIconAtlas), row->Thumbnail);
    }
}

// A hidden box keeps its old position; the layout's x is applied when the box is shown, with one
// common height.
void Place(const plat::Ref<plat::GameObject>& box, const DailyResultRules::Box& at) {
    if (!box) return;
    box->SetActive(at.shown);
    if (at.shown) box->GetTransform()->SetLocalPosition({at.x, DailyResultRules::kBoxY, 0.0f});
}

// Gives an empty reference when the parent is missing or has too few children, so callers test the
// result. With one child, index 1 already gives nothing.
plat::Ref<plat::Image> ImageAt(const plat::Ref<plat::Transform>& parent, int index) {
    if (!parent || parent->ChildCount() <= index) return {};
    return parent->GetChild(index)->GetGameObject()->GetComponent<plat::Image>();
}

// The first-clear and rare boxes open the same way: the box jumps into place with the open-box picture while
// the closed lid shrinks away and the item grows to full size.
plat::Task<> OpenBox(plat::Ref<plat::Transform> box, plat::Vector3 to, std::shared_ptr<plat::Sprite> open) {
    if (!box) co_return;
    // Relies on the child order of the prefab: the lid first, the item second.
    auto closed = ImageAt(box, 0), item = ImageAt(box, 1);
    auto jump = plat::Tweens::LocalJump(box, to, 50.0f, 1, 0.2f);
    jump.OnStart([closed, open] {
        if (closed && open) closed->SetSprite(open);
    });
    // Both tweens are created before the first wait, so they run beside the jump. The jump and the
    // item take 0.2 s and the lid 0.3 s, so the whole opening lasts about 0.3 s. A missing picture
    // leaves its tween empty and it is not awaited.
    plat::Tween lid, grow;
    if (closed) lid = plat::Tweens::Scale(closed->GetTransform(), 0.0f, 0.3f);
    if (item) grow = plat::Tweens::Scale(item->GetTransform(), 1.0f, 0.2f);
    co_await jump;
    if (grow) co_await grow;
    if (lid) co_await lid;
}

// The progress fields the drop cycle reads, in the main record's shape.
MainQuestData DropState(const DailyQuestData& held) {
    // Each of the two DropState copies is local to its own source file, so a field added to one
    // must be added to the other as well.
    MainQuestData state;
    state.IsClear = held.IsClear;
    state.IsWeapon1 = held.IsWeapon1;
    state.IsWeapon2 = held.IsWeapon2;
    state.IsWeapon3 = held.IsWeapon3;
    state.Drop1 = held.Drop1;
    state.Drop2 = held.Drop2;
    state.Drop3 = held.Drop3;
    state.Drop4 = held.Drop4;
    state.Drop5 = held.Drop5;
    state.Drop6 = held.Drop6;
    state.Drop7 = held.Drop7;
    state.Drop8 = held.Drop8;
    state.Drop9 = held.Drop9;
    state.Drop10 = held.Drop10;
    return state;
}

}  // namespace

// The parts run one after another, and the rare experience and rare coin parts are left out when
// their flags are off. The caller decides fixedReward, which both places the boxes and helps
// decide whether the first-clear box opens.
plat::Task<> ResultPopup1_Daily::Present(int stageID, bool fixedReward) {
    plat::Ref<ResultPopup1_Daily> self(this);
    const auto& res = *Res;
    co_await PresentSlots();
    if (!self) co_return;
    const auto& stage = ClientMainQuestData::Instance()->Find(stageID);
    const auto boxes = DailyResultRules::Layout(fixedReward, res.IsRareItem, stage.ItemID);
    Place(FirstDropBox, boxes.First);
    Place(DropBox, boxes.Drop);
    Place(RareDropBox, boxes.Rare);
    plat::log::Info(fmt::format("IsRareExpUp : {}", res.IsRareExpUp ? "True" : "False"));

    if (res.IsRareExpUp) {
        if (RareExpText) RareExpText->SetText(plat::format::Format("獲得経験値 {0} 倍", res.RareExpUpRate));
        for (const auto& icon : {Unit1UpIcon, Unit2UpIcon, Unit3UpIcon})
            if (icon) icon->GetGameObject()->SetActive(true);
        // Runs on its own while the mark and the frame grow.
        ExpGuageAnim().Forget();
        if (RareExpMark) RareExpMark->SetActive(true);
        ResultSteps::PlaySE(SE_RARE_MARK);
        if (RareExpMark) co_await plat::Tweens::Scale(RareExpMark->GetTransform(), 0.8f, 0.5f);
        if (RareExpFrame) {
            RareExpFrame->SetActive(true);
            co_await plat::Tweens::Scale(RareExpFrame->GetTransform(), 0.8f, 0.35f);
        }
        if (!self) co_return;
        if (RareExpText) RareExpText->GetGameObject()->SetActive(true);
        // The three counts start in the same loop and last 1 s each, so waiting for the last one
        // covers the others. With StageExp 100 and AddRareExp 50 they go from 100 to 150.
        plat::Tween last;
        for (const auto& slot : Slots)
            last = ResultSteps::CountText(slot.Exp, res.StageExp, res.StageExp + res.AddRareExp, 1.0f);
        co_await last;
        if (!self) co_return;
    }

    ResultSteps::PlaySE(SE_COIN_BOX);
    ResultSteps::PlaySE(SE_COIN_COUNT);
    const auto box = plat::GameObject::Find(kCoinBox);
    // Not awaited, so the box shakes during the second in which the coins count up.
    if (box) plat::Tweens::PunchScale(box->GetTransform(), {0.9f, 0.9f, 0.0f}, 1.0f, 10, 1.0f);
    co_await ResultSteps::CountText(CoinText, 0, res.MoneyCount, 1.0f);
    if (!self) co_return;
    if (res.IsRareMoneyUp) {
        if (RareMoneyText) RareMoneyText->SetText(plat::format::Format("獲得Quellmark {0} 倍", res.RareMoneyUpRate));
        if (RareMoneyMark) RareMoneyMark->SetActive(true);
        ResultSteps::PlaySE(SE_RARE_MARK);
        if (RareMoneyMark) co_await plat::Tweens::Scale(RareMoneyMark->GetTransform(), 0.8f, 0.5f);
        if (RareMoneyFrame) {
            RareMoneyFrame->SetActive(true);
            co_await plat::Tweens::Scale(RareMoneyFrame->GetTransform(), 0.8f, 0.35f);
        }
        if (!self) co_return;
        if (RareMoneyText) RareMoneyText->GetGameObject()->SetActive(true);
        if (MoneyUpIcon) MoneyUpIcon->GetGameObject()->SetActive(true);
        MoneyGuageAnim().Forget();
        if (box) plat::Tweens::PunchScale(box->GetTransform(), {0.9f, 0.9f, 0.0f}, 1.0f, 10, 1.0f);
        ResultSteps::PlaySE(SE_COIN_COUNT);
        // Carries on where the first count stopped: with 200 coins and a bonus of 40, the text
        // runs 0 to 200 and then 200 to 240.
        co_await ResultSteps::CountText(CoinText, res.MoneyCount, res.MoneyCount + res.AddRareMoney, 1.0f);
        if (!self) co_return;
    }
    // Loaded before the first box opens and kept for the later ones. If the load fails, the boxes
    // still open but keep their closed picture.
    openBox_ = plat::assets::Resources::Load<plat::Sprite>("Scene/Result/DropBox_Open");
    if (DailyResultRules::OpensFirstClearBox(fixedReward, stage.ItemID, stage.Count))
        co_await PresentFirstClear(stageID);
}

// Sorts the answer's units into slots, shows them as they were before the battle, then fills the
// bars segment by segment. A slot without a unit is skipped throughout.
plat::Task<> ResultPopup1_Daily::PresentSlots() {
    plat::Ref<ResultPopup1_Daily> self(this);
    const auto& res = *Res;
    // Slots by element: 1, 2, anything else in 3.
    std::array<std::shared_ptr<UnitData>, 3> before, after;
    std::array<MasterRef<ClientUnitData::Data>, 3> rows;
    for (const auto& unit : res.Units) {
        if (!unit) continue;
        auto row = ClientUnitData::Instance()->Find(unit->UnitID);
        if (!row) throw std::runtime_error(fmt::format("unit {} has no unit row", unit->UnitID));
        const int slot = row->Element == 1 ? 0 : row->Element == 2 ? 1 : 2;
        rows[slot] = row;
        after[slot] = unit;
        // The held unit is copied, so the starting values stay fixed during the animation even if
        // the held one is updated.
        for (const auto& h : UserManager::Units)
            if (h && h->UnitSN == unit->UnitSN) before[slot] = std::make_shared<UnitData>(*h);
        // A unit that is not held is compared with itself, which gives no level gain and a bar
        // that stays where it is.
        if (!before[slot]) before[slot] = unit;
    }
    for (int i = 0; i < 3; ++i) {
        if (!rows[i]) continue;
        auto& slot = Slots[i];
        co_await AtlasManager::SetSprite(slot.Frame, "CommonIconAtlas",
                                         std::string(ConstData::UnitRarerityFrame(rows[i]->Rarerity)));
        co_await AtlasManager::SetSprite(slot.Image, "UnitIconAtlas", rows[i]->Thumbnail);
        co_await AtlasManager::SetSprite(slot.AttributeFrame, "CommonIconAtlas",
                                         std::string(ConstData::AttributeRarerityFrame(rows[i]->Rarerity)));
        co_await AtlasManager::SetSprite(slot.Attribute, "CommonIconAtlas",
                                         std::string(ConstData::AttributeRarerityIcon(rows[i]->Element)));
        if (!self) co_return;
        // Fits the slider to the old level's span before placing the old experience in it. Without
        // an exp row the slider keeps its range.
        if (const auto e = ClientExpData::Instance()->FindLevelToExp(before[i]->Level); e && slot.Slider) {
            slot.Slider->SetMinValue(static_cast<float>(e->Exp));
            slot.Slider->SetMaxValue(static_cast<float>(e->NextExp));
            slot.Slider->SetValue(static_cast<float>(before[i]->Exp));
        }
        if (slot.Level) slot.Level->SetText(std::to_string(before[i]->Level));
        if (slot.Exp) slot.Exp->SetText(std::to_string(res.StageExp));
    }
    UpIcon1 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up01");
    UpIcon2 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up02");
    UpIcon3 = plat::assets::Resources::Load<plat::Sprite>("Scene/Basic/icon_up03");

    // The bars: one 0.3 s segment per level crossed and one into the new level, side by side.
    ResultSteps::PlaySE(SE_EXP_BARS);
    // The number of rounds follows the largest level gain. Gains of 0, 2 and 1 give 3 rounds; with
    // no units it stays 0 and the loop does not run.
    int segments = 0;
    for (int i = 0; i < 3; ++i)
        if (after[i] && before[i]) segments = std::max(segments, after[i]->Level - before[i]->Level + 1);
    for (int seg = 0; seg < segments; ++seg) {
        plat::Tween last;
        for (int i = 0; i < 3; ++i) {
            if (!after[i] || !before[i] || !Slots[i].Slider) continue;
            const int loops = after[i]->Level - before[i]->Level;
            // This bar reached its final value in an earlier round and waits there for the others.
            if (seg > loops) continue;
            auto& slot = Slots[i];
            // The target for a unit that stays on its level and for the last segment of one that
            // rises.
            float to = static_cast<float>(after[i]->Exp);
            int risesTo = 0;
            if (loops > 0) {
                const auto e = ClientExpData::Instance()->FindLevelToExp(before[i]->Level + seg);
                // A level whose span is empty cannot be drawn as a range, so it is skipped like a
                // missing row. The other bars of this round go on.
                if (!e || e->NextExp <= e->Exp) {
                    plat::log::Warning(
                        fmt::format("No exp row for level {}; its bar is skipped", before[i]->Level + seg));
                    continue;
                }
                slot.Slider->SetMinValue(static_cast<float>(e->Exp));
                slot.Slider->SetMaxValue(static_cast<float>(e->NextExp));
                slot.Slider->SetValue(static_cast<float>(e->Exp));
                // From level 4 to level 6, rounds 0 and 1 fill the bar to the end of levels 4 and
                // 5 and raise the text to 5 and 6. Round 2 stops at the new experience.
                if (seg < loops) {
                    to = static_cast<float>(e->NextExp);
                    risesTo = e->Level + 1;
                }
            }
            // The tween's functions hold their own references and test them, so they do not reach
            // into the popup if it goes away while the bar moves.
            auto slider = slot.Slider;
            auto text = slot.Level;
            auto tween = plat::Tweens::To([slider] { return slider ? slider->Value() : 0.0f; },
                                          [slider](float v) {
                                              if (slider) slider->SetValue(v);
                                          },
                                          to, 0.3f);
            if (risesTo > 0)
                tween.OnComplete([text, risesTo] {
                    if (text) text->SetText(std::to_string(risesTo));
                });
            last = tween;
        }
        // The tweens of a round start together and last 0.3 s each, so the last one stands for the
        // round. The next round must not begin sooner, since it resets the slider ranges. If no
        // bar moved, there is nothing to wait for.
        if (last) co_await last;
        if (!self) co_return;
    }
}

// The item's picture is set while it is still scaled to nothing, and then the box opens. The
// jump's target is the box's own position, so it hops and lands where Place put it.
plat::Task<> ResultPopup1_Daily::PresentFirstClear(int stageID) {
    const auto& stage = ClientMainQuestData::Instance()->Find(stageID);
    if (!FirstDropBox) co_return;
    const auto at = FirstDropBox->GetTransform()->LocalPosition();
    co_await ShowThing(ImageAt(FirstDropBox->GetTransform(), 1), stage.ItemID, false);
    co_await OpenBox(FirstDropBox->GetTransform(), at, openBox_);
}

// Call it only for a real drop: without an item row for DropItemID it throws after the cycle. The
// box opens, the possible drops flicker past, the won thing is shown large, and at the end its
// icon replaces the picture of the box.
plat::Task<> ResultPopup1_Daily::PresentDrop(int stageID, const DailyQuestData& held) {
    plat::Ref<ResultPopup1_Daily> self(this);
    const auto& res = *Res;
    plat::log::Info(fmt::format("IsStageClear : {}", held.IsClear ? "True" : "False"));
    plat::log::Info(fmt::format("IsRareItem : {}", res.IsRareItem ? "True" : "False"));
    const auto boxImage = DropBox ? DropBox->GetComponent<plat::Image>() : plat::Ref<plat::Image>();
    if (DropBox) {
        auto open = openBox_;
        auto jump =
            plat::Tweens::LocalJump(DropBox->GetTransform(), DropBox->GetTransform()->LocalPosition(), 50.0f, 1, 0.2f);
        jump.OnStart([boxImage, open] {
            if (boxImage && open) boxImage->SetSprite(open);
        });
        co_await jump;
        if (!self) co_return;
    }
    drops = ResultPopup1::DropCycle(stageID, DropState(held), res.AddMoney, res.DropItemID);
    if (OverlayImage) OverlayImage->GetGameObject()->SetActive(true);
    if (TresureBoxImage) co_await plat::Tweens::Scale(TresureBoxImage->GetTransform(), 1.0f, 0.2f);
    // The list runs through twice with a 50 ms pause per row, so 8 rows take at least 800 ms.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& row : drops) {
            co_await ShowThing(ItemImage, row.ItemID, row.IsWeapon);
            if (!self) co_return;
            // Switched on after the first icon is set, so no empty picture shows.
            if (ItemImage) ItemImage->GetGameObject()->SetActive(true);
            co_await plat::Delay(50);
            if (!self) co_return;
        }
    }
    // A dropped weapon needs a row here as well, because the item row's ObjectType tells that it
    // is a weapon. Its picture then comes from the weapon table under the same id.
    const auto data = ClientItemData::Instance()->Find(res.DropItemID);
    if (!data) throw std::runtime_error(fmt::format("the dropped item {} has no item row", res.DropItemID));
    const bool weapon = data->ObjectType == kWeapon;
    co_await ShowThing(ItemImage, res.DropItemID, weapon);
    if (!self) co_return;
    int voice = weapon ? 17 : 16;
    if (data->ObjectType == kCoinUp)
        voice =
            res.DropItemID >= kMoneyItem && res.DropItemID <= kMoneyItem + 2 ? 19 + (res.DropItemID - kMoneyItem) : 0;
    if (ItemGetImage) {
        ItemGetImage->GetGameObject()->SetActive(true);
        co_await plat::Tweens::Scale(ItemGetImage->GetTransform(), 1.0f, 0.2f);
    }
    if (voice) ResultSteps::PlayVoice(voice);
    // Holds the won thing on screen for a second before the pictures are cleared away.
    co_await plat::Delay(1000);
    if (!self) co_return;
    for (const auto& image : {ItemGetImage, OverlayImage, TresureBoxImage, ItemImage})
        if (image) image->GetGameObject()->SetActive(false);
    // The box keeps its template size and scale.
    co_await ShowThing(boxImage, res.DropItemID, weapon);
}

// Shows the first entry of the rare list and ignores the rest. A missing box, or a list that is
// missing, empty or starts with null, ends it quietly.
plat::Task<> ResultPopup1_Daily::PresentRare() {
    const auto& res = *Res;
    if (!RareDropBox || !res.RareItemList || res.RareItemList->empty() || !res.RareItemList->front()) co_return;
    // The lid and the item sit below the rare box's first child, not on the box itself, so that
    // child is what opens and jumps to the box's origin.
    const auto holder = RareDropBox->GetTransform()->ChildCount() > 0 ? RareDropBox->GetTransform()->GetChild(0)
                                                                      : plat::Ref<plat::Transform>();
    if (!holder) co_return;
    co_await ShowThing(ImageAt(holder, 1), res.RareItemList->front()->ItemID, false);
    co_await OpenBox(holder, {0.0f, 0.0f, 0.0f}, openBox_);
}
