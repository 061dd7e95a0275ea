#pragma once

#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"

// The terms consent on the title, for a player who has not accepted the terms yet. OK records the
// consent on the server and tells the title through Title::IsKiyaku; Cancel goes back to the logo.
// The terms of service and the privacy policy open as pages on top of it, as its children.
class TitleKiyakuPopUp : public plat::Component {
  public:
    static constexpr std::string_view kResourcePath = "Scene/BreltPrefab/ConsentConfirmation";
    static constexpr std::string_view kTermsPopUp = "Terms_of_service_PopUp";
    static constexpr std::string_view kPrivacyPolicyPopUp = "PrivacyPolicy_PopUp";

    plat::Ref<plat::Button> Ok;
    plat::Ref<plat::Button> Cancel;
    plat::Ref<plat::Button> Terms;
    plat::Ref<plat::Button> Privacy;

    plat::Task<> OnOk();
    void OnCancel();
    plat::Task<> OnPrivacy();
    plat::Task<> OnTerms();

    // "ConsentConfirmation": the "Message", then the buttons "Ok", "Cancel", "Terms", "Privacy".
    static plat::Template Prefab();
    // Registers the template under its resource path.
    static void Register();

  protected:
    void Start() override;

  private:
    plat::Task<> ShowPage(std::string_view page);
};
