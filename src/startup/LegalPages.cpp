/*
 * Registers three web page popups that differ in class, template name and address. One constant
 * per class serves both as the registry key and as the name given to Prefab, so the two cannot
 * drift apart.
 */
#include "startup/LegalPages.h"

#include <string>

#include "foundation/LinkSettings.h"
#include "platform/assets/Content.h"

void LegalPages::Register() {
    auto& content = plat::assets::Content::Instance();
    // Prefab receives a function instead of an address, and each call of it reads the settings
    // current at that time.
    content.RegisterTemplate(std::string(TermsPopup::kTemplate),
                             WebPagePopup::Prefab<TermsPopup>(std::string(TermsPopup::kTemplate),
                                                              [] { return LinkSettings::Current().TermsUrl; }));
    content.RegisterTemplate(std::string(PrivacyPolicyPopup::kTemplate),
                             WebPagePopup::Prefab<PrivacyPolicyPopup>(std::string(PrivacyPolicyPopup::kTemplate), [] {
                                 return LinkSettings::Current().PrivacyPolicyUrl;
                             }));
    content.RegisterTemplate(std::string(CopyrightPopup::kTemplate),
                             WebPagePopup::Prefab<CopyrightPopup>(std::string(CopyrightPopup::kTemplate),
                                                                  [] { return LinkSettings::Current().CopyrightUrl; }));
}
