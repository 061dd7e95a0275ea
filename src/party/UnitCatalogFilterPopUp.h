#pragma once

#include <string_view>

#include "data/player/UnitCatalogFilterData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

// The unit catalog's filter popup ("UnitFilter"): six toggles from the saved filter; OK saves them and
// shows or hides the catalog icons of the three featured performers, Cancel only closes.
class UnitCatalogFilterPopUp : public plat::Component {
  public:
    static constexpr std::string_view kPopup = "UnitFilter";

    plat::Ref<plat::Button> OK, Cancel;
    plat::Ref<plat::Toggle> KelvoToggle, QuimbelToggle, TaviskoToggle, GooToggle, ChokiToggle, ParToggle;
    UnitCatalogFilterData data;

    void OnOK();
    void OnCancel();

    static plat::Template Prefab();

  protected:
    void Start() override;
};
