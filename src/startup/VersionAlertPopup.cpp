#include "startup/VersionAlertPopup.h"

#include "data/master/ClientVersionData.h"
#include "foundation/LinkSettings.h"
#include "foundation/PopupFrame.h"
#include "foundation/WebLink.h"
#include "net/Device.h"
#include "platform/assets/Content.h"

plat::Task<> VersionAlertPopup::Init(plat::Ref<PopupBase> parent) {
    auto versions = ClientVersionData::Instance();
    URL = versions ? versions->FindStore(static_cast<int>(Device::Android)) : LinkSettings::Current().StoreUrl;
    co_await PopupBase::Init(parent);
    co_await OpenPopup();
}

void VersionAlertPopup::OnOpenStoreURL() {
    WebLink::Open(URL.empty() ? LinkSettings::Current().StoreUrl : URL);
}

plat::Template VersionAlertPopup::Prefab() {
    return {"VersionAlertPopUp", [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<VersionAlertPopup>();
                auto content = PopupFrame::Build(popup, "新しいバージョンがあります。ストアから更新してください。");
                PopupFrame::AddButton(content, "StoreButton", [popup] {
                    if (popup) popup->OnOpenStoreURL();
                });
            }};
}

void VersionAlertPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
