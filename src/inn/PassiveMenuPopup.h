/*
 * Declares the menu popup, whose three opening methods share one private template that places a
 * child popup by its address and initializes it.
 */
#pragma once

#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// The passive menu: rank-up, reset and list. It prepares and opens itself when its copy starts.
class PassiveMenuPopup : public PopupBase {
  public:
    static constexpr std::string_view kRankUpPopUp = "Passive_RankUp_PopUp";
    static constexpr std::string_view kResetPopUp = "Passive_Reset_PopUp";
    static constexpr std::string_view kListPopUp = "Passive_List_PopUp";

    plat::Ref<plat::Button> RankUp;
    plat::Ref<plat::Button> Reset;
    plat::Ref<plat::Button> List;
    plat::Ref<plat::Image> Badge;

    plat::Task<> RankUpPopUp();
    plat::Task<> ResetPopUp();
    plat::Task<> ListPopUp();
    void Close();
    // Public because the rank-up popup calls it again after a purchase, when the menu is still
    // open underneath and the rank and coins have changed.
    void BadgeCheck();

  protected:
    void Start() override;

  private:
    // Defined in the source file, so it can be used only there.
    template <class T>
    plat::Task<> OpenChild(std::string_view address);
};
