#pragma once

#include <string_view>

#include "data/player/HouseData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

// One room of the inn's earlier several-room layout: its picture, the renovation-done mark at its top
// level, the select mark and the standing unit while its toggle is on. Nothing places it yet.
class HouseDetail : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "HouseDetail";
    static constexpr std::string_view kUnitAtlas = "KelvodaAtlas";
    static constexpr std::string_view kUnitSprite = "Kelvoda1";
    static constexpr std::string_view kNoticeSprite = "MyHouse_RenovationDone";
    static constexpr std::string_view kSelectSprite = "House_SelectText";

    plat::Ref<plat::Image> HouseMask, Unit, House, Notice, Select;
    plat::Ref<plat::Toggle> toggle;
    HouseData data;

    // A room without a room row is logged and left as the template has it.
    plat::Task<> Init(HouseData room);
    void Active();
    void NonActive();

    static plat::Template Prefab();
};
