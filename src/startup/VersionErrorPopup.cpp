/*
 * Shows a communication failure with one button, whose press starts the game over from the title;
 * Register puts the template under its resource path, and Init adds nothing to the common opening.
 */
#include "startup/VersionErrorPopup.h"

#include "foundation/PopupFrame.h"
#include "platform/assets/Content.h"

plat::Task<> VersionErrorPopup::Init(plat::Ref<PopupBase> parent) {
    return InitAndOpen(parent);
}

void VersionErrorPopup::OnOK() {
    StartOverFromTitle();
}

plat::Template VersionErrorPopup::Prefab() {
    return PopupFrame::WithButton<VersionErrorPopup>("VersionErrorPopUp", "通信に失敗しました。タイトルに戻ります。",
                                                     "OKButton", &VersionErrorPopup::OnOK);
}

void VersionErrorPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
