/*
 * Shows what a won quest dropped: boxes open, candidate pictures cycle over an overlay, and the
 * dropped thing then takes the drop box's place. PresentDropCycle and PresentDropGot are two
 * halves of one show with the storing of the drop between them, while PresentRareBox opens its box
 * through OpenBox. The steps rely on Present having run first, since it places the boxes, saves
 * the drop box's position and loads the open-box sprite. Both halves hold a reference to the
 * screen and test it after their waits, so a screen closed midway ends them quietly.
 */
#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "data/master/ClientItemData.h"
#include "data/master/ClientWeaponData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "results/QuestResultScreen.h"
#include "results/ResultSteps.h"

namespace {

constexpr int kCoinUp = 2;
constexpr int kWeapon = 21;
constexpr int kMoneyItem = 210001;
// The target width for pictures shown from their own size: the scale is 200 divided by the native
// width, so a 400 wide picture gets 0.5 and a 100 wide one gets 2.
constexpr float kShownWidth = 200.0f;
constexpr float kJumpPower = 50.0f;

plat::Task<> Show(plat::Ref<plat::Image> image, std::string atlas, std::string sprite) {
    return AtlasManager::SetSprite(std::move(image), std::move(atlas), std::move(sprite));
}

// Coin ids 210001 to 210003 map to voices 19, 20 and 21; a coin-type item with another id gets 0,
// which the caller takes as no voice. A weapon gets 17 and other types 16.
int ItemVoice(int type, int itemID) {
    if (type == kCoinUp) return itemID >= kMoneyItem && itemID <= kMoneyItem + 2 ? 19 + (itemID - kMoneyItem) : 0;
    return type == kWeapon ? 17 : 16;
}

}  // namespace

plat::Task<> QuestResultScreen::OpenBox(plat::Ref<plat::Transform> jumper, plat::Vector3 to,
                                        plat::Ref<plat::Image> closed, plat::Ref<plat::Image> item,
                                        std::string thumbnail) {
    // The new picture has to be in place before the width is read, or the scale would be worked
    // out from the previous sprite.
    co_await Show(item, "ItemIconAtlas", std::move(thumbnail));
    const bool native = ShowsNativeSize();
    const float w = native ? ResultSteps::NativeWidth(item) : 0.0f;
    auto jump = plat::Tweens::LocalJump(jumper, to, kJumpPower, 1, 0.2f);
    // The callback holds its own copies of the image and sprite. Without the open sprite the box
    // still jumps, with its closed picture.
    jump.OnStart([closed, open = openBox_] {
        if (closed && open) closed->SetSprite(open);
    });
    auto box = plat::Tweens::NewSequence();
    box.Append(jump);
    // Joined, so it runs beside the 0.2 s jump; at 0.3 s this shrink is what ends the sequence.
    if (closed) box.Join(plat::Tweens::Scale(closed->GetTransform(), 0.0f, 0.3f));
    if (item && !native) {
        box.Join(plat::Tweens::Scale(item->GetTransform(), 1.0f, 0.2f));
    } else if (item && w > 0.0f) {
        box.Join(plat::Tweens::Scale(item->GetTransform(), kShownWidth / w, 0.2f));
    } else {
        plat::log::Warning("The box's item image has no width; it keeps its scale");
    }
    box.SetLink(Screen().GetGameObject());
    co_await box;
}

plat::Task<> QuestResultScreen::PresentDropCycle(int stageID, const MainQuestData& held) {
    const plat::Ref<plat::Component> self(&Screen());
    const auto& res = *answer_;
    plat::log::Info(fmt::format("IsStageClear : {}", ResultSteps::Word(held.IsClear)));
    plat::log::Info(fmt::format("IsRareItem : {}", ResultSteps::Word(res.IsRareItem)));
    if (DropBox) {
        auto image = DropBox->GetComponent<plat::Image>();
        auto jump = plat::Tweens::LocalJump(DropBox->GetTransform(), DropPos, kJumpPower, 1, 0.2f);
        jump.OnStart([image, open = openBox_] {
            if (image && open) image->SetSprite(open);
        });
        jump.SetLink(Screen().GetGameObject());
        co_await jump;
        if (!self) co_return;
    }
    // The loops below keep references into this member across their waits, so it must not be
    // reassigned or resized until they finish.
    drops = DropCycle(stageID, held, res.AddMoney, res.DropItemID);
    ResultSteps::SetActive(OverlayImage, true);
    if (TresureBoxImage) co_await plat::Tweens::Scale(TresureBoxImage->GetTransform(), 1.0f, 0.2f);
    if (!self) co_return;
    // Each candidate is shown twice: six rows make twelve turns, or 600 in Delay's unit plus the
    // time the sprites take to set.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& row : drops) {
            if (row.IsWeapon) {
                if (const auto weapon = ClientWeaponData::Instance()->Find(row.ItemID))
                    co_await Show(ItemImage, "WeaponIconAtlas", weapon->Thumbnail);
                else
                    plat::log::Warning(fmt::format("The drop weapon {} has no weapon row", row.ItemID));
            } else if (const auto item = ClientItemData::Instance()->Find(row.ItemID)) {
                co_await Show(ItemImage, "ItemIconAtlas", item->Thumbnail);
            } else {
                // A candidate without a row still uses up its turn, with the previous picture left
                // standing.
                plat::log::Warning(fmt::format("The drop item {} has no item row", row.ItemID));
            }
            if (!self) co_return;
            ResultSteps::SetActive(ItemImage, true);
            co_await plat::Delay(50);
            if (!self) co_return;
        }
    }
}

