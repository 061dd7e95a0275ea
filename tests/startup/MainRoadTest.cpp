/*
 * Plays the recorded input script of the repository from the logo scene to home, against the
 * scripted server and the loopback legal pages. The fixture answers as for a new player but
 * reports the prologue and tutorials as done. The test then checks the order of the calls, what
 * the consent and name requests carried, and that the terms page was fetched and closed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerPropertyData.h"
#include "net/ProtocolID.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "startup/MainRoad.h"
#include "startup/RoadTrace.h"
#include "tests/startup/FirstRunFixture.h"

namespace {

class MainRoadRun : public FirstRunFixture {
  protected:
    // Set in the constructor because it must be in place before the base SetUp runs; this road
    // ends in the real home scene, not in a marker.
    MainRoadRun() { withMarkers_ = false; }
    void SetUp() override {
        FirstRunFixture::SetUp();
        ScriptServer(0, false);
        // The repository's road is played after the prologue and the tutorials: the account has them done.
        auto snapshot = Snapshot();
        for (const char* flag : {"Prologue1", "Prologue02", "GachaTutorial1", "HenseiTutorial1", "TutorialHensei1",
                                 "TutorialHouse1", "TutorialPresent1"})
            snapshot.PlayerProperty.push_back(std::make_shared<PlayerPropertyData>(PlayerPropertyData{flag, 200}));
        // Comes after ScriptServer so that this snapshot is the answer to the start call.
        server.On<StartReq>().Reply(0, snapshot);
        // The name calls are scripted here because this test does not go through ToConsent, which
        // otherwise does it.
        server.On<PlayerNameChangeReq>().Reply(0, PlayerNameChangeRes{});
        server.On<PlayerNameUpReq>().Reply(0, PlayerNameUpRes{});
    }
};

TEST_F(MainRoadRun, TheRepositorysScriptWalksAFreshDeviceFromTheLogoThroughTheFirstRunPopupsToHome) {
    MainRoad::Register();
    RoadTrace::Begin();
    auto script = plat::InputScript::LoadFile("tools/main-road.json");
    ASSERT_TRUE(script);
    // The typed name is replaced by a known one, which is compared with the name request below.
    script->ReplaceTypedText("りん");
    plat::Input::SetScript(*script);

    plat::SceneManager::LoadScene("Logo");
    ASSERT_TRUE(RunUntil([] { return MainRoad::Reached(); }, 5'000));
    EXPECT_TRUE(plat::Application::QuitRequested());
    const auto id = [](ProtocolID p) { return static_cast<int>(p); };
    // The sign-in road's calls, then whatever the home scene's start sends.
    const auto calls = Calls();
    // Guards the range below, which would run past the end of a shorter list.
    ASSERT_GE(calls.size(), 9u);
    // Only the first nine calls are compared, so the home scene may add or reorder its own calls
    // without breaking this test.
    EXPECT_EQ(
        std::vector<int>(calls.begin(), calls.begin() + 9),
        (std::vector<int>{id(ProtocolID::StartUp), id(ProtocolID::UserRegist1), id(ProtocolID::Auth1),
                          id(ProtocolID::KiyakuUp), id(ProtocolID::PlayerNameChange), id(ProtocolID::PlayerNameUp),
                          id(ProtocolID::ServerTimeGet), id(ProtocolID::Start), id(ProtocolID::BalanceGet)}));
    // A Flag of 1 is what the consent popup sends on the way to the name popup.
    EXPECT_EQ(server.RequestsOf<KiyakuUpReq>().at(0)->Flag, 1);
    EXPECT_EQ(server.RequestsOf<PlayerNameChangeReq>().at(0)->Name, "りん");
    // The terms page was opened from the consent and closed again.
    EXPECT_EQ(Pages().RequestCount("/terms.html"), 1);
    EXPECT_FALSE(plat::GameObject::Find("WebViewObject"));
    EXPECT_FALSE(plat::Input::ScriptQuitDue());
    Log().ExpectNoSecrets({kToken, kUserID, "730000000042"});
}

}  // namespace
