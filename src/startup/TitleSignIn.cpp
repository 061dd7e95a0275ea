// The title's sign-in half: the pass started every frame, the sign-in road, the junction over the
// flags of the terms and name popups, and the tail that loads the player state and opens "Home".
#include <fmt/format.h>

#include <exception>

#include "data/master/MasterDataManager.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "foundation/TapEffectManager.h"
#include "net/AccountService.h"
#include "net/GameTime.h"
#include "net/LoginSnapshot.h"
#include "net/Result.h"
#include "net/StoreService.h"
#include "platform/assets/Resources.h"
#include "platform/auth/AuthService.h"
#include "platform/base/Error.h"
#include "platform/core/GC.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "startup/AuthErrorPopup.h"
#include "startup/Title.h"

namespace {

constexpr int kStartSE = 23;
// The server's answer is compared as a plain number, hence the cast.
constexpr auto kRejectedToken = static_cast<std::int32_t>(Result::AuthTokenMissMatch);

plat::Ref<plat::Transform> Canvas() {
    auto canvas = plat::GameObject::Find("Canvas");
    return canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>();
}

// Placed as the template stands: the popup wires and opens itself.
bool PlaceAsIs(std::string_view path) {
    const auto prefab = plat::assets::Resources::Load<plat::Template>(path);
    if (!prefab) {
        plat::log::Error(fmt::format("{} is not registered", path));
        return false;
    }
    plat::Instantiate(*prefab, Canvas());
    return true;
}

}  // namespace

// A new pass starts each frame even while earlier ones are still waiting, so a pass must clear the
// flag it acts on before its first wait.
void Title::Update() {
    Pass().Forget();
}

// With IsReady set, the road runs first and goes on to the junction only if it answers true; on
// other frames only the junction looks at the flags. An exception from the road, the name popup or
// the tail ends in StopRoad here, because Update does not wait for the pass.
plat::Task<> Title::Pass() {
    try {
        if (IsReady) {
            auto road = SignInRoad();
            if (!co_await road) co_return;
        }
        auto junction = Junction();
        co_await junction;
    } catch (const std::exception& e) {
        StopRoad(e.what());
    }
}

// Answers true only for a player who has accepted the terms and has a name. Each false means that
// a popup has taken over or that the title has gone.
plat::Task<bool> Title::SignInRoad() {
    // Cleared before the first wait; otherwise the next frame would start a second road.
    IsReady = false;
    StartButton->SetInteractable(false);
    if (auto sound = SoundManager::Instance()) sound->PlaySE(kStartSE);
    TtoSAnimation.Kill();
    // Gives a fixed size, whatever point of the punch the kill came at.
    TtoS->GetTransform()->SetLocalScale({200, 200, 1});

    auto& auth = plat::auth::AuthService::DefaultInstance();
    std::string idToken;
    const auto linked = auth.CurrentUser();
    // A user who is linked and not anonymous is kept as is; the anonymous sign-in is for the other
    // cases.
    if (!linked || linked->isAnonymous) {
        auto signIn = auth.SignInAnonymously();
        const auto signedIn = co_await signIn;
        if (IsDestroyed()) co_return false;
        // Not the end yet: the user is read again below, and only having none stops the road.
        if (!signedIn.IsSucceeded()) plat::log::Error(fmt::format("SignInAnonymously: {}", signedIn.message));
    }
    const auto user = auth.CurrentUser();
    if (!user) {
        StopRoad("the authentication service signed nobody in");
        co_return false;
    }
    auto tokenRequest = auth.GetIdToken(true);
    auto token = co_await tokenRequest;
    if (IsDestroyed()) co_return false;
    if (token.IsSucceeded()) {
        idToken = std::move(token.value);
    } else {
        // The token stays empty, which stops the road below only for a device that still has to
        // register.
        plat::log::Error(fmt::format("GetIdToken: {}", token.message));
    }

    // A device with either value above 0 is never registered again.
    if (UserManager::Identity <= 0 && UserManager::UserSN <= 0) {
        // An account bound to no sign-in could never be signed in again.
        if (idToken.empty()) {
            StopRoad("no ID token to register with");
            co_return false;
        }
        plat::log::Info("UserRegist");
        auto regist = Service::UserRegist1(user->uid, idToken);
        const auto account = co_await regist;
        if (IsDestroyed()) co_return false;
        if (!account) {
            StopRoad("the registration got no answer");
            co_return false;
        }
        UserManager::SaveUser(*account);
    }

    auto authenticate = Service::Auth1(idToken);
    const auto [res, code] = co_await authenticate;
    if (IsDestroyed()) co_return false;
    // Tested ahead of the general failure so that it gets its own popup instead of the version
    // error popup.
    if (code == kRejectedToken) {
        PlaceAsIs(AuthErrorPopup::kResourcePath);
        plat::log::Info("無効なセッションです。");
        plat::log::Info("ポップアップ表示");
        co_return false;
    }
    // Only an answer of 0 that carries its record signs the player in.
    if (code != 0 || !res) {
        if (code < 0) plat::log::Error("Auth:その他エラー");
        StopRoad(fmt::format("the server sign-in failed with result {}", code));
        co_return false;
    }
    UserManager::IsAuth = true;
    UserManager::UserSN = res->UserSN;
    UserManager::Kiyaku = res->Kiyaku;
    // Stored before the terms are checked, because the junction reads it once the consent popup
    // has closed.
    UserManager::IsName = res->IsName;
    if (UserManager::Kiyaku == 0) {
        ShowKiyaku();
        co_return false;
    }
    if (!UserManager::IsName) {
        auto name = ShowName();
        // Waits only until the name popup is placed, not for the name. The road ends here, and a
        // later pass picks up Title::IsName.
        co_await name;
        co_return false;
    }
    // The junction in this same pass consumes it and runs the tail.
    IsName = true;
    co_return true;
}

