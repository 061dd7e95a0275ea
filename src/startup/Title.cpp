/*
 * Runs the opening of the title scene as one detached coroutine and places the popups that can
 * interrupt it. StartSequence resets the client, hooks up the push messages, drops the logo in,
 * then waits for CheckVersion, whose answer decides between the start button and a version popup.
 * Popups come by two roads: PlaceResource takes a registered template at once, PlaceAddressed
 * waits for the asset loader and hands the template back. The push handlers and the endless tween
 * started here must be undone in OnDestroy, since both can outlast the wait that created them.
 */
#include "startup/Title.h"

#include <fmt/format.h>

#include <exception>

#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/SimplePopup.h"
#include "foundation/SoundManager.h"
#include "net/AccountService.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Resources.h"
#include "platform/auth/AuthService.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/push/PushService.h"
#include "platform/storage/AppData.h"
#include "platform/tween/Tweens.h"
#include "startup/VersionAlertPopup.h"
#include "startup/VersionErrorPopup.h"

namespace {

constexpr int kTitleFrameRate = 30;
// The logo is built at a height of 700, so the move covers 210 units in 0.3 seconds.
constexpr float kLogoY = 490;
constexpr float kLogoSeconds = 0.3f;
constexpr int kStoppedMusic[] = {0, 1, 2, 3, 6};
constexpr int kTitleMusic = 5;

// Gives a null reference when no object has that name; the callers pass it on as the parent
// without a test.
plat::Ref<plat::Transform> SceneObject(std::string_view name) {
    auto object = plat::GameObject::Find(name);
    return object ? object->GetTransform() : plat::Ref<plat::Transform>();
}

// The catalog cache as a path under the app data folder, for the whole-folder delete.
std::string CatalogCacheUnderAppData() {
    // Works on the path text alone and does not touch the disk: with a root of /data/app and a
    // cache in /data/app/catalogs the result is "catalogs".
    return plat::assets::AssetSystem::CatalogCacheFolder().lexically_relative(plat::storage::AppData::Root()).string();
}

}  // namespace

void Title::Start() {
    StartSequence().Forget();
}

// Both handler ids are still 0 if the title goes before StartSequence has passed its first wait,
// because the handlers are added only after it.
void Title::OnDestroy() {
    plat::push::PushService::TokenReceived().Remove(tokenHandler_);
    plat::push::PushService::MessageReceived().Remove(messageHandler_);
    TtoSAnimation.Kill();
}

// A title replaced while it waits (a reload, the next scene) does nothing more: each wait is followed by
// that test.
plat::Task<> Title::StartSequence() {
    // Flags left from an earlier visit would run the tail before this visit signs in.
    IsKiyaku = false;
    IsName = false;
    plat::Input::SetMultiTouchEnabled(false);
    plat::Application::SetVSyncCount(0);
    plat::Application::SetTargetFrameRate(kTitleFrameRate);
    // Must come before the id text below, which shows the UserSN that is left after the clear.
    UserManager::Clear();
    _VersionText->SetText("Ver." + plat::Application::Version());
    // A UserSN of -1 shows as "ID:" and six no-break spaces; any other number is printed as it is,
    // so 1234 gives "ID:1234".
    _IdText->SetText(UserManager::UserSN == -1 ? std::string("ID:") + "\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0"
                                               : fmt::format("ID:{}", UserManager::UserSN));
    // A cache that cannot be emptied is only logged; the title goes on with the old files.
    try {
        plat::storage::AppData::DeleteFilesUnder(CatalogCacheUnderAppData());
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("Title: the catalog cache could not be emptied: {}", e.what()));
    }

    auto& auth = plat::auth::AuthService::DefaultInstance();
    auto dependencies = auth.CheckAndFixDependencies();
    const auto status = co_await dependencies;
    if (IsDestroyed()) co_return;
    // Logged only: the sequence goes on, and a sign-in that cannot work ends later in SignInRoad.
    if (status != plat::auth::DependencyStatus::Available)
        plat::log::Error(fmt::format("Could not resolve all Firebase dependencies: {}", plat::auth::ToString(status)));

    // The handlers may be called after the title has gone, so they hold this reference and test it
    // instead of using a bare this.
    const plat::Ref<Title> self(this);
    tokenHandler_ = plat::push::PushService::TokenReceived().Add([self](std::string token) {
        if (self) self->OnTokenReceived(token);
    });
    messageHandler_ = plat::push::PushService::MessageReceived().Add([self](plat::push::PushMessage) {
        if (self) self->OnMessageReceived();
    });

    if (auto sound = SoundManager::Instance()) {
        // The list leaves out 4 and 5, so neither of them is stopped here.
        for (int channel : kStoppedMusic) sound->StopBGM(channel);
        sound->PlayBGM(kTitleMusic);
    }
    auto logo = plat::Tweens::LocalMoveY(Logo->GetTransform(), kLogoY, kLogoSeconds);
    // The version check starts only once the logo has arrived, so no version popup can open during
    // the move.
    co_await logo;
    if (IsDestroyed()) co_return;

    auto check = CheckVersion();
    const auto result = co_await check;
    if (IsDestroyed()) co_return;
    // Only DONE brings up the start button. After the other two answers it stays inactive, as the
    // scene was built, and TapToStart cannot be reached through it.
    switch (result.Response) {
        case CheckVersionResponse::DIFF_VERSION:
            ShowAlertVersion();
            break;
        case CheckVersionResponse::ERROR:
            ShowErrorVersion();
            break;
        case CheckVersionResponse::DONE:
            animation->Play("TitleAnim");
            // Kept in a member because -1 loops never end by themselves: TapToStart, SignInRoad
            // and OnDestroy each kill it through this field.
            TtoSAnimation = plat::Tweens::NewSequence();
            TtoSAnimation.Append(plat::Tweens::PunchScale(TtoS->GetTransform(), {50, 50, 0}, 2, 0, 0))
                .SetLoops(-1, plat::LoopType::Restart);
            GameStartButton->SetActive(true);
            TtoS->SetActive(true);
            break;
    }
}

