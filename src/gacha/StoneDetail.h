#pragma once

#include <memory>

#include "net/StoreRecords.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// One product row of the stone shop. Its button asks the server for an order number and hands the
// purchase to the store; it stays off from the tap until then, so a double tap makes one order.
class StoneDetail : public plat::Component {
  public:
    plat::Ref<plat::Button> BuyButton;
    plat::Ref<plat::Text> RealCashText;
    plat::Ref<plat::Text> BonusCashText;
    plat::Ref<plat::Text> PriceText;

    void Init(std::shared_ptr<Product> product);
    plat::Task<> Buy();

  private:
    std::shared_ptr<Product> product_;
};
