/*
 * Fills a picker cell with a unit's art and numbers, then decides whether a tap may choose it.
 * Prefab builds the widgets and stores them in the component's fields, and Init draws into them,
 * so the template has to be instantiated before Init is called. A tap passes the unit's serial to
 * HouseManager::Change.
 */
#include "inn/HouseUnitIcon.h"

#include <algorithm>
#include <string>

#include "data/master/ConstData.h"
#include "data/player/PartyData.h"
#include "data/player/UserManager.h"
#include "inn/HouseManager.h"
#include "party/PartyWidgets.h"

// Expects a unit whose UnitID has a master row. Meant to run once per cell, since another run
// would add a second listener to the button.
plat::Task<> HouseUnitIcon::Init(std::shared_ptr<UnitData> unit) {
    unitData = ClientUnitData::Instance()->Find(unit->UnitID);
    const auto& row = *unitData;
    co_await party::SetSprite(UnitFrame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row.Rarerity));
    co_await party::SetSprite(UnitIcon, ConstData::UnitIconAtlas, row.Thumbnail);
    co_await party::SetSprite(AttributeFrame, ConstData::CommonIconAtlas,
                              ConstData::AttributeRarerityFrame(row.Rarerity));
    co_await party::SetSprite(AttributeIcon, ConstData::CommonIconAtlas, ConstData::AttributeRarerityIcon(row.Element));
    party::SetText(LevelText, std::to_string(unit->Level));
    party::SetText(AwakeningText, std::to_string(unit->Awakening));
    _Unit = unit;
    const auto sn = unit->UnitSN;
    // One match in any of the three places of any party is enough; null party entries are skipped.
    const bool inParty = std::any_of(UserManager::Parties.begin(), UserManager::Parties.end(), [sn](const auto& p) {
        return p && (p->Unit1 == sn || p->Unit2 == sn || p->Unit3 == sn);
    });
    if (inParty) {
        party::Show(Organization, true);
        co_return;
    }
    // The listener outlives this coroutine, so it captures the serial by value and looks the
    // manager up at the time of the tap.
    if (_Button)
        _Button->Clicked().AddListener([sn] {
            if (auto manager = HouseManager::Instance()) manager->Change(sn).Forget();
        });
}

plat::Template HouseUnitIcon::Prefab() {
    return {std::string(ConstData::HouseUnit), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto icon = root->AddComponent<HouseUnitIcon>();
                // The button sits on the root, so it belongs to the cell as a whole.
                icon->_Button = root->AddComponent<plat::Button>();
                icon->UnitFrame = Widget<plat::Image>(root, "UnitFrame");
                icon->UnitIcon = Widget<plat::Image>(root, "UnitIcon");
                icon->AttributeFrame = Widget<plat::Image>(root, "AttributeFrame");
                icon->AttributeIcon = Widget<plat::Image>(root, "AttributeIcon");
                icon->LevelText = Widget<plat::Text>(root, "LevelText");
                icon->AwakeningText = Widget<plat::Text>(root, "AwakeningText");
                icon->Organization = party::Child(root, "Organization", false);
            }};
}
