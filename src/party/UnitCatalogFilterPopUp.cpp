/*
 * Lets the player choose which units the catalog shows. Start sets the toggles from the filter
 * kept in UserManager; OnOK writes them back, saves them and applies them to the catalog's icons,
 * while OnCancel leaves without reading them. Both ways destroy the popup, so the next one starts
 * again from the stored filter.
 */
#include "party/UnitCatalogFilterPopUp.h"

#include <string>

#include "data/master/ClientUnitData.h"
#include "data/player/UserManager.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "platform/core/GameObject.h"

namespace {

// A missing toggle reads as off, so OnOK stores false for it.
bool On(const plat::Ref<plat::Toggle>& toggle) {
    return toggle && toggle->IsOn();
}

void Set(const plat::Ref<plat::Toggle>& toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

}  // namespace

void UnitCatalogFilterPopUp::Start() {
    data = UserManager::UnitCatalogFilter;
    Set(KelvoToggle, data.IsKelvo);
    Set(QuimbelToggle, data.IsQuimbel);
    Set(TaviskoToggle, data.IsTavisko);
    Set(GooToggle, data.IsGoo);
    Set(ChokiToggle, data.IsChoki);
    Set(ParToggle, data.IsPar);
    plat::Ref<UnitCatalogFilterPopUp> self(this);
    if (OK)
        OK->Clicked().AddListener([self] {
            if (self) self->OnOK();
        });
    if (Cancel)
        Cancel->Clicked().AddListener([self] {
            if (self) self->OnCancel();
        });
}

void UnitCatalogFilterPopUp::OnOK() {
    auto& filter = UserManager::UnitCatalogFilter;
    // The values are matched by position, so their order has to follow the fields of the filter.
    // The save below takes no argument and therefore must come after this assignment.
    filter = {On(KelvoToggle), On(QuimbelToggle), On(TaviskoToggle), On(GooToggle), On(ChokiToggle), On(ParToggle)};
    UserManager::SaveUnitCatalogFilter();
    // Without a manager there are no icons to update, but the choice has already been saved.
    if (auto manager = HenseiManager::Instance()) {
        const auto units = ClientUnitData::Instance();
        for (const auto& [sn, icon] : manager->unitIconDic) {
            // Entries without an icon or a unit are passed over, as are units without a master row
            // below.
            if (!icon || !icon->_Unit) continue;
            const auto row = units->Find(icon->_Unit->UnitID);
            if (!row) continue;
            // Only the three featured performers follow the filter; every other unit keeps its visibility.
            const auto pair = std::pair{row->PersonType, row->Element};
            // PersonType and Element must both match: {1, 1} follows IsKelvo, while {1, 2} fits
            // none of the three tests.
            if (pair == std::pair{1, 1}) icon->GetGameObject()->SetActive(filter.IsKelvo);
            if (pair == std::pair{2, 2}) icon->GetGameObject()->SetActive(filter.IsTavisko);
            if (pair == std::pair{3, 3}) icon->GetGameObject()->SetActive(filter.IsQuimbel);
        }
    }
    plat::Destroy(GetGameObject());
}

void UnitCatalogFilterPopUp::OnCancel() {
    plat::Destroy(GetGameObject());
}

// Only creates the widgets and fills the fields; Start reads these fields to set the values and
// add the listeners.
plat::Template UnitCatalogFilterPopUp::Prefab() {
    return {std::string(kPopup), [](plat::Ref<plat::GameObject> root) {
                using party::Widget;
                auto popup = root->AddComponent<UnitCatalogFilterPopUp>();
                popup->KelvoToggle = Widget<plat::Toggle>(root, "KelvoToggle");
                popup->QuimbelToggle = Widget<plat::Toggle>(root, "QuimbelToggle");
                popup->TaviskoToggle = Widget<plat::Toggle>(root, "TaviskoToggle");
                popup->GooToggle = Widget<plat::Toggle>(root, "GooToggle");
                popup->ChokiToggle = Widget<plat::Toggle>(root, "ChokiToggle");
                popup->ParToggle = Widget<plat::Toggle>(root, "ParToggle");
                popup->OK = Widget<plat::Button>(root, "OK");
                popup->Cancel = Widget<plat::Button>(root, "Cancel");
            }};
}
