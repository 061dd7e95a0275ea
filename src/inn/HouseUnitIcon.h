#pragma once

#include <memory>

#include "data/master/ClientUnitData.h"
#include "data/master/MasterRef.h"
#include "data/player/UnitData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// One cell of the inn's unit picker. A unit that stands in a party is marked and takes no tap.
class HouseUnitIcon : public plat::Component {
  public:
    plat::Ref<plat::Button> _Button;
    plat::Ref<plat::Image> UnitFrame, UnitIcon, AttributeFrame, AttributeIcon;
    plat::Ref<plat::Text> LevelText, AwakeningText;
    plat::Ref<plat::Toggle> _Toggle;
    plat::Ref<plat::GameObject> Organization;
    std::shared_ptr<UnitData> _Unit;
    MasterRef<ClientUnitData::Data> unitData;

    plat::Task<> Init(std::shared_ptr<UnitData> unit);

    static plat::Template Prefab();
};
