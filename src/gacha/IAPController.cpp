#include "gacha/IAPController.h"

#include <fmt/format.h>

#include <exception>
#include <memory>

#include "data/player/UserManager.h"
#include "gacha/StoneManager.h"
#include "net/StoreService.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/store/ConfigurationBuilder.h"
#include "platform/store/Purchasing.h"
#include "shell/Neighbour.h"

namespace {
plat::Ref<IAPController>& Kept() {
    static plat::Ref<IAPController> kept;
    return kept;
}
}  // namespace

plat::Ref<IAPController> IAPController::Ensure() {
    auto& kept = Kept();
    if (!kept) {
        auto object = plat::GameObject::Create("IAPController");
        plat::KeepAcrossSceneLoads(object);
        kept = object->AddComponent<IAPController>();
    }
    Neighbour<IIAPController>::Register(kept);
    return kept;
}

void IAPController::Awake() {
    DestroyIfDuplicate();
}

void IAPController::OnDestroy() {
    Neighbour<IIAPController>::Unregister(this);
}

plat::Task<> IAPController::Init(bool isOverwrite) {
    if (isInit && !isOverwrite) co_return;
    auto builder = plat::store::ConfigurationBuilder::Instance();
    std::shared_ptr<ProductListGetRes> list;
    try {
        auto call = Service::ProductListGet();
        list = co_await call;
    } catch (const std::exception&) {
        list = nullptr;
    }
    // Without a list the store stays as it was; the next Init asks again.
    if (!list) {
        plat::log::Error("IAPController: no product list, the store is not initialised");
        co_return;
    }
    for (const auto& product : list->Products)
        if (product) builder.AddProduct(product->ProductID, plat::store::ProductType::Consumable);
    // The store's controller stays valid while it initialises again, so a credit in flight can still
    // confirm; purchases meanwhile are refused by the store itself.
    plat::store::Purchasing::Initialize(*this, builder);
    isInit = true;
}

void IAPController::Purchasing(const std::string& productName, const std::string& payload) {
    if (!m_controller) {
        plat::log::Error(fmt::format("IAPController: the store is not initialised, {} is not bought", productName));
        return;
    }
    m_controller->InitiatePurchase(productName, payload);
}

void IAPController::OnInitialized(plat::store::IStoreController& controller,
                                  plat::store::IExtensionProvider& extensions) {
    m_controller = &controller;
    m_extensions = &extensions;
}

// The controller handed over earlier stays: a credit in flight across a failed re-initialise still confirms.
void IAPController::OnInitializeFailed(plat::store::InitializationFailureReason error) {
    plat::log::Info(fmt::format("OnInitializeFailed {}", plat::store::ToString(error)));
}

void IAPController::OnPurchaseFailed(const plat::store::Product&, plat::store::PurchaseFailureReason reason) {
    plat::log::Info(fmt::format("購入失敗 or キャンセル {}", plat::store::ToString(reason)));
}

plat::store::PurchaseProcessingResult IAPController::ProcessPurchase(const plat::store::Product& product) {
    Credit(product).Forget();
    return plat::store::PurchaseProcessingResult::Pending;
}

// The balances become the server's totals; the purchase is confirmed only once they are set, so an
// answer that did not come leaves it pending for the next initialise.
plat::Task<> IAPController::Credit(plat::store::Product product) {
    const plat::Ref<IAPController> self(this);
    co_await plat::NextFrame();
    auto call = Service::ProductCharge(product.receipt, product.transactionId);
    while (!call.IsCompleted()) co_await plat::NextFrame();
    std::shared_ptr<ProductChargeRes> res;
    try {
        res = co_await call;
    } catch (const std::exception&) {
        res = nullptr;
    }
    if (!res) {
        plat::log::Error("ProductCharge: not credited, the purchase stays pending");
        co_return;
    }
    UserManager::CoinUp(res->RealCash, res->BonusCash);
    if (auto shop = StoneManager::Current()) shop->Init().Forget();
    if (self && self->m_controller) self->m_controller->ConfirmPendingPurchase(product);
}
