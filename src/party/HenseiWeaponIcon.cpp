/*
 * Fills one cell of the weapon list from the master rows of a weapon and its ability, and ties it
 * to the party manager. Prefab builds the object tree with its widgets, and Init then runs on such
 * a cell to set the sprites, name, stars and tap. The cell makes no party changes itself: taps and
 * removals go to HenseiManager.
 */
#include "party/HenseiWeaponIcon.h"

#include <string>

#include "data/master/ConstData.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "platform/ui/ToggleGroup.h"

namespace {

// The unit family that gains the weapon's ability.
std::string_view Equipable(int arg2) {
    // A value outside 0 to 3 gives an empty name, on which Init leaves EquipableIcon untouched.
    switch (arg2) {
        case 0:
            return "WeaponIcon_All";
        case 1:
            return "Button_MusicSkill2_Kelvo";
        case 2:
            return "Button_MusicSkill_Tavisko";
        case 3:
            return "Button_MusicSkill2_Quimbel";
        default:
            return {};
    }
}

std::string_view StarSprite(int star) {
    return star == 1 ? "rare_star01" : star == 2 ? "rare_star02" : star == 3 ? "rare_star03" : std::string_view();
}

}  // namespace

plat::Task<> HenseiWeaponIcon::Init(std::shared_ptr<WeaponData> weapon) {
    using party::SetSprite;
    weaponData = ClientWeaponData::Instance()->Find(weapon->WeaponID);
    const auto& row = *weaponData;
    co_await SetSprite(Frame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row.Rarerity));
    co_await SetSprite(Icon, ConstData::WeaponIconAtlas, row.Thumbnail);
    party::SetText(Name, row.Name);
    if (_Toggle) {
        // The group is looked up on the parent object, so the cell must already sit under its list
        // when Init runs; without a parent the toggle joins none.
        const auto parent = GetTransform()->Parent();
        if (parent) _Toggle->SetGroup(parent->GetGameObject()->GetComponent<plat::ToggleGroup>());
        _Toggle->SetIsOn(false);
    }
    _Weapon = weapon;
    abilityData = ClientAbilityData::Instance()->Find(row.AbilityID);
    if (const auto sprite = Equipable(abilityData->Arg2); !sprite.empty())
        co_await SetSprite(EquipableIcon, ConstData::SkillIconAtlas, sprite);
    if (row.Star == 0) {
        party::Show(Star_Ga, false);
    } else {
        party::Show(Star_Ga, true);
        if (const auto sprite = StarSprite(row.Star); !sprite.empty())
            co_await SetSprite(Star_Sp, ConstData::CommonIconAtlas, sprite);
    }
    auto manager = HenseiManager::Instance();
    // Through this entry HenseiWeaponList::HideSelectWeaponList finds the cell again to grey it or
    // free it.
    if (manager) manager->weaponDic.try_emplace(weapon->WeaponSN, plat::Ref<HenseiWeaponIcon>(this));
    if (_Button) {
        // The listener keeps a Ref and checks it together with the manager at the tap, because
        // either can be gone by then.
        plat::Ref<HenseiWeaponIcon> self(this);
        _Button->Clicked().AddListener([self] {
            auto hensei = HenseiManager::Instance();
            if (self && hensei) hensei->HenseiWeaponSelect_2(self).Forget();
        });
    }
}

// Passes on no cell and no weapon, so the manager alone settles which weapon comes off.
void HenseiWeaponIcon::RemoveWeapon() {
    if (auto manager = HenseiManager::Instance()) manager->RemoveWeapon().Forget();
}

plat::Template HenseiWeaponIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto icon = root->AddComponent<HenseiWeaponIcon>();
                icon->_Button = root->AddComponent<plat::Button>();
                icon->_Toggle = Widget<plat::Toggle>(root, "Toggle");
                icon->Frame = Widget<plat::Image>(root, "Frame");
                icon->Icon = Widget<plat::Image>(root, "Icon");
                icon->EquipableIcon = Widget<plat::Image>(root, "EquipableIcon");
                icon->Star_Ga = party::Child(root, "Star_Ga");
                // Star_Sp hangs under Star_Ga, so Init hides the star by switching Star_Ga off.
                icon->Star_Sp = Widget<plat::Image>(icon->Star_Ga, "Star_Sp");
                icon->IconOff = Widget<plat::Image>(root, "IconOff");
                icon->IconOff->SetEnabled(false);
                icon->Name = Widget<plat::Text>(root, "Name");
            }};
}
