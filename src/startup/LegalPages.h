#pragma once

#include <string_view>

#include "foundation/WebPagePopup.h"

// The legal pages, each a web page popup on the address its setting gives.
class TermsPopup final : public WebPagePopup {
  public:
    static constexpr std::string_view kTemplate = "Terms_of_service_PopUp";
};

class PrivacyPolicyPopup final : public WebPagePopup {
  public:
    static constexpr std::string_view kTemplate = "PrivacyPolicy_PopUp";
};

class CopyrightPopup final : public WebPagePopup {
  public:
    static constexpr std::string_view kTemplate = "Copyright_PopUp";
};

struct LegalPages {
    // Registers the three page templates.
    static void Register();
};
