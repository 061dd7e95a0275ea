/*
 * Resolves the store address when the popup opens and again when its button is pressed: Init fills
 * URL from the version table or the settings, and OnOpenStoreURL goes back to the settings if URL
 * is empty.
 */
#include "startup/VersionAlertPopup.h"

#include "data/master/ClientVersionData.h"
#include "foundation/LinkSettings.h"
#include "foundation/PopupFrame.h"
#include "foundation/WebLink.h"
#include "net/DeviceCode.h"
#include "platform/assets/Content.h"

plat::Task<> VersionAlertPopup::Init(plat::Ref<PopupBase> parent) {
    auto versions = ClientVersionData::Instance();
    URL = versions ? versions->FindStore(static_cast<int>(Device::Android)) : LinkSettings::Current().StoreUrl;
    co_await InitAndOpen(parent);
}

void VersionAlertPopup::OnOpenStoreURL() {
    // URL can still be empty after Init when the table exists but gave no link.
    WebLink::Open(URL.empty() ? LinkSettings::Current().StoreUrl : URL);
}

plat::Template VersionAlertPopup::Prefab() {
    return PopupFrame::WithButton<VersionAlertPopup>("VersionAlertPopUp",
                                                     "新しいバージョンがあります。ストアから更新してください。",
                                                     "StoreButton", &VersionAlertPopup::OnOpenStoreURL);
}

void VersionAlertPopup::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