plat::Task<> Title::Junction() {
    // Each flag is read and cleared with no wait in between, so no two passes act on one flag.
    if (IsKiyaku) {
        IsKiyaku = false;
        // Two different values share this name: UserManager::IsName says that the player has a
        // name, while Title::IsName is the one-time signal to run the tail. A named player goes
        // straight on to the tail after the consent.
        if (UserManager::IsName) {
            IsName = true;
        } else {
            auto name = ShowName();
            co_await name;
            co_return;
        }
    }
    if (!IsName) co_return;
    IsName = false;
    auto tail = Tail(true);
    co_await tail;
}

// Runs strictly in order, each step finished before the next begins, and gives up quietly once the
// title has gone. A failure leaves as an exception for the caller to catch. With collect false,
// only the garbage collection is left out.
plat::Task<> Title::Tail(bool collect) {
    auto clock = GameTime::Instance()->Init();
    co_await clock;
    if (IsDestroyed()) co_return;
    auto start = GameStart();
    co_await start;
    if (IsDestroyed()) co_return;
    auto tables = MasterDataManager::Instance()->Initialize();
    co_await tables;
    if (IsDestroyed()) co_return;
    if (collect) plat::GC::Collect();
    auto unload = plat::assets::Resources::UnloadUnusedAssets();
    co_await unload;
    if (IsDestroyed()) co_return;
    auto tap = TapEffectManager::Instance()->Initialize();
    co_await tap;
    if (IsDestroyed()) co_return;
    auto home = plat::SceneManager::LoadScene("Home");
    co_await home;
}

// Throws rather than calling StopRoad, because Tail gets no result to test and would otherwise go
// on to open "Home". If only the balance fails, the snapshot has already been stored.
plat::Task<> Title::GameStart() {
    auto start = Service::Start();
    const auto snapshot = co_await start;
    if (!snapshot) throw plat::Error("the player state could not be loaded");
    LoginSnapshot::Store(*snapshot);
    auto balanceCall = Service::BalanceGet();
    const auto balance = co_await balanceCall;
    if (!balance) throw plat::Error("the stone balance could not be read");
    UserManager::RealCash = balance->RealCash;
    UserManager::BonusCash = balance->BonusCash;
}

void Title::ShowKiyaku() {
    PlaceAsIs(kConsentConfirmation);
}

plat::Task<> Title::ShowName() {
    auto loader = AssetLoader::Instance();
    auto load = loader->Load<plat::Template>(std::string(kPlayerNameChange));
    // A failed load is not caught here: it passes through Pass to StopRoad, unlike in
    // PlaceAddressed, where it ends quietly.
    const auto prefab = co_await load;
    plat::Instantiate(*prefab, Canvas());
    if (loader) loader->Release(prefab);
}

void Title::KiyakuOK() {
    GuardedTail().Forget();
}

// KiyakuOK does not wait for this task and runs outside Pass, so the exceptions of the tail have
// to be caught here.
plat::Task<> Title::GuardedTail() {
    try {
        auto tail = Tail(false);
        co_await tail;
    } catch (const std::exception& e) {
        StopRoad(e.what());
    }
}

// The reason goes only to the log; the player sees the same popup for every cause. The first test
// matters because a failure can arrive after the title has been destroyed.
void Title::StopRoad(std::string_view why) {
    if (IsDestroyed()) return;
    plat::log::Error(fmt::format("Title: the sign-in stopped: {}", why));
    ShowErrorVersion();
}
