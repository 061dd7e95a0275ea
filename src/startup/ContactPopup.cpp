/*
 * Builds the contact popup from the shared frame and turns the mail button into a mailto link for
 * the system browser. The address is read from the link settings at each click, and the body is
 * put together afresh.
 */
#include "startup/ContactPopup.h"

#include <fmt/format.h>

#include "data/player/UserManager.h"
#include "foundation/LinkSettings.h"
#include "foundation/PopupFrame.h"
#include "platform/assets/Content.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/web/SystemBrowser.h"

void ContactPopup::Start() {
    OpenPopup().Forget();
}

std::string ContactPopup::MailBody() {
    // The two leading line breaks leave room above the separator, which asks the player not to
    // delete the details below it.
    return fmt::format(
        "\n\n--------以下、削除しないようご注意ください---------\n\n"
        "デバイス : {}\nOS: {}\nアプリバージョン: {}\nユーザーID: {}\n",
        plat::Device::Model(), plat::Device::OperatingSystem(), plat::Application::Version(), UserManager::UserSN);
}

void ContactPopup::ShowContact() {
    const auto& address = LinkSettings::Current().SupportMail;
    // With an empty address no mail is started; the error is logged and the popup stays as it is.
    if (address.empty()) {
        plat::log::Error("ContactPopup: no support address is set");
        return;
    }
    plat::SystemBrowser::Open(plat::BuildMailto(address, kSubject, MailBody()));
}

void ContactPopup::Close() {
    ClosePopup(true).Forget();
}

plat::Template ContactPopup::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<ContactPopup>();
                auto content = PopupFrame::Build(popup, "お問い合わせはメールで受け付けています。");
                // The handler tests its reference first, so a click after the popup is gone does
                // nothing.
                PopupFrame::AddButton(content, "MailButton", [popup] {
                    if (popup) popup->ShowContact();
                });
                PopupFrame::AddButton(content, "CloseButton", [popup] {
                    if (popup) popup->Close();
                });
            }};
}

void ContactPopup::Register() {
    plat::assets::Content::Instance().RegisterTemplate(std::string(kTemplate), Prefab());
}
