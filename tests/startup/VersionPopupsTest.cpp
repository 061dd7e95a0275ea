/*
 * Opens the version and new-data popups over a bare battle scene, presses their buttons and checks
 * where each leads. The alert's button hands an address to the system browser, while the other two
 * popups return to the title scene. Popups are created from registered templates by resource path,
 * so the fixture registers them before a test opens one. The version table is static and is
 * unloaded between cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/master/ClientVersionData.h"
#include "foundation/LinkSettings.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/web/SystemBrowser.h"
#include "startup/NewDataPopup.h"
#include "startup/VersionAlertPopup.h"
#include "startup/VersionErrorPopup.h"
#include "tests/support/ManagerFixture.h"

using namespace plat;

namespace {

class VersionPopups : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        VersionAlertPopup::Register();
        VersionErrorPopup::Register();
        NewDataPopup::Register();
        SceneManager::Register("Title", [](Scene) { GameObject::Create("TitleRoot"); });
        SceneManager::Register("Battle", [](Scene) {
            EventSystem::CreateDefault();
            GameObject::Create("BreltBattleCanvas");
        });
        // OpenByPath finds BreltBattleCanvas by name, so Battle has to be loaded and a frame run
        // before a test opens a popup.
        SceneManager::LoadScene("Battle");
        Frame();
    }
    void TearDown() override {
        // The table is reached through static calls, so rows left in it would carry over into the
        // next test.
        ClientVersionData::Unload();
        ManagerFixture::TearDown();
    }

    // As the server-state checks open them: by resource path, Init with no parent through the base.
    Ref<PopupBase> OpenByPath(std::string_view path) {
        auto prefab = assets::Resources::Load<Template>(path);
        EXPECT_TRUE(prefab) << path;
        auto popup =
            Instantiate(*prefab, GameObject::Find("BreltBattleCanvas")->GetTransform())->GetComponent<PopupBase>();
        // Callers read the popup's fields straight after this returns, without running a frame, so
        // Init has to be complete here.
        Await(popup->Init({}));
        return popup;
    }
    ClickResult Press(const Ref<PopupBase>& popup, std::string_view button) {
        return Click(popup->ContentRoot->GetTransform()->Find(button)->GetGameObject()->GetComponent<Button>());
    }
};

// The address held by the alert and the one sent to the browser are separate, since they can
// differ; an empty optional in the latter means that nothing may open.
struct StoreCase {
    std::string what;
    std::optional<std::string> table;  // the version table's rows, absent before the master tables load
    std::string url;
    std::optional<std::string> opened;
};

// OS 11 marks the Android row and 12 the iOS one. With only an iOS row the alert's URL is empty,
// yet the button opens the configured link. A javascript: or market: address is kept in URL but
// refused on the press, because only http and https may open.
TEST_F(VersionPopups, TheVersionAlertTakesTheAndroidStoreLinkAndOpensOnlyWebAddresses) {
    const std::string configured = LinkSettings::Current().StoreUrl;
    const std::string android = "https://play.google.com/store/apps/details?id=com.example.other";
    const std::string ios = R"({"OS": 12, "PatchVersion": 3, "StoreUrl": "https://apps.apple.com/app/id1"})";
    const StoreCase cases[] = {
        {"before the master tables are loaded", std::nullopt, configured, configured},
        {"the Android row", "[" + ios + R"(, {"OS": 11, "PatchVersion": 3, "StoreUrl": ")" + android + "\"}]", android,
         android},
        {"no Android row", "[" + ios + "]", "", configured},
        {"a script address", R"j([{"OS": 11, "PatchVersion": 3, "StoreUrl": "javascript:alert(1)"}])j",
         "javascript:alert(1)", std::nullopt},
        {"a store-scheme address", R"([{"OS": 11, "PatchVersion": 3, "StoreUrl": "market://details?id=x"}])",
         "market://details?id=x", std::nullopt},
    };
    for (const auto& c : cases) {
        ClientVersionData::Unload();
        if (c.table) ClientVersionData::LoadText(*c.table);
        // The browser's list keeps growing across cases, so each one compares against the count
        // taken before its own press.
        const size_t opened = SystemBrowser::Opened().size();

        auto popup = OpenByPath(VersionAlertPopup::kResourcePath);
        auto alert = popup->GetComponent<VersionAlertPopup>();
        ASSERT_TRUE(alert) << c.what;
        EXPECT_EQ(alert->URL, c.url) << c.what;
        EXPECT_EQ(alert->ContentRoot->GetTransform()->LocalScale().x, 1) << c.what << ": opened";

        ASSERT_TRUE(Press(alert, "StoreButton")) << c.what;
        if (c.opened) {
            ASSERT_EQ(SystemBrowser::Opened().size(), opened + 1) << c.what;
            EXPECT_EQ(SystemBrowser::Opened().back(), *c.opened) << c.what;
        } else {
            EXPECT_EQ(SystemBrowser::Opened().size(), opened) << c.what;
            EXPECT_TRUE(Log().Contains(log::Level::Error, "refused to open an address that is not http or https"))
                << c.what;
        }
        EXPECT_TRUE(alert) << c.what << ": opening the store does not close the alert";
        // The alert stays open after the press, so it is destroyed and a frame run before the next
        // case opens its own.
        Destroy(alert->GetGameObject());
        Frame();
    }
}

TEST_F(VersionPopups, TheErrorAndNewDataPopupsStartOverAtTheTitleOnOk) {
    for (std::string_view path : {VersionErrorPopup::kResourcePath, NewDataPopup::kResourcePath}) {
        // The previous pass ended in Title, which has no battle canvas, so Battle is loaded again
        // for each popup.
        SceneManager::LoadScene("Battle");
        Frame();
        auto popup = OpenByPath(path);
        ASSERT_TRUE(Press(popup, "OKButton")) << path;
        Frame();
        // A count of one shows that Title replaced Battle instead of being added beside it.
        ASSERT_EQ(SceneManager::SceneCount(), 1) << path;
        EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "Title") << path;
        EXPECT_FALSE(popup) << path << ": the popup goes with its scene";
    }
}

}  // namespace
