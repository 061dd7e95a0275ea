#pragma once

#include <string>
#include <string_view>

#include "foundation/WebPagePopup.h"
#include "platform/async/Task.h"

// The gacha's pick-up and probability pages: their address is the gacha row's setting, given to Init.
class GachaPickupPopup final : public WebPagePopup {
  public:
    static constexpr std::string_view kTemplate = "GachaPickup_PopUp";
    plat::Task<> Init(std::string url) {
        Url = std::move(url);
        return WebPagePopup::Init();
    }
};

class GachaProbabilityPopup final : public WebPagePopup {
  public:
    static constexpr std::string_view kTemplate = "Probability_PopUp";
    plat::Task<> Init(std::string url) {
        Url = std::move(url);
        return WebPagePopup::Init();
    }
};

// The shop's legal notices: their address is their template's setting.
class SpecificCommercePopup final : public WebPagePopup {
  public:
    static constexpr std::string_view kTemplate = "Specific_commerce_PopUp";
};

class ActOnSettlementPopup final : public WebPagePopup {
  public:
    static constexpr std::string_view kTemplate = "Act_on_settlement_PopUp";
};
