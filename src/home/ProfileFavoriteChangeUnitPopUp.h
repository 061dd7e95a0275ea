#pragma once

#include <memory>
#include <string_view>

#include "data/player/UnitData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "shell/InstanceNeighbours.h"

// The profile's favourite-unit choice: one cell per held unit; OK records the tapped unit with the
// server and shows its picture and name on the home screen and the profile.
class ProfileFavoriteChangeUnitPopUp : public plat::Component, public IProfileFavoriteChangeUnitPopUp {
  public:
    plat::Ref<plat::Button> OK, CLOSE;
    plat::Ref<plat::Transform> Content;
    std::shared_ptr<UnitData> _SelectUnit;

    void Init() override;
    void UnitSelect(std::shared_ptr<UnitData> unit) { _SelectUnit = std::move(unit); }
    // Starts the change and returns at once.
    void Ok();
    void Close();

    // The popup "FavoriteUnit" of the popup manager.
    static plat::Template Prefab();

  private:
    plat::Task<> Change(std::shared_ptr<UnitData> unit);
    bool changing_ = false;
};
