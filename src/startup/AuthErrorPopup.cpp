#include "startup/AuthErrorPopup.h"

#include <fmt/format.h>

#include <string>

#include "foundation/PopupFrame.h"
#include "platform/assets/Content.h"
#include "platform/auth/AuthService.h"
#include "platform/base/Error.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"

plat::Task<> AuthErrorPopup::Init(plat::Ref<PopupBase> parent) {
    return InitAndOpen(parent);
}

void AuthErrorPopup::Restart() {
    plat::auth::AuthService::DefaultInstance().SignOut();
    // The application quits even when the file cannot be emptied; the rejected token then stays, and the
    // next start meets this popup again rather than a half-deleted save.
    try {
        plat::storage::SaveStore::Default().DeleteFile();
    } catch (const plat::Error& e) {
        plat::log::Error(fmt::format("AuthErrorPopup: the save file could not be deleted: {}", e.what()));
    }
    plat::Application::Quit();
}

plat::Template AuthErrorPopup::Prefab() {
    return PopupFrame::WithButton<AuthErrorPopup>("AuthPopup_Error",
                                                  "ログイン情報が無効になりました。データを削除して再起動します。",
                                                  "RestartButton", &AuthErrorPopup::Restart);
}

void AuthErrorPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
