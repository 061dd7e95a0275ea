/*
 * Runs the logo and title scenes frame by frame and checks what they leave behind: timing, static
 * user state, music, cached files and popups. The title tests script the server's StartUpReq reply
 * first, then load the scene and step frames until the result shows. User and title flags are
 * static and outlive a scene, so the tests set them beforehand to prove that loading the title
 * resets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/SimplePopup.h"
#include "foundation/SoundManager.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "startup/StartUpScene.h"
#include "startup/VersionAlertPopup.h"
#include "startup/VersionErrorPopup.h"
#include "tests/startup/TitleFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using plat::SceneManager;

class LogoScene : public plat::testing::EngineFixture {};

TEST_F(LogoScene, FadesForTwoSecondsAfterAFifthOfASecondThenOpensTheTitle) {
    StartUpScene::RegisterContent();
    SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
    SceneManager::LoadScene("Logo");
    Frame();
    ASSERT_EQ(SceneManager::GetActiveScene().Name(), "Logo");
    // The fixture steps 10 ms a frame, so the 0.2 s wait and 2 s fade end at 2,200,000 µs. The
    // loop stops at 2,190,000 with Logo still active. The upper bound of 2,220,000 leaves two
    // frames for the scene change.
    const auto start = plat::Time::GameMicros();
    while (plat::Time::GameMicros() - start < 2'190'000) Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Logo");
    Frame();
    EXPECT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().Name() == "Title"; }, 3));
    EXPECT_LE(plat::Time::GameMicros() - start, 2'220'000);
}

class TitleStart : public TitleFixture {};

TEST_F(TitleStart, ClearsThePlayerStateShowsVersionAndIdEmptiesTheCatalogCacheAndStartsItsMusic) {
    // The cache gets one file at its root and one two folders down, so a clean-up that does not
    // recurse would fail. The file beside the cache folder shows that nothing above it is touched.
    const fs::path cache = plat::assets::AssetSystem::CatalogCacheFolder();
    fs::create_directories(cache / "old" / "deeper");
    std::ofstream(cache / "catalog.json") << "{}";
    std::ofstream(cache / "old" / "deeper" / "catalog.hash") << "ab";
    const fs::path beside = cache.parent_path() / "keep.txt";
    std::ofstream(beside) << "kept";
    // This saved value has to survive the title's reset, which clears static user state but not
    // the save store.
    plat::storage::SaveStore::Default().Save<std::int32_t>("PartySelectSlot", 2);

    server.On<StartUpReq>().Reply(0, Versioned());
    struct IdCase {
        std::int64_t userSN;
        std::string text;
    };
    // A serial of -1 means no user yet: the ID label is then padded with six no-break spaces
    // instead of showing the number.
    const IdCase cases[] = {{-1, "ID:\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0"}, {42, "ID:42"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto sound = SoundManager::Instance();
        // Music and user state are set again on each pass, so the checks below always have
        // something to clear.
        sound->PlayBGM(0);
        sound->PlayBGM(1);
        UserManager::IsAuth = true;
        UserManager::IsMaintenance = true;
        UserManager::Items.push_back(std::make_shared<ItemData>());
        UserManager::UserSN = c.userSN;

        auto title = LoadTitle();
        ASSERT_TRUE(title);
        const auto start = plat::Time::GameMicros();
        // The login flag and the items must be gone as soon as the title has loaded, whereas the
        // maintenance flag is checked only once the start button is active.
        EXPECT_FALSE(UserManager::IsAuth);
        EXPECT_TRUE(UserManager::Items.empty());
        EXPECT_EQ(title->_VersionText->GetText(), "Ver.1.0.0");
        EXPECT_EQ(title->_IdText->GetText(), c.text);
        ASSERT_TRUE(RunUntil([&] { return title->GameStartButton->ActiveSelf(); }, 500));
        EXPECT_FALSE(UserManager::IsMaintenance);
        // The button must not appear sooner than 300 ms of game time after the load, however
        // quickly the server answers.
        EXPECT_GE(plat::Time::GameMicros() - start, 300'000);
        EXPECT_EQ(title->Logo->GetTransform()->LocalPosition().y, 490);

        for (int channel : {0, 1, 2, 3, 6}) EXPECT_FALSE(sound->BGMsource[channel]->IsPlaying()) << channel;
        EXPECT_TRUE(sound->BGMsource[5]->IsPlaying());
        EXPECT_FALSE(fs::exists(cache / "catalog.json"));
        EXPECT_FALSE(fs::exists(cache / "old" / "deeper" / "catalog.hash"));
        // Only files are deleted; the emptied folders stay in place.
        EXPECT_TRUE(fs::is_directory(cache / "old" / "deeper"));
        EXPECT_TRUE(fs::exists(beside));
        EXPECT_EQ(plat::storage::SaveStore::Default().Load<std::int32_t>("PartySelectSlot"), 2);
    }
}

TEST_F(TitleStart, FlagsLeftFromAnEarlierVisitAreClearedSoNoHomeOpensBeforeSignIn) {
    server.On<StartUpReq>().Reply(0, Versioned());
    Title::IsKiyaku = true;
    Title::IsName = true;
    UserManager::IsName = true;
    // With all three flags left set, fifty frames must still lead to nothing but the StartUp call.
    // The exact call list would also catch a sign-in request sent too early.
    OpenTitle();
    Frame(50);
    EXPECT_FALSE(InHome());
    EXPECT_EQ(Calls(), (std::vector<int>{static_cast<int>(ProtocolID::StartUp)}));
}

TEST_F(TitleStart, TheAccountAndContactButtonsPlaceTheirPopupsUnderTheCanvas) {
    server.On<StartUpReq>().Reply(0, Versioned());
    // Templates with empty builders are enough here, because the test looks only at the names
    // placed under the canvas.
    for (const char* name : {"SNSPopup_Load", "Contact_PopUp"})
        plat::assets::Content::Instance().RegisterTemplate(name,
                                                           plat::Template{name, [](plat::Ref<plat::GameObject>) {}});
    auto title = OpenTitle();
    Click(title->Icons->GetTransform()->Find("SNSButton")->GetGameObject());
    // Waiting for the first popup before pressing the second button fixes the order that the final
    // list comparison relies on.
    ASSERT_TRUE(RunUntil([] { return Placed("Canvas").size() == 1; }, 20));
    Click(title->Icons->GetTransform()->Find("ContactButton")->GetGameObject());
    ASSERT_TRUE(RunUntil([] { return Placed("Canvas").size() == 2; }, 20));
    EXPECT_EQ(Placed("Canvas"), (std::vector<std::string>{"SNSPopup_Load", "Contact_PopUp"}));
}

// One row of the version check: the app's version, the server's script, and the popup, parent
// object and start state expected from them.
struct VersionCase {
    std::string what;
    std::string appVersion;
    std::function<void(GameTestServer&)> script;
    std::string popup;  // the component placed, empty for none
    std::string parent;
    bool tapToStart;
};

// Versions must match exactly: "1.0.0a" against "1.0.0A", or a trailing space, brings the alert,
// even when the reply's code is 1. A reply of 99 without a version brings the error popup, unless
// the maintenance flag is set; then a SimplePopup shows and the tap to start stays available.
TEST_F(TitleStart, TheVersionCheckLeadsToTheTapOrToOnePopup) {
    const std::vector<VersionCase> cases = {
        {"maintenance with a failed call", "1.0.0",
         [](GameTestServer& s) { s.On<StartUpReq>().Reply(99).Flags({.IsMaintenance = true}); }, "SimplePopup",
         "TitleCanvas", true},
        {"equal versions", "1.0.0", [](GameTestServer& s) { s.On<StartUpReq>().Reply(0, Versioned("1.0.0")); }, "", "",
         true},
        {"a case difference", "1.0.0a", [](GameTestServer& s) { s.On<StartUpReq>().Reply(0, Versioned("1.0.0A")); },
         "VersionAlertPopup", "Canvas", false},
        {"a trailing character", "1.0.0", [](GameTestServer& s) { s.On<StartUpReq>().Reply(1, Versioned("1.0.0 ")); },
         "VersionAlertPopup", "Canvas", false},
        {"no answer", "1.0.0", [](GameTestServer& s) { s.On<StartUpReq>().Reply(99); }, "VersionErrorPopup", "Canvas",
         false},
        // Last: the server stays down.
        {"an unreachable server", "1.0.0", [](GameTestServer& s) { s.Stop(); }, "VersionErrorPopup", "Canvas", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Application::SetVersion(c.appVersion);
        c.script(server);
        auto title = LoadTitle();
        ASSERT_TRUE(title);
        // A fixed number of frames is used because some rows expect the button to stay hidden,
        // which no wait condition could show.
        Frame(100);
        EXPECT_EQ(title->GameStartButton->ActiveSelf(), c.tapToStart);
        EXPECT_EQ(title->TtoS->ActiveSelf(), c.tapToStart);
        EXPECT_EQ(title->animation->IsPlaying("TitleAnim"), c.tapToStart);
        EXPECT_EQ(title->TtoSAnimation.IsPlaying(), c.tapToStart);
        plat::Ref<PopupBase> popup = plat::FindObjectOfType<PopupBase>();
        EXPECT_EQ(popup != nullptr, !c.popup.empty());
        if (!popup) continue;
        EXPECT_EQ(popup->GetTransform()->Parent()->GetGameObject()->Name(), c.parent);
        if (c.popup == "SimplePopup") {
            EXPECT_TRUE(popup->GetGameObject()->GetComponent<SimplePopup>());
        }
        if (c.popup == "VersionAlertPopup") {
            EXPECT_TRUE(popup->GetGameObject()->GetComponent<VersionAlertPopup>());
        }
        if (c.popup == "VersionErrorPopup") {
            ASSERT_TRUE(popup->GetGameObject()->GetComponent<VersionErrorPopup>());
            Frame(20);
            int loads = 0;
            // The active scene is already called Title, so its name cannot prove a reload; load
            // events are counted instead. The handler holds a reference to the local counter and
            // must be removed before that goes out of scope, hence EXPECT rather than ASSERT in
            // between.
            const auto counted = SceneManager::SceneLoaded().Add(
                [&](plat::Scene s, plat::LoadSceneMode) { loads += s.Name() == "Title"; });
            Click(popup->ContentRoot->GetTransform()->Find("OKButton")->GetGameObject());
            EXPECT_TRUE(RunUntil([&] { return loads == 1; }, 10));
            SceneManager::SceneLoaded().Remove(counted);
        }
    }
}

}  // namespace
