#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "foundation/ForbiddenWords.h"

// The player name entry: the first run's on the title ("PlayerNameChange", its OK bound to OK) and
// the home screen's rename ("PlayerNameChange_InGame", bound to InGameOk). A name is checked here
// (not blank, no forbidden word, at most 10 UTF-16 code units) before it is sent. While the player
// types, text that the on-screen keyboard entered twice is repaired at the next press.
class PlayerNameChangePopup : public plat::Component {
  public:
    static constexpr std::string_view kFirstRun = "PlayerNameChange";
    static constexpr std::string_view kInGame = "PlayerNameChange_InGame";
    static constexpr std::string_view kForbiddenPopup = "PlayerNameChangeNG_Popup";
    static constexpr std::string_view kTooLongPopup = "PlayerNameOver_Popup";
    static constexpr std::size_t kMaxLength = 10;  // UTF-16 code units

    plat::Ref<plat::Button> Ok;
    plat::Ref<plat::InputField> T1;
    // The field's text, length (UTF-16 code units) and selection anchor as the latest frame ended:
    // what OK checks and sends, and what the repair compares with.
    std::string S;
    int pos = 0;
    int Tpos = 0;
    // The forbidden words; the shipped list unless a template gives another.
    std::shared_ptr<const ForbiddenWords> checkPattern;

    // First run: the name, the first-name mark, then Title::IsName.
    void OK();
    // In game: the name, then the home screen's name texts and the player record.
    plat::Task<> InGameOk();
    plat::Task<> Cancel();

    // The two templates: under the root an "Overlay", then "Content" with the "Message", the
    // "InputField" (its label "Text") and "OK"; the in-game one also has "Cancel".
    static plat::Template FirstRunPrefab();
    static plat::Template InGamePrefab();
    // Registers both templates and the two refusal popups.
    static void Register();

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    plat::Task<> FirstRunSend();
    // The checks shared by both confirmations: true when the name may be sent. Every other exit
    // leaves Ok usable again.
    plat::Task<bool> Check(std::string name);
    plat::Task<> PlaceRefusal(std::string_view popup);
    void RepairDoubledInput();
};
