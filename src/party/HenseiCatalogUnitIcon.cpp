/*
 * Builds one icon of the unit catalog and fills it from a player's unit record. Prefab returns the
 * builder that attaches the icon, its button and the named child widgets to a root object. Init
 * then finds the master row, draws the cell and connects the tap, which passes the unit to
 * HenseiManager for the detail panel.
 */
#include "party/HenseiCatalogUnitIcon.h"

#include <exception>
#include <string>

#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"

plat::Task<> HenseiCatalogUnitIcon::Init(std::shared_ptr<UnitData> unit) {
    unitData = ClientUnitData::Instance()->Find(unit->UnitID);
    auto look = party::ShowUnitCell(*this, *unit, *unitData);
    co_await look;
    // Set only after the cell is drawn: SortCatalogUnits skips icons whose _Unit is still empty,
    // so an unfinished icon is not moved.
    _Unit = unit;
    if (_Button) {
        // Capturing the number instead of the record makes each tap look the unit up again.
        const auto sn = unit->UnitSN;
        _Button->Clicked().AddListener([sn] {
            auto manager = HenseiManager::Instance();
            if (!manager) return;
            try {
                manager->UnitCatalogSet(UserManager::GetUnit(sn)).Forget();
            } catch (const std::exception& e) {
                plat::log::Error(std::string("HenseiCatalogUnitIcon: ") + e.what());
            }
        });
    }
}

plat::Template HenseiCatalogUnitIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto icon = root->AddComponent<HenseiCatalogUnitIcon>();
                icon->_Button = root->AddComponent<plat::Button>();
                icon->UnitFrame = Widget<plat::Image>(root, "UnitFrame");
                icon->UnitIcon = Widget<plat::Image>(root, "UnitIcon");
                icon->AttributeFrame = Widget<plat::Image>(root, "AttributeFrame");
                icon->AttributeIcon = Widget<plat::Image>(root, "AttributeIcon");
                icon->TypeIcon = Widget<plat::Image>(root, "TypeIcon");
                icon->LevelText = Widget<plat::Text>(root, "LevelText");
                icon->AwakeningText = Widget<plat::Text>(root, "AwakeningText");
            }};
}
