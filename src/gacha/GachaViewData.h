#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/master/ClientGachaSettingData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One row of the gacha page: the banner, the two draw buttons whose faces tell free, ticket or stone, and
// the probability and pick-up pages.
class GachaViewData : public plat::Component {
  public:
    static constexpr std::string_view kBannerAtlas = "GachaBannerAtlas";
    static constexpr std::string_view kIconAtlas = "GachaIconAtlas";

    plat::Ref<plat::Image> TopImage, OneImage, TenImage;
    plat::Ref<plat::Button> OneButton, TenButton, PickupButton, ProbabirityButton;
    plat::Ref<plat::Text> OneText, TenText, OneFreeText, TenFreeText;
    plat::Ref<plat::GameObject> OneFreeFrame, TenFreeFrame;
    ClientGachaSettingData::Data data;
    std::int32_t freeSingleCount = 0;
    std::int32_t freeMultiCount = 0;

    plat::Task<> Init(const ClientGachaSettingData::Data& d);
    void OnePlay() {}

  private:
    void FreeCounts();
    void Bind(int ticketCount);
};
