#pragma once

#include <string>

#include "foundation/LinkSettings.h"
#include "platform/core/GameObject.h"
#include "startup/PlayerNameChangePopup.h"
#include "startup/TitleKiyakuPopUp.h"
#include "tests/startup/TitleFixture.h"
#include "tests/support/content/ContentServer.h"

// The title with the real consent and name popups (and the marker "Home" unless a test turns the markers
// off), and the legal pages on a loopback web server.
class FirstRunFixture : public TitleFixture {
  protected:
    LinkSettings savedLinks;

    void SetUp() override {
        TitleFixture::SetUp();
        TitleKiyakuPopUp::Register();
        PlayerNameChangePopup::Register();
        auto& web = Pages();
        web.Serve("/terms.html", "<h1>利用規約</h1>", "text/html; charset=utf-8");
        web.Serve("/privacy.html", "<h1>プライバシーポリシー</h1>", "text/html; charset=utf-8");
        savedLinks = LinkSettings::Current();
        LinkSettings links = savedLinks;
        links.TermsUrl = web.Url("/terms.html");
        links.PrivacyPolicyUrl = web.Url("/privacy.html");
        LinkSettings::Set(links);
    }
    void TearDown() override {
        LinkSettings::Set(savedLinks);
        TitleFixture::TearDown();
    }

    plat::testing::ContentServer& Pages() { return Extension<plat::testing::ContentServer>(); }

    // The title run to the consent popup, which has started. The server answers as for a new player
    // (with or without a name), the name calls included.
    plat::Ref<TitleKiyakuPopUp> ToConsent(bool isName = false) {
        ScriptServer(0, isName);
        server.On<PlayerNameChangeReq>().Reply(0, PlayerNameChangeRes{});
        server.On<PlayerNameUpReq>().Reply(0, PlayerNameUpRes{});
        auto title = OpenTitle();
        Click(title->StartButton);
        EXPECT_TRUE(RunUntil([] { return static_cast<bool>(plat::FindObjectOfType<TitleKiyakuPopUp>()); }, 300));
        Frame();
        return plat::FindObjectOfType<TitleKiyakuPopUp>();
    }

    static plat::Ref<plat::GameObject> Under(const plat::Ref<plat::Component>& parent, const std::string& name) {
        auto found = parent->GetTransform()->Find(name + "(Clone)");
        return found ? found->GetGameObject() : plat::Ref<plat::GameObject>();
    }
};
