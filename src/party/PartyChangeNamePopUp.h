#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/ForbiddenWords.h"
#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

// The rename popup of the party screen: checks the new name of the current party locally, sends
// it, then shows it in the party and its dropdown entry. While the player types, text that the
// on-screen keyboard entered twice is repaired at the next press.
class PartyChangeNamePopUp : public PopupBase {
  public:
    static constexpr std::string_view kPopup = "PartyNameChange";
    static constexpr std::string_view kForbiddenPopup = "PartyNameChangeNG_Popup";
    static constexpr std::string_view kTooLongPopup = "PlayerNameOver_Popup";
    static constexpr std::size_t kMaxLength = 10;  // UTF-16 code units

    plat::Ref<plat::Button> OKButton;
    plat::Ref<plat::Button> CancelButton;
    plat::Ref<plat::InputField> NameInput;
    plat::Ref<plat::InputField> T1;
    // The field as it stood at the end of the frame before: what OK checks and sends, and what
    // the repair compares with.
    std::string S;
    int pos = 0;
    int Tpos = 0;
    // The shipped party list unless a test sets its own before the popup starts.
    std::shared_ptr<const ForbiddenWords> checkPattern;

    void OK();
    plat::Task<> Cancel();

    // The popup's content, with its buttons bound.
    static plat::Template Prefab();
    // The popup with the popup manager, and the refusal templates.
    static void Register();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    plat::Task<> Open();
    plat::Task<> Confirm();
    plat::Task<> Refuse(std::string_view popup, bool asChild);
};
