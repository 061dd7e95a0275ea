/*
 * Fills the unit and weapon catalogs: the icon lists, the detail panels, the sort buttons and the
 * ticket counters. UnitCatalog clears its icons and builds them again at every call, starting the
 * additions as a group, while WeaponCatalog adds its icons one by one. Each then shows the
 * player's first record in the detail panel and applies the saved order. A tap on an icon comes
 * back through UnitCatalogSet or WeaponCatalogSet, which redraw the panel and finally store the
 * record as the catalog's current one.
 */
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/HenseiCatalogWeaponIcon.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "party/UnitCatalogFilterPopUp.h"
#include "party/UnitStatus.h"
#include "platform/assets/Resources.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/nav/PopupManager.h"
#include "platform/nav/UIPopup.h"
#include "platform/ui/Sprite.h"

namespace {

// UnitCatalogSet turns the awakening button off when a unit's Awakening equals this number.
constexpr int kAwakeningLimit = 10;

void Badge(const plat::Ref<plat::Image>& image, std::string_view path) {
    const auto sprite = plat::assets::Resources::Load<plat::Sprite>(path);
    if (!sprite) plat::log::Error(fmt::format("HenseiManager: no sprite \"{}\"", path));
    if (image) image->SetSprite(sprite);
}

// True when the queued popup on screen is the named one.
bool Showing(std::string_view name) {
    const auto current = plat::PopupManager::CurrentVisibleQueuePopup();
    return current && current->PopupName() == name;
}

}  // namespace

plat::Task<> HenseiManager::UnitCatalog() {
    // Both maps must be empty before the additions start, because UnitCatalogAdd throws on a
    // serial number that is already registered.
    CatalogUnitDic.clear();
    unitIconDic.clear();
    // Counts down, so that removing a child cannot shift the indexes still to be visited.
    if (_UnitCatalogContent)
        for (int i = _UnitCatalogContent->ChildCount() - 1; i >= 0; --i)
            plat::Destroy(_UnitCatalogContent->GetChild(i)->GetGameObject());
    // Gathered first and awaited together. Each icon is registered after its own template load, so
    // the order in unitIconDic can differ from that of UserManager::Units; the sort further down
    // sets the order on screen.
    std::vector<plat::Task<>> additions;
    for (const auto& unit : UserManager::Units) {
        additions.push_back(UnitCatalogAdd(unit));
        CatalogUnitDic.try_emplace(unit->UnitSN, unit);
    }
    if (!additions.empty()) {
        auto all = plat::WhenAll(std::move(additions));
        co_await all;
    }
    // Takes the first unit as stored by UserManager, which need not be the first icon after
    // sorting.
    if (!UserManager::Units.empty()) {
        auto set = UnitCatalogSet(UserManager::Units.front());
        co_await set;
    }
    const bool byLevel = UserManager::HenseiUnitCatalogSort != 1;
    // Comes after the additions have finished, since SortCatalogUnits leaves out icons whose Init
    // has not yet set their data.
    SortCatalogUnits(byLevel);
    Badge(CatalogUnitSortImage, byLevel ? kSortLevel : kSortRarity);
    // This method runs again whenever the catalog is rebuilt; the flag keeps the button from
    // gaining one more listener each time.
    if (CatalogUnitFilterButton && !catalogButtonsWired_) {
        catalogButtonsWired_ = true;
        CatalogUnitFilterButton->Clicked().AddListener([] {
            if (Showing(UnitCatalogFilterPopUp::kPopup)) return;
            if (auto popup = plat::PopupManager::GetPopup(UnitCatalogFilterPopUp::kPopup)) popup->Show();
        });
    }
    TicketCountRefresh();
}

