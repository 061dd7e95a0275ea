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

// One cell of the party screen's unit list ("HenseiUnitIcon").
class HenseiUnitIcon : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "HenseiUnitIcon";

    plat::Ref<plat::Button> _Button;
    plat::Ref<plat::Image> UnitFrame, UnitIcon, AttributeFrame, AttributeIcon, TypeIcon;
    plat::Ref<plat::Text> LevelText, AwakeningText;
    plat::Ref<plat::Toggle> _Toggle;
    // The in-training marker; the inn switches it with IsTraining through the manager's unitDic.
    plat::Ref<plat::GameObject> Organization;
    bool IsTraining = false;
    std::shared_ptr<UnitData> _Unit;
    MasterRef<ClientUnitData::Data> unitData;

    // Fills the cell, registers it in the manager's unitDic (the first cell of a unit stays), marks a unit
    // in an inn slot and binds the tap.
    plat::Task<> Init(std::shared_ptr<UnitData> unit);
    // A unit in training is never picked; without a slot its detail still shows.
    plat::Task<> OnTap();

    static plat::Template Prefab();
};
