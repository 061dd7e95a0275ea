#pragma once

#include <memory>
#include <string_view>

#include "data/master/ClientUnitData.h"
#include "data/master/MasterRef.h"
#include "data/player/UnitData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One icon of the unit catalog ("HenseiCatalogUnitIcon"). It keeps the record it was built with; a tap
// shows the stored record of its serial number.
class HenseiCatalogUnitIcon : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "HenseiCatalogUnitIcon";

    plat::Ref<plat::Button> _Button;
    plat::Ref<plat::Image> UnitFrame, UnitIcon, AttributeFrame, AttributeIcon, TypeIcon;
    plat::Ref<plat::Text> LevelText, AwakeningText;
    std::shared_ptr<UnitData> _Unit;
    MasterRef<ClientUnitData::Data> unitData;

    plat::Task<> Init(std::shared_ptr<UnitData> unit);

    static plat::Template Prefab();
};
