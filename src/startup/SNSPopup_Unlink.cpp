/*
 * Leads the player through removing a linked sign-in, one popup per step. Each confirmation starts
 * the next action and destroys its own popup. The work runs in static coroutines that use no
 * member of that popup, and it ends by placing either the completion notice or the exception
 * notice under the home canvas.
 */
#include "startup/SNSPopup_Unlink.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/AssetLoader.h"
#include "foundation/SimplePopup.h"
#include "platform/auth/AuthService.h"
#include "platform/auth/Credential.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"

void SNSPopup_Unlink::OK_1() {
    // Started before the destroy; the load may still be pending when this popup goes, which is
    // fine because the coroutine holds only the address.
    PlaceUnderCanvas(kSecond).Forget();
    plat::Destroy(GetGameObject());
}

void SNSPopup_Unlink::OK_2() {
    Unlink();
    plat::Destroy(GetGameObject());
}

void SNSPopup_Unlink::Close() {
    plat::Destroy(GetGameObject());
}

void SNSPopup_Unlink::Unlink() {
    UnlinkRoad().Forget();
}

void SNSPopup_Unlink::Complete() {
    PlaceUnderCanvas(kDone).Forget();
}

plat::Task<> SNSPopup_Unlink::UnlinkRoad() {
    auto& auth = plat::auth::AuthService::DefaultInstance();
    const auto user = auth.CurrentUser();
    // With nothing linked there is nothing to remove, so the completion notice follows without a
    // call to the service.
    if (!user || user->providerIds.empty()) {
        Complete();
        co_return;
    }
    std::optional<std::string> chosen;
    for (const auto& provider : user->providerIds) {
        plat::log::Info("SNS Unlink ProviderID : " + provider);
        // The first match in the account's own order wins, and one run removes one link: with
        // Apple listed before Google, only Apple is unlinked.
        if (provider == plat::auth::kGoogleProviderId || provider == plat::auth::kTwitterProviderId ||
            provider == plat::auth::kAppleProviderId) {
            chosen = provider;
            break;
        }
    }
    if (!chosen) {
        plat::log::Info("SNS Unlink ProviderID Not Found");
        co_return;
    }
    auto unlink = auth.Unlink(*chosen);
    const auto result = co_await unlink;
    if (result.IsSucceeded()) {
        plat::log::Info("SNS Unlink: unlinked");
        Complete();
        co_return;
    }
    // The link is still there: saying it was removed would be wrong.
    plat::log::Error(fmt::format("SNS Unlink: {}", result.IsCancelled() ? "cancelled" : result.message));
    // Cancelling and failing share this notice; only the log tells them apart.
    PlaceUnderCanvas(kException).Forget();
}

plat::Task<> SNSPopup_Unlink::PlaceUnderCanvas(std::string_view address) {
    auto home = HomeManager::Instance();
    auto loader = AssetLoader::Instance();
    if (!home || !loader) co_return;
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::string(address));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader has logged the address
    }
    // Fetched again because the home scene may have been left while the template was loading.
    home = HomeManager::Instance();
    if (!home) co_return;
    auto placed = plat::Instantiate(*prefab, home->_CanvasTransform);
    if (auto popup = placed->GetComponent<SimplePopup>()) popup->Init({}).Forget();
}
