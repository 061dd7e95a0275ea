/*
 * Builds one icon of the weapon catalog and fills it from a player's weapon record. Prefab returns
 * the builder that attaches the button and child images. Init follows the weapon to its master row
 * and from there to its ability row, and picks the frame, picture, equip mark and stars from these
 * two rows.
 */
#include "party/HenseiCatalogWeaponIcon.h"

#include <string>

#include "data/master/ConstData.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"

namespace {

// Indexed by the ability's Arg2, so the order of the names matters.
constexpr std::string_view kEquipable[] = {"WeaponIcon_All", "Button_MusicSkill2_Kelvo", "Button_MusicSkill_Tavisko",
                                           "Button_MusicSkill2_Quimbel"};
constexpr std::string_view kStars[] = {"rare_star01", "rare_star02", "rare_star03"};

}  // namespace

plat::Task<> HenseiCatalogWeaponIcon::Init(std::shared_ptr<WeaponData> weapon) {
    using party::SetSprite;
    weaponData = ClientWeaponData::Instance()->Find(weapon->WeaponID);
    const auto& row = *weaponData;
    co_await SetSprite(WeaponFrameImage, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row.Rarerity));
    co_await SetSprite(WeaponImage, ConstData::WeaponIconAtlas, row.Thumbnail);
    // Stored after the first two sprites are awaited, while weaponData is there from the start.
    _Weapon = weapon;
    abilityData = ClientAbilityData::Instance()->Find(row.AbilityID);
    const int arg2 = abilityData->Arg2;
    // An Arg2 outside 0 to 3 leaves EquipableIcon as the prefab has it.
    if (arg2 >= 0 && arg2 <= 3) co_await SetSprite(EquipableIcon, ConstData::SkillIconAtlas, kEquipable[arg2]);
    if (row.Star == 0) {
        party::Show(Star_Ga, false);
    } else {
        party::Show(Star_Ga, true);
        // Star counts from 1 and the table from 0: Star 2 takes kStars[1], "rare_star02". A value
        // outside 0 to 3 shows the group with its sprite unchanged.
        if (row.Star >= 1 && row.Star <= 3)
            co_await SetSprite(Star_Sp, ConstData::CommonIconAtlas, kStars[row.Star - 1]);
    }
    if (_Button) {
        _Button->Clicked().AddListener([weapon] {
            if (auto manager = HenseiManager::Instance()) manager->WeaponCatalogSet(weapon).Forget();
        });
    }
}

plat::Template HenseiCatalogWeaponIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto icon = root->AddComponent<HenseiCatalogWeaponIcon>();
                icon->_Button = root->AddComponent<plat::Button>();
                icon->WeaponFrameImage = Widget<plat::Image>(root, "WeaponFrameImage");
                icon->WeaponImage = Widget<plat::Image>(root, "WeaponImage");
                icon->EquipableIcon = Widget<plat::Image>(root, "EquipableIcon");
                // Found before Star_Sp, which is looked up beneath it.
                icon->Star_Ga = party::Child(root, "Star_Ga");
                icon->Star_Sp = Widget<plat::Image>(icon->Star_Ga, "Star_Sp");
            }};
}