plat::Task<> HenseiManager::UnitCatalogAdd(std::shared_ptr<UnitData> unit) {
    if (!unit) throw plat::ArgumentError("HenseiManager.UnitCatalogAdd: no unit");
    // Rejects a known duplicate before anything is loaded. The try_emplace below repeats the test
    // because another addition of the same unit can register while this one waits for its
    // template.
    if (unitIconDic.contains(unit->UnitSN))
        throw plat::ArgumentError(fmt::format("HenseiManager.UnitCatalogAdd: unit {} is in the catalog", unit->UnitSN));
    auto loader = AssetLoader::Instance();
    auto load = loader->Load<plat::Template>(std::string(HenseiCatalogUnitIcon::kTemplate));
    const auto prefab = co_await load;
    auto icon = plat::Instantiate(*prefab, _UnitCatalogContent)->GetComponent<HenseiCatalogUnitIcon>();
    // Every addition pairs its own load with this release, unlike the weapon icon template, which
    // is kept until the manager is destroyed.
    loader->Release(prefab);
    // Registered before the await: a second addition of the serial number fails at once.
    if (!unitIconDic.try_emplace(unit->UnitSN, icon).second)
        throw plat::ArgumentError(fmt::format("HenseiManager.UnitCatalogAdd: unit {} is in the catalog", unit->UnitSN));
    auto init = icon->Init(std::move(unit));
    co_await init;
}

plat::Task<> HenseiManager::UnitCatalogSet(std::shared_ptr<UnitData> unit) {
    using party::SetSprite;
    using party::SetText;
    const auto u = ClientUnitData::Instance()->Find(unit->UnitID);
    if (CatalogUnitAwakeButton) CatalogUnitAwakeButton->SetInteractable(unit->Awakening != kAwakeningLimit);
    const auto exp = ClientExpData::Instance()->FindLevelToExp(unit->Level);
    // The cap grows by 5 levels per awakening. With a base of 50 for the rarity, Awakening 3 and
    // Limit 2, it is 50 + 15 + 2 = 67.
    const int cap = ConstData::LevelCap(u->Rarerity) + 5 * unit->Awakening + unit->Limit;
    // Full means at the cap and one point short of the next level: with NextExp 1000 that is Exp
    // 999. Without an experience row this is false, so the level button stays usable.
    const bool full = unit->Level == cap && exp && unit->Exp == exp->NextExp - 1;
    if (CatalogUnitLevelButton) CatalogUnitLevelButton->SetInteractable(!full);
    const auto f = UnitStatus::Catalog(*unit, *u);
    SetText(CatalogUnitAttackText, std::to_string(f.attack));
    SetText(CatalogUnitHpText, std::to_string(f.hp));
    SetText(CatalogUnitRecoverText, fmt::format("{0}%/5秒", f.recoverRate));
    SetText(CatalogUnitSpeedText, UnitStatus::Speed(f));
    // A copy of the row, from which the steps after the awaits read.
    const auto row = *u;
    co_await SetSprite(CatalogUnitRarerityImage, ConstData::CommonIconAtlas, ConstData::UnitRarerity(row.Rarerity));
    co_await SetSprite(CatalogUnitAttributeImage, ConstData::CommonIconAtlas, ConstData::AttributeIcon(row.Element));
    co_await SetSprite(CatalogUnitImage, "UnitStandingAtlas", row.Standing);
    SetText(CatalogUnitNameText, row.Name);
    SetText(CatalogUnitLevelText, std::to_string(unit->Level));
    SetText(CatalogUnitAwakeningText, std::to_string(unit->Awakening));
    // The levels that awakening has added to the cap, with the same factor of 5 as above:
    // Awakening 3 shows 15.
    SetText(CatalogUnitAwakeningNumText, std::to_string(unit->Awakening * 5));
    if (const auto e = ClientExpData::Instance()->FindLevelToExp(unit->Level)) {
        if (CatalogUnitExpSlider) {
            // Exp is a running total, not a count within the level, so the slider spans the row's
            // own bounds. With a row from 1000 to 1500 and a unit at 1200, the slider stands at
            // 1200 and the text shows the 300 still needed.
            CatalogUnitExpSlider->SetMinValue(static_cast<float>(e->Exp));
            CatalogUnitExpSlider->SetMaxValue(static_cast<float>(e->NextExp));
            CatalogUnitExpSlider->SetValue(static_cast<float>(unit->Exp));
        }
        SetText(CatalogUnitExpText, std::to_string(e->NextExp - unit->Exp));
    } else {
        plat::log::Error(fmt::format("HenseiManager: no experience row for level {}", unit->Level));
    }
    if (const auto s = ClientUnitSkillData::Instance()->Find(row.SkillID)) {
        SetText(CatalogUnitSkillNameText, s->Name);
        SetText(CatalogUnitSkillDescText, s->Desc);
        SetText(CatalogUnitSkillCostText, std::to_string(s->Cost));
    }
    // Stored last, after all sprites are awaited. Until then OnVoiceButton and the other users of
    // CatalogUnitData still work on the unit shown before.
    CatalogUnitData = std::move(unit);
}

