#pragma once

#include <string>
#include <utility>

// Addresses of the maker's pages outside the game: build settings that the executable and tests may
// override before they are used.
struct LinkSettings {
    // The maker's page on the Twitter service.
    std::string TwitterUrl = "https://twitter.com/vandrelis_example";
    // The client's store page, for when the version table cannot give one (before the master
    // tables are loaded, or without a row for this platform).
    std::string StoreUrl = "https://play.google.com/store/apps/details?id=com.example.vandrelis";
    // The legal pages shown in the client's web view.
    std::string TermsUrl = "https://vandrelis.example.com/terms.html";
    std::string PrivacyPolicyUrl = "https://vandrelis.example.com/privacy.html";
    std::string CopyrightUrl = "https://vandrelis.example.com/copyright.html";
    // The stone shop's legal notices.
    std::string SpecificCommerceUrl = "https://vandrelis.example.com/specific-commerce.html";
    std::string ActOnSettlementUrl = "https://vandrelis.example.com/act-on-settlement.html";
    std::string FundSettlementUrl = "https://vandrelis.example.com/fund-settlement.html";
    // Where the contact popup's mail goes.
    std::string SupportMail = "support@vandrelis.example.com";

    static const LinkSettings& Current() { return Slot(); }
    static void Set(LinkSettings settings) { Slot() = std::move(settings); }

  private:
    static LinkSettings& Slot() {
        static LinkSettings current;
        return current;
    }
};
