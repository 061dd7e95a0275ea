/*
 * Fills one drop slot from an item id and opens the item's detail on request. Init finds the item
 * row, loads its sprites one after another and then chooses between count, all-obtained mark and
 * first-clear display. ViewDetail works from the item, remain and total that Init stored, and does
 * nothing before a first Init has finished.
 */
#include "quests/QuestPopup_DropIcon.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ConstData.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "quests/QuestReward.h"
#include "shell/HomeManager.h"

namespace {

// An item row with this ObjectType takes its picture from the weapon atlas, and its ItemID is
// looked up in the weapon table.
constexpr int kWeapon = 21;

void Enable(const plat::Ref<plat::Text>& text, bool on) {
    if (text) text->SetEnabled(on);
}
void Show(const plat::Ref<plat::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

plat::Task<> QuestPopup_DropIcon::Init(int itemID, int rate, int count, int remainCount, bool isFirstClear) {
    // The preview hides the slots before it fills them, so a slot in use has to switch itself on.
    GetGameObject()->SetActive(true);
    plat::Ref<QuestPopup_DropIcon> self(this);
    const auto row = ClientItemData::Instance()->Find(itemID);
    if (!row) throw QuestReward::Error(fmt::format("drop item {} is not in the item table", itemID));
    item = *row;
    Show(FirstClearObj, isFirstClear);
    const bool weapon = item.ObjectType == kWeapon;
    auto iconLoad =
        AtlasManager::Get(std::string(weapon ? ConstData::WeaponIconAtlas : ConstData::ItemIconAtlas), item.Thumbnail);
    auto iconSprite = co_await iconLoad;
    if (!self) co_return;
    if (Icon) Icon->SetSprite(iconSprite);
    if (weapon) {
        const auto weaponRow = ClientWeaponData::Instance()->Find(item.ItemID);
        if (!weaponRow) throw QuestReward::Error(fmt::format("drop weapon {} is not in the weapon table", item.ItemID));
        weaponData = *weaponRow;
        if (auto ability = ClientAbilityData::Instance()->Find(weaponData.AbilityID)) abilityData = *ability;
        // Star 0 hides the star object. Stars 1 to 3 load rare_star01 to rare_star03, and any
        // other value shows the object with the sprite it already has.
        if (weaponData.Star == 0) {
            Show(Star_Ga, false);
        } else {
            Show(Star_Ga, true);
            if (weaponData.Star >= 1 && weaponData.Star <= 3) {
                auto star = AtlasManager::Get(std::string(ConstData::CommonIconAtlas),
                                              fmt::format("rare_star0{}", weaponData.Star));
                auto starSprite = co_await star;
                if (!self) co_return;
                if (Star_Sp) Star_Sp->SetSprite(starSprite);
            }
        }
    }
    auto frame = AtlasManager::Get(std::string(ConstData::CommonIconAtlas),
                                   std::string(ConstData::ItemRarerityFrame(item.Rarerity)));
    auto frameSprite = co_await frame;
    if (!self) co_return;
    if (Frame) Frame->SetSprite(frameSprite);
    const auto counts = plat::format::Format("残り{0}/{1}個", remainCount, count);
    // Weapons are tested first, so they show their count even when remainCount is 0 or -1.
    if (weapon) {
        Enable(Remain, true);
        SetText(Remain, counts);
    } else if (remainCount == -1) {
        Enable(Remain, false);
        Show(FinObj, false);
    } else if (remainCount == 0) {
        Show(FinObj, true);
    } else {
        Enable(Remain, true);
        SetText(Remain, counts);
    }
    // Must come after the branches above: a first-clear reward of a main stage arrives with
    // remainCount 0, which has just switched on the all-obtained mark for an ordinary item.
    if (isFirstClear) {
        Show(FinObj, false);
        Enable(Remain, true);
        SetText(Remain, "1個");
    }
    // A rate of 1250 is shown as 12.5%.
    SetText(Rate, plat::format::Fixed(static_cast<float>(rate) / 100.0f, 1) + "%");
    remain = remainCount;
    total = count;
    filled_ = true;
}

plat::Task<> QuestPopup_DropIcon::ViewDetail() {
    if (!filled_) co_return;
    auto home = HomeManager::Instance();
    auto loader = AssetLoader::Instance();
    if (!home || !loader) co_return;
    // Init may put another item into this slot during the load; the copy keeps the template and
    // the detail on the same item.
    const ClientItemData::Data shown = item;
    auto load = loader->Load<plat::Template>(std::string(ItemDetailPopup::TemplateFor(shown)));
    auto prefab = co_await load;
    auto instance = plat::Instantiate(*prefab, home->_transform);
    loader->Release(prefab);
    detail = instance->GetComponent<ItemDetailPopup>();
    if (!detail) {
        plat::log::Error("QuestPopup_DropIcon: the detail template has no ItemDetailPopup");
        co_return;
    }
    auto init = detail->Init(shown, remain, total);
    co_await init;
}
