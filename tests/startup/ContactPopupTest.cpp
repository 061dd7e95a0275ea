/*
 * Checks the two ways these classes hand an address to the system browser: the support mail of the
 * contact popup and the plain link of BrowserOpen. The fixture fixes the device model, system and
 * version so that the mail's text can be compared exactly. The opened addresses are recorded by
 * SystemBrowser and read back; Field cuts a query value out of the address and Decoded turns it
 * into text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "foundation/LinkSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/ui/EventSystem.h"
#include "platform/web/SystemBrowser.h"
#include "startup/BrowserOpen.h"
#include "startup/ContactPopup.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

class SupportMail : public GameServerFixture {
  protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        plat::EventSystem::CreateDefault();
        plat::SystemBrowser::Reset();
        plat::Device::SetModel("Pixel 7");
        plat::Device::SetOperatingSystem("Android OS 14 / API-34");
        plat::Application::SetVersion("1.2.0");
    }
    void TearDown() override {
        // Device and browser state is static, so it is reset here to keep it out of the next test.
        plat::Device::Reset();
        plat::SystemBrowser::Reset();
        GameServerFixture::TearDown();
    }

    // The value of one query field of a mailto address, percent-decoded.
    static std::string Field(const std::string& url, const std::string& name) {
        // The value is returned as it stands in the address, still encoded; Decoded does the rest.
        // In "a?subject=X&body=Y" the name starts at 2, so the value starts at 2 + 7 + 1 = 10 and
        // ends before the "&" at 11.
        const auto start = url.find(name + "=");
        if (start == std::string::npos) return "<none>";
        const auto from = start + name.size() + 1;
        // For the last field find gives npos; the length is then far too large and substr stops at
        // the end of the text.
        return url.substr(from, url.find('&', from) - from);
    }
    static std::string Decoded(const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            // An escape needs two characters after the percent sign; a cut-off one is copied
            // unchanged. "%E3" becomes the single byte 0xE3, and the extra step of 2 jumps over
            // its digits. A "+" is not turned into a space.
            if (text[i] == '%' && i + 2 < text.size()) {
                out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(text[i]);
            }
        }
        return out;
    }
};

TEST_F(SupportMail, TheMailButtonOpensAMailToSupportWithTheSubjectAndTheDetailsOfThisDevice) {
    auto popup = plat::Instantiate(ContactPopup::Prefab())->GetComponent<ContactPopup>();
    Frame();
    ASSERT_TRUE(Click(popup->ContentRoot->GetTransform()->Find("MailButton")->GetGameObject()));
    ASSERT_EQ(plat::SystemBrowser::Opened().size(), 1u);
    const std::string url = plat::SystemBrowser::Opened()[0];

    const std::string subject = Field(url, "subject");
    // ASCII letters stay as they are and each Japanese character becomes its three UTF-8 bytes, so
    // "お" is "%E3%81%8A".
    EXPECT_EQ(subject, "Vandrelis%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%81%9B%EF%BC%9A");
    const std::string body = Field(url, "body");
    // Putting the address together again from its parts shows that it holds no further field and
    // that the order is fixed.
    EXPECT_EQ(url, "mailto:" + LinkSettings::Current().SupportMail + "?subject=" + subject + "&body=" + body);
    EXPECT_EQ(Decoded(subject), "Vandrelisお問い合わせ：");
    // A device without an account: no serial number yet.
    EXPECT_EQ(Decoded(body),
              "\n\n--------以下、削除しないようご注意ください---------\n\n"
              "デバイス : Pixel 7\nOS: Android OS 14 / API-34\nアプリバージョン: 1.2.0\nユーザーID: -1\n");
    EXPECT_TRUE(popup);  // it stays open
}

TEST_F(SupportMail, ThePopupOpensByItselfAndClosesWithItsButton) {
    auto popup = plat::Instantiate(ContactPopup::Prefab())->GetComponent<ContactPopup>();
    Frame();
    // The popup scales up over game time, so its scale is read only after 200 ms.
    AdvanceGameMs(200);
    EXPECT_EQ(popup->ContentRoot->GetTransform()->LocalScale().x, 1.0f);
    ASSERT_TRUE(Click(popup->ContentRoot->GetTransform()->Find("CloseButton")->GetGameObject()));
    AdvanceGameMs(200);
    // The reference turns false once the popup has been destroyed.
    EXPECT_FALSE(popup);
    EXPECT_TRUE(plat::SystemBrowser::Opened().empty());
}

TEST_F(SupportMail, BrowserOpenOpensItsAddressAndNothingElse) {
    auto link = plat::GameObject::Create("Link")->AddComponent<BrowserOpen>();
    link->Url = "https://vandrelis.example.com/faq";
    link->Open();
    link->Url = "javascript:alert(1)";
    link->Open();
    // Comparing the whole list shows both that the https address was opened once and that the
    // javascript one was dropped.
    EXPECT_EQ(plat::SystemBrowser::Opened(), (std::vector<std::string>{"https://vandrelis.example.com/faq"}));
}

}  // namespace
