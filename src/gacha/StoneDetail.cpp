/*
 * Fills one shop row and runs its purchase up to the hand-over to the store. Init keeps the
 * product and wires the button to Buy. Buy then goes through the version check, the server's order
 * number and the IAP controller in that order, and a failed step ends it before the next.
 */
#include "gacha/StoneDetail.h"

#include <exception>
#include <string>

#include "foundation/ScopeGuard.h"
#include "gacha/IAPController.h"
#include "net/StoreService.h"
#include "platform/log/Log.h"
#include "shell/UIManager.h"

void StoneDetail::Init(std::shared_ptr<Product> product) {
    product_ = std::move(product);
    if (RealCashText) RealCashText->SetText(std::to_string(product_->RealCash));
    if (BonusCashText) BonusCashText->SetText(std::to_string(product_->BonusCash));
    if (PriceText) PriceText->SetText(std::to_string(product_->ProductPrice));
    if (BuyButton) {
        const plat::Ref<StoneDetail> self(this);
        BuyButton->Clicked().AddListener([self] {
            if (self) self->Buy().Forget();
        });
    }
}

plat::Task<> StoneDetail::Buy() {
    const plat::Ref<StoneDetail> self(this);
    // Local copies keep the product and button usable across the waits, even if the row is
    // destroyed meanwhile.
    const auto product = product_;
    const auto button = BuyButton;
    if (!product || (button && !button->Interactable())) co_return;
    if (button) button->SetInteractable(false);
    // The guard switches the button back on at each later exit, early returns included.
    ScopeGuard enable([button] {
        if (button) button->SetInteractable(true);
    });
    if (auto ui = UIManager::Instance()) {
        auto check = ui->VersionPopUp(false);
        // A true answer from the version check stops the purchase before an order number is
        // requested.
        if (co_await check) co_return;
    }
    std::shared_ptr<ProductCheckRes> order;
    try {
        auto call = Service::ProductCheck(product->ProductID);
        order = co_await call;
    } catch (const std::exception&) {
        order = nullptr;
    }
    if (!order) {
        plat::log::Error("StoneDetail: no order number, the purchase is not started");
        co_return;
    }
    if (auto controller = IAPController::Ensure()) controller->Purchasing(product->ProductID, order->OrderNo);
}