void HenseiManager::CatalogUnitSort(const plat::Ref<plat::Image>& img) {
    // Names the mode being switched to: a saved 1 becomes 2, by level, and anything else becomes
    // 1, by rarity. UnitCatalog reads the saved value the same way at the next rebuild.
    const bool byLevel = UserManager::HenseiUnitCatalogSort == 1;
    UserManager::SaveCatalogUnitSort(byLevel ? 2 : 1);
    SortCatalogUnits(byLevel);
    Badge(img, byLevel ? kSortLevel : kSortRarity);
}

void HenseiManager::SortCatalogUnits(bool byLevel) {
    std::vector<plat::Ref<HenseiCatalogUnitIcon>> icons;
    // Icons without data are left out, since the key below reads both _Unit and unitData.
    for (const auto& [sn, icon] : unitIconDic)
        if (icon && icon->_Unit && icon->unitData) icons.push_back(icon);
    const auto key = [byLevel](const HenseiCatalogUnitIcon& i) {
        // The same key as in SortUnits, so the catalog and the pick list agree on the order. Two
        // units with equal keys stay in the order in which their icons were registered.
        return std::make_tuple(byLevel ? i._Unit->Level : 0, i.unitData->Rarerity, i._Unit->UnitID);
    };
    std::stable_sort(icons.begin(), icons.end(), [&](const auto& a, const auto& b) { return key(*a) > key(*b); });
    for (const auto& icon : icons) icon->GetTransform()->SetAsLastSibling();
}

void HenseiManager::TicketCountRefresh() {
    // The counts are read afresh and not kept, so a change in the player's tickets shows only
    // after another call.
    party::SetText(RTicket, std::to_string(UserManager::ItemCheck(ConstData::RTicketID)));
    party::SetText(SRTicket, std::to_string(UserManager::ItemCheck(ConstData::SRTicketID)));
    party::SetText(SSRTicket, std::to_string(UserManager::ItemCheck(ConstData::SSRTicketID)));
}

plat::Task<> HenseiManager::WeaponCatalog() {
    weaponCatalogList.clear();
    // One at a time, so the first addition has stored the shared template before the next one
    // looks for it, and the list follows the order of UserManager::Weapons.
    for (const auto& weapon : UserManager::Weapons) {
        auto add = WeaponCatalogAdd(weapon);
        co_await add;
    }
    if (!UserManager::Weapons.empty()) {
        // Switches the panel's widgets back on before the first weapon is drawn; with no weapons
        // they are switched off and no record is set.
        WeaponCatalogHide(false);
        auto set = WeaponCatalogSet(UserManager::Weapons.front());
        co_await set;
    } else {
        WeaponCatalogHide(true);
    }
    // Any saved mode but 1 builds as mode 2.
    const bool descending = UserManager::HenseiWeaponCatalogSort != 1;
    SortCatalogWeapons(descending);
    Badge(CatalogWeaponSortImage, descending ? kSortRarityDown : kSortRarityUp);
}

