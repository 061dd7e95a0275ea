/*
 * Builds the stone shop page from the server's product list and keeps the current page reachable
 * through a static reference and the Neighbour registry. Init fetches the list, opens the birth
 * date popup if the server has no date, then has BuildRows replace the rows, refresh the balances
 * and bind the legal buttons. Each of these steps can wait on a load, so Init checks after its
 * waits that the page still exists.
 */
#include "gacha/StoneManager.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "gacha/ShopPages.h"
#include "gacha/StoneAgeCheckPopup.h"
#include "gacha/StoneDetail.h"
#include "net/StoreService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "shell/Neighbour.h"

namespace {

// The reference is a function-local static, so it is constructed on first use and does not depend
// on the initialization order of other files.
plat::Ref<StoneManager>& Registered() {
    static plat::Ref<StoneManager> registered;
    return registered;
}

// Places a copy of the legal page's template under the shop page and starts it without waiting.
template <class Page>
plat::Task<> OpenLegalPage(std::string address, plat::Ref<plat::Transform> parent) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(address);
    const auto prefab = co_await load;
    if (!parent) plat::log::Error(fmt::format("{} is nothing", StoneManager::kLegalParent));
    auto page = plat::Instantiate(*prefab, parent);
    loader->Release(prefab);
    // The page's own Init runs on unawaited, so this task ends as soon as the copy is placed.
    if (auto popup = page->template GetComponent<Page>()) popup->Init().Forget();
}

}  // namespace

plat::Ref<StoneManager> StoneManager::Current() {
    return Registered();
}

void StoneManager::Start() {
    Registered() = plat::Ref<StoneManager>(this);
    Neighbour<IStoneManager>::Register(plat::Ref<StoneManager>(this));
}

void StoneManager::OnDestroy() {
    // Cleared only if it still points here: when a newer page's Start has run before this
    // OnDestroy, the newer registration stays.
    if (Registered().Get() == this) Registered() = {};
    Neighbour<IStoneManager>::Unregister(this);
}

plat::Task<> StoneManager::Init() {
    const plat::Ref<StoneManager> self(this);
    auto call = Service::ProductListGet();
    std::shared_ptr<ProductListGetRes> answer;
    try {
        answer = co_await call;
    } catch (const std::exception&) {
        answer = nullptr;
    }
    if (!self) co_return;
    // Without an answer the shop shows no rows and the balances, and asks no birth date.
    if (!answer) plat::log::Error("StoneManager: no product list");
    // The wait ends when the popup is placed, not when the player answers, so the rows are built
    // while it is open.
    if (answer && !answer->IsBirthDay) {
        auto ask = OpenAgeCheck();
        co_await ask;
        if (!self) co_return;
    }
    // The answer is owned by this coroutine's frame, which outlives the awaited BuildRows; that
    // keeps the raw pointer valid across the template load.
    auto rows = BuildRows(answer.get());
    co_await rows;
}

plat::Task<> StoneManager::OpenAgeCheck() {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(std::string(kAgePopUp2));
    const auto prefab = co_await load;
    auto popup = plat::Instantiate(*prefab, Page())->GetComponent<StoneAgeCheckPopup>();
    loader->Release(prefab);
    if (popup) popup->Init();
}

plat::Task<> StoneManager::BuildRows(const ProductListGetRes* answer) {
    const plat::Ref<StoneManager> self(this);
    // Old rows go first, so a second Init does not double them. Counting down keeps the remaining
    // indices valid even if a destroyed child leaves the list at once.
    if (_Content)
        for (int i = _Content->ChildCount() - 1; i >= 0; --i) plat::Destroy(_Content->GetChild(i)->GetGameObject());
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(std::string(kStoneDetails));
    const auto prefab = co_await load;
    if (!self) co_return;
    // A null answer or a null product adds no row, and the balances and legal buttons below are
    // still set.
    if (answer)
        for (const auto& product : answer->Products) {
            if (!product) continue;
            auto row = plat::Instantiate(*prefab, _Content)->GetComponent<StoneDetail>();
            if (row) row->Init(product);
        }
    Refresh();
    BindLegalButtons();
    loader->Release(prefab);
}

// "StoneBuy" under "VelmoraPage": three levels above the rows.
plat::Ref<plat::Transform> StoneManager::Page() const {
    plat::Ref<plat::Transform> page = _Content;
    // The steps for up = 0, 1 and 2 end at the third ancestor of _Content. An unset _Content or a
    // shorter chain gives an empty reference.
    for (int up = 0; up < 3 && page; ++up) page = page->Parent();
    return page;
}

// Touches the two balance texts alone, so it can be called without rebuilding the rows.
void StoneManager::Refresh() {
    if (RealCash) RealCash->SetText(std::to_string(UserManager::RealCash));
    if (BonusCash) BonusCash->SetText(std::to_string(UserManager::BonusCash));
}

// The crossed pair is as the page has always had it: the settlement button opens the commerce notice.
void StoneManager::BindLegalButtons() {
    // The handlers are made once and reused by later builds. They call Page() at the tap, so the
    // parent is looked up fresh each time.
    if (!openSpecificCommerce_) {
        const plat::Ref<StoneManager> self(this);
        openSpecificCommerce_ = [self] {
            if (self) OpenLegalPage<SpecificCommercePopup>(std::string(kSpecificCommercePopUp), self->Page()).Forget();
        };
        openActOnSettlement_ = [self] {
            if (self) OpenLegalPage<ActOnSettlementPopup>(std::string(kActOnSettlementPopUp), self->Page()).Forget();
        };
    }
    if (ActOnSettlementButton) {
        // Cleared before adding, because BindLegalButtons runs on every build and a second
        // listener would open the page twice on one tap.
        ActOnSettlementButton->Clicked().RemoveAllListeners();
        ActOnSettlementButton->Clicked().AddListener(openSpecificCommerce_);
    }
    if (SpecificCommerceButton) {
        SpecificCommerceButton->Clicked().RemoveAllListeners();
        SpecificCommerceButton->Clicked().AddListener(openActOnSettlement_);
    }
}