// Works from the answer's item id rather than the cycled rows, so the final picture is the actual
// drop even if the cycle lacked it. A missing row throws and ends the showing.
plat::Task<> QuestResultScreen::PresentDropGot() {
    const plat::Ref<plat::Component> self(&Screen());
    const auto& res = *answer_;
    const auto data = ClientItemData::Instance()->Find(res.DropItemID);
    if (!data) throw std::runtime_error(fmt::format("the dropped item {} has no item row", res.DropItemID));
    const bool weapon = data->ObjectType == kWeapon;
    std::string atlas = weapon ? "WeaponIconAtlas" : "ItemIconAtlas";
    std::string thumbnail = data->Thumbnail;
    // A weapon needs two rows: the item row tells its type, the weapon row supplies the picture.
    if (weapon) {
        const auto row = ClientWeaponData::Instance()->Find(res.DropItemID);
        if (!row) throw std::runtime_error(fmt::format("the dropped weapon {} has no weapon row", res.DropItemID));
        thumbnail = row->Thumbnail;
    }
    co_await Show(ItemImage, atlas, thumbnail);
    if (!self) co_return;
    // This call comes before the one for the box: ResultPopup1 looks up the weapon row here and
    // reads its stars from that row there.
    co_await ShowDropDetails(*data, false);
    if (!self) co_return;
    if (ItemGetImage) {
        auto banner = plat::Tweens::Scale(ItemGetImage->GetTransform(), 1.0f, 0.2f);
        banner.OnStart([image = ItemGetImage] { ResultSteps::SetActive(image, true); });
        banner.OnComplete([voice = ItemVoice(data->ObjectType, res.DropItemID)] {
            if (voice) ResultSteps::PlayVoice(voice);
        });
        banner.SetLink(Screen().GetGameObject());
        co_await banner;
        if (!self) co_return;
    }
    co_await plat::Delay(1000);
    if (!self) co_return;
    for (const auto& image : {ItemGetImage, OverlayImage, TresureBoxImage, ItemImage})
        ResultSteps::SetActive(image, false);

    // The box becomes the dropped thing; the main result shows it 200 wide from its own size.
    if (!DropBox) co_return;
    auto image = DropBox->GetComponent<plat::Image>();
    co_await Show(image, atlas, thumbnail);
    if (!self) co_return;
    co_await ShowDropDetails(*data, true);
    // The event result stops here and keeps the template's scale.
    if (!self || !ShowsNativeSize()) co_return;
    const float w = ResultSteps::NativeWidth(image);
    if (w > 0.0f) {
        DropBox->GetTransform()->SetLocalScale({kShownWidth / w, kShownWidth / w, kShownWidth / w});
    } else {
        plat::log::Warning("The drop box's image has no width; it keeps its scale");
    }
}

// Only the first entry of the list is shown, and an empty list or a null first entry throws before
// any box moves.
plat::Task<> QuestResultScreen::PresentRareBox() {
    const auto& res = *answer_;
    if (!res.RareItemList || res.RareItemList->empty() || !res.RareItemList->front())
        throw std::runtime_error("the rare item list is empty");
    const int itemID = res.RareItemList->front()->ItemID;
    const auto item = ClientItemData::Instance()->Find(itemID);
    if (!item) throw std::runtime_error(fmt::format("the rare item {} has no item row", itemID));
    if (!RareDropBox || RareDropBox->GetTransform()->ChildCount() < 1) co_return;
    auto box = RareDropBox->GetTransform()->GetChild(0)->GetGameObject();
    // The target is local to the rare box. ResultPopup1's template sets the inner box at y 40, so
    // it lands 40 lower, on its parent's origin.
    co_await OpenBox(box->GetTransform(), {0.0f, 0.0f, 0.0f}, ResultSteps::ImageOf(box, 0),
                     ResultSteps::ImageOf(box, 1), item->Thumbnail);
}
