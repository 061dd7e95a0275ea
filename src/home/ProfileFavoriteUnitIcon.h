#pragma once

#include <memory>

#include "data/player/UnitData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class ProfileFavoriteChangeUnitPopUp;

// One held unit in the favourite-unit list.
class ProfileFavoriteUnitIcon : public plat::Component {
  public:
    plat::Ref<plat::Button> _Button;
    plat::Ref<plat::Image> UnitFrame, UnitIcon, AttributeFrame, AttributeIcon;
    std::shared_ptr<UnitData> _Unit;

    // Starts filling the cell and returns at once; a tap makes its unit the popup's choice.
    void Init(std::shared_ptr<UnitData> unit, plat::Ref<ProfileFavoriteChangeUnitPopUp> pop);
    void FavoriteUnitSelect() {}

    static constexpr std::string_view kTemplate = "FavoriteUnitIcon";
    // The cell with its images and button.
    static plat::Template Prefab();

  private:
    plat::Task<> Fill(std::shared_ptr<UnitData> unit, plat::Ref<ProfileFavoriteChangeUnitPopUp> pop);
};
