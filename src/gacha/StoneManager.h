#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "foundation/SingletonManager.h"
#include "net/StoreRecords.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/PageNeighbours.h"

// The stone shop page: one row per product the server offers, the player's paid and free stones and the
// two legal-notice buttons. Until the server knows the player's birth year and month, every build of
// the shop asks for them first.
class StoneManager : public SingletonManager<StoneManager>, public IStoneManager {
  public:
    static constexpr std::string_view kAgePopUp2 = "AgePopUp2";
    static constexpr std::string_view kStoneDetails = "StoneDetails";
    static constexpr std::string_view kSpecificCommercePopUp = "Specific_commerce_PopUp";
    static constexpr std::string_view kActOnSettlementPopUp = "Act_on_settlement_PopUp";
    static constexpr std::string_view kLegalParent = "VelmoraPage/StoneBuy";

    plat::Ref<plat::Transform> _Content;  // parent of the rows; its third ancestor is the page
    plat::Ref<plat::Button> ActOnSettlementButton;
    plat::Ref<plat::Button> SpecificCommerceButton;
    plat::Ref<plat::Text> RealCash;
    plat::Ref<plat::Text> BonusCash;

    plat::Task<> Init() override;
    void Refresh();

    // The shop of the loaded home scene, or empty; asking logs nothing.
    static plat::Ref<StoneManager> Current();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Task<> OpenAgeCheck();
    plat::Task<> BuildRows(const ProductListGetRes* answer);
    void BindLegalButtons();
    plat::Ref<plat::Transform> Page() const;

    std::function<void()> openSpecificCommerce_;
    std::function<void()> openActOnSettlement_;
};