plat::Task<Title::CheckVersionResult> Title::CheckVersion() {
    auto call = Service::StartUp();
    std::shared_ptr<StartUpRes> res;
    // A lost connection fails the call (the call frame has logged it); the title then shows the error
    // popup, whose OK tries again, instead of standing without a start button.
    try {
        res = co_await call;
    } catch (const std::exception&) {
        res = nullptr;
    }
    // Maintenance counts even when the call failed.
    if (UserManager::IsMaintenance) {
        MaintenancePopup();
        // DONE keeps a version popup from joining the maintenance one; StartSequence then takes
        // its normal start branch.
        co_return CheckVersionResult{CheckVersionResponse::DONE};
    }
    if (!res) co_return CheckVersionResult{CheckVersionResponse::ERROR};
    // A test for equality, not for order: with 1.2.0 installed, an answer of 1.1.0 gives
    // DIFF_VERSION just as 1.3.0 does.
    if (res->Version == plat::Application::Version()) co_return CheckVersionResult{CheckVersionResponse::DONE};
    co_return CheckVersionResult{CheckVersionResponse::DIFF_VERSION};
}

void Title::PlaceResource(std::string_view path, std::string_view parent) {
    const auto prefab = plat::assets::Resources::Load<plat::Template>(path);
    if (!prefab) {
        plat::log::Error(fmt::format("{} is not registered", path));
        return;
    }
    auto placed = plat::Instantiate(*prefab, SceneObject(parent));
    // Init is started and not waited for. A template without a PopupBase on its root is just
    // placed.
    if (auto popup = placed->GetComponent<PopupBase>()) popup->Init({}).Forget();
}

void Title::MaintenancePopup() {
    PlaceResource(kMaintenancePopUp, "TitleCanvas");
}

void Title::ShowAlertVersion() {
    PlaceResource(VersionAlertPopup::kResourcePath, "Canvas");
}

void Title::ShowErrorVersion() {
    PlaceResource(VersionErrorPopup::kResourcePath, "Canvas");
}

void Title::SNSPopupView() {
    PlaceAddressed(std::string(kSNSPopupLoad)).Forget();
}

void Title::ContactPopupView() {
    PlaceAddressed(std::string(kContactPopUp)).Forget();
}

// The address is taken by value because the coroutine goes on after the caller's temporary string
// has gone.
plat::Task<> Title::PlaceAddressed(std::string address) {
    auto loader = AssetLoader::Instance();
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::move(address));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader has logged the address
    }
    // The title may have gone during the load. Nothing is placed then, but the template is still
    // released, so each successful load is paired with a release.
    if (!IsDestroyed()) plat::Instantiate(*prefab, SceneObject("Canvas"));
    if (loader) loader->Release(prefab);
}

void Title::OnTokenReceived(const std::string&) {}

void Title::OnMessageReceived() {}
