/*
 * Shows a one-button popup whose press starts the game over from the title; Register files its
 * template under kResourcePath, which has to happen before it can be loaded by that path.
 */
#include "startup/NewDataPopup.h"

#include "foundation/PopupFrame.h"
#include "platform/assets/Content.h"

plat::Task<> NewDataPopup::Init(plat::Ref<PopupBase> parent) {
    return InitAndOpen(parent);
}

void NewDataPopup::OnOK() {
    StartOverFromTitle();
}

plat::Template NewDataPopup::Prefab() {
    return PopupFrame::WithButton<NewDataPopup>("NewDataPopUp",
                                                "新しいデータがあります。タイトルに戻ってダウンロードしてください。",
                                                "OKButton", &NewDataPopup::OnOK);
}

void NewDataPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
