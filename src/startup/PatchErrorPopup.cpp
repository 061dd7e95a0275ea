/*
 * Reports failed content loading in a popup with one retry button, whose template is registered by
 * path for later loading.
 */
#include "startup/PatchErrorPopup.h"

#include "foundation/PopupFrame.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "startup/Title.h"

plat::Task<> PatchErrorPopup::Init(plat::Ref<PopupBase> parent) {
    return InitAndOpen(parent);
}

void PatchErrorPopup::OnRetry() {
    // In a scene without a Title no new check starts, but the popup closes all the same.
    if (auto title = plat::FindObjectOfType<Title>()) title->RetryPatchCheck();
    ClosePopup(true).Forget();
}

plat::Template PatchErrorPopup::Prefab() {
    return PopupFrame::WithButton<PatchErrorPopup>("PatchDownloadsError_PopUp",
                                                   "データの取得に失敗しました。もう一度お試しください。",
                                                   "RetryButton", &PatchErrorPopup::OnRetry);
}

void PatchErrorPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