plat::Task<> HenseiManager::WeaponCatalogAdd(std::shared_ptr<WeaponData> weapon) {
    if (!WeaponCatalogIconObj) {
        auto load = AssetLoader::Instance()->Load<plat::Template>(std::string(HenseiCatalogWeaponIcon::kTemplate));
        WeaponCatalogIconObj = co_await load;
    }
    auto icon =
        plat::Instantiate(*WeaponCatalogIconObj, _WeaponCatalogContent)->GetComponent<HenseiCatalogWeaponIcon>();
    // Listed before Init has run, so the list can briefly hold an icon without data;
    // SortCatalogWeapons passes over such icons.
    weaponCatalogList.push_back(icon);
    auto init = icon->Init(std::move(weapon));
    co_await init;
}

plat::Task<> HenseiManager::WeaponCatalogSet(std::shared_ptr<WeaponData> weapon) {
    using party::SetText;
    // A copy, because the name, ability and rarity are still read after the first await.
    const auto w = *ClientWeaponData::Instance()->Find(weapon->WeaponID);
    co_await party::SetSprite(CatalogWeaponImage, ConstData::WeaponIconAtlas, w.Thumbnail);
    SetText(CatalogWeaponNameText, w.Name);
    SetText(CatalogWeaponLevelText, std::to_string(weapon->Reinforce));
    for (const auto& text :
         {CatalogWeaponHpText, CatalogWeaponAttackText, CatalogWeaponDefenceText, CatalogWeaponSpeedText})
        SetText(text, "0");
    SetText(CatalogWeaponAbilityText, w.Name);
    if (const auto ability = ClientAbilityData::Instance()->Find(w.AbilityID))
        SetText(CatalogWeaponDescText, ability->Desc);
    co_await party::SetSprite(CatalogWeaponRarerityImage, ConstData::CommonIconAtlas,
                              ConstData::RarerityIcon(w.Rarerity));
    // Becomes the current weapon only once both sprites have been awaited.
    CatalogWeaponData = std::move(weapon);
}

void HenseiManager::WeaponCatalogHide(bool isHide) {
    party::Enable(CatalogWeaponRarerityImage, !isHide);
    party::Enable(CatalogWeaponImage, !isHide);
    party::Enable(CatalogWeaponNameText, !isHide);
    party::Enable(CatalogWeaponAbilityText, !isHide);
    party::Enable(CatalogWeaponDescText, !isHide);
}

// Mode 2 is the descending order and mode 1 the ascending one, at the build and at the button alike.
void HenseiManager::CatalogWeaponSort(const plat::Ref<plat::Image>& img) {
    // The saved mode is flipped before sorting: from mode 2 a tap saves 1, shows the kSortRarityUp
    // badge and sorts ascending.
    const bool descending = UserManager::HenseiWeaponCatalogSort == 1;
    UserManager::SaveCatalogWeaponSort(descending ? 2 : 1);
    Badge(img, descending ? kSortRarityDown : kSortRarityUp);
    SortCatalogWeapons(descending);
}

void HenseiManager::SortCatalogWeapons(bool descending) {
    std::vector<plat::Ref<HenseiCatalogWeaponIcon>> icons;
    for (const auto& icon : weaponCatalogList)
        if (icon && icon->weaponData) icons.push_back(icon);
    std::stable_sort(icons.begin(), icons.end(), [descending](const auto& a, const auto& b) {
        const auto ka = std::make_tuple(a->weaponData->Rarerity, a->weaponData->Star);
        const auto kb = std::make_tuple(b->weaponData->Rarerity, b->weaponData->Star);
        // Descending gives the pairs (4, 1), (3, 3), (3, 1) in that order and ascending the
        // reverse. Weapons with equal pairs keep the order in which they were added either way.
        return descending ? ka > kb : ka < kb;
    });
    // Only the objects on screen move. weaponCatalogList keeps the order of addition, so repeated
    // sorting gives the same result for ties.
    for (const auto& icon : icons) icon->GetTransform()->SetAsLastSibling();
}
