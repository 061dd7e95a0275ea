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
    return {"VersionErrorPopUp", [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<VersionErrorPopup>();
                auto content = PopupFrame::Build(popup, "通信に失敗しました。タイトルに戻ります。");
                PopupFrame::AddButton(content, "OKButton", [popup] {
                    if (popup) popup->OnOK();
                });
            }};
}

void VersionErrorPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
