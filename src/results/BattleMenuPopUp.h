/*
 * Declares the battle menu, whose buttons and canvas are public members that Prefab fills on a new
 * object.
 */
#pragma once

#include "battle/BattlePopups.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

// "BattleMenuPopUp": resume the battle, or give it up after the "Retire" confirmation.
class BattleMenuPopUp : public BattleMenuPopupBase {
  public:
    static constexpr std::string_view kRetire = "Retire";

    plat::Ref<plat::Button> CloseButton, RetireButton, OptionButton;
    plat::Ref<plat::Canvas> canvas;

    void Init() override;
    void Close();
    plat::Task<> Retire();
    void Option() {}

    static plat::Template Prefab();
    static plat::Template RetirePrefab();

  private:
    // Takes the confirmation that Retire opened. Confirm also destroys the menu itself, whereas
    // Cancel leaves it open.
    plat::Task<> Confirm(plat::Ref<plat::GameObject> confirmation);
    void Cancel(plat::Ref<plat::GameObject> confirmation);
};
