#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

// The birth year and month asked over the stone shop until the server knows them. The client sets no
// limit of its own: it only checks the date is plausible and sends it.
class StoneAgeCheckPopup : public plat::Component {
  public:
    static constexpr std::string_view kAgePopUp = "AgePopUp";
    static constexpr std::string_view kAgeAlertPopUp = "AgeAlertPopUp";
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2020;

    plat::Ref<plat::InputField> YearText;
    plat::Ref<plat::InputField> MonthText;
    plat::Ref<plat::Button> Ok;
    plat::Ref<plat::Button> Cancel;

    void Init();
    plat::Task<> OnOk();
    plat::Task<> OnCancel();

    // A decimal integer as written: white space around the digits and one leading sign allowed.
    static std::optional<std::int32_t> ParseInt(std::string_view text);

  private:
    plat::Task<> Confirm();
    void Back();

    std::int32_t year = 0;
    std::int32_t month = 0;
    plat::Ref<plat::GameObject> confirmation_;
    bool confirming_ = false;
};

// The alert over the age popup when the date is out of range; its text is in the template.
class StoneAgeAlertPopup : public PopupBase {
  public:
    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    void Close();
};

// The small alert whose OK leads to the stone shop; its template binds the two buttons.
class AlertStonePopup : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "AlertStonePopup";
    void Ok();
    void Cancel();
};
