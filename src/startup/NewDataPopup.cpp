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
    return {"NewDataPopUp", [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<NewDataPopup>();
                auto content =
                    PopupFrame::Build(popup, "新しいデータがあります。タイトルに戻ってダウンロードしてください。");
                PopupFrame::AddButton(content, "OKButton", [popup] {
                    if (popup) popup->OnOK();
                });
            }};
}

void NewDataPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
