#pragma once

#include <string>
#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/core/Template.h"

// The contact popup of the title and the home screen: opens by itself when placed, and its mail
// button starts a new mail to support with a prepared subject and the device and account details
// that support needs. It stays open after the mail client has been started.
class ContactPopup : public PopupBase {
  public:
    static constexpr std::string_view kTemplate = "Contact_PopUp";
    static constexpr std::string_view kSubject = "Vandrelisお問い合わせ：";

    void ShowContact();
    void Close();

    // The mail's body: a blank start for the player's words, then the details.
    static std::string MailBody();

    // The shared frame with the message, "MailButton" and "CloseButton".
    static plat::Template Prefab();
    static void Register();

  protected:
    void Start() override;
};
