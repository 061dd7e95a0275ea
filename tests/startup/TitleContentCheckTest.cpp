/*
 * Drives the title screen through its content check: nothing to download, a size to confirm, a
 * download under way, and failures that end in a retry popup. The game server is scripted and any
 * catalog published before the title is opened and tapped, since the tap sets off the check.
 * Results are read from the title's fields, from the popups under "Canvas" and from whether an
 * Auth1 request went out. The failure test runs several cases on one fixture, so the routes on the
 * content server and the request list carry over from case to case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/assets/ContentFolder.h"
#include "platform/storage/Sha256.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "startup/PatchErrorPopup.h"
#include "tests/startup/TitleFixture.h"
#include "tests/support/content/ContentFixture.h"
#include "tests/support/content/ContentServer.h"

namespace {

namespace fs = std::filesystem;
using plat::testing::ContentServer;

const std::string kBundle = "/bundles/extra.bundle";

class TitleContentCheck : public TitleFixture {
  protected:
    ContentServer& Remote() { return Extension<ContentServer>(); }

    // A content folder with one labelled bundle of some hundred kilobytes, published on the content
    // server; the client reads the remote content.
    void PublishExtra() {
        // The folder stands beside the app data directory and takes its name with "-content"
        // added, so it stays out of the client's own files.
        const fs::path dir = AppDataDir().parent_path() / (AppDataDir().filename().string() + "-content");
        fs::create_directories(dir / "extra");
        std::ofstream(dir / "content.json")
            << R"({"id": "test", "bundles": [{"name": "extra", "folder": "extra", "labels": ["default"]}]})";
        // The text alone is 400,000 bytes, twice the 200,000 at which the progress test holds the
        // transfer, so there is still a rest to deliver after the release.
        std::ofstream(dir / "extra" / "Extra.txt") << std::string(400'000, 'x');
        // Kept in the member because the failure scripts need the path of the real bundle file and
        // the retry publishes the same content again.
        published = plat::assets::PublishFolder(dir);
        plat::testing::PublishCatalog(Remote(), published);
        plat::assets::Content::Instance().SetRemoteUrl(Remote().BaseUrl());
    }
    // A catalog whose one bundle is of the given size (never downloaded here).
    void PublishSize(std::int64_t bytes) {
        // No bundle is served beside this catalog, so it suits only tests that stop at the
        // confirmation.
        const std::string json = R"({"id": "sized", "bundles": [{"name": "sized", "labels": ["default"], "size": )" +
                                 std::to_string(bytes) + R"(, "sha256": ")" + std::string(64, '0') +
                                 R"(", "assets": []}]})";
        Remote().Serve("/catalog.json", json, "application/json");
        // The hash is taken from the very string served above. Both routes must change together,
        // or the catalog would no longer match its hash.
        Remote().Serve("/catalog.hash", plat::storage::Sha256::Hex(json), "text/plain");
        plat::assets::Content::Instance().SetRemoteUrl(Remote().BaseUrl());
    }

    // Gives a null reference while the popup is absent, so tests can poll it in RunUntil and later
    // check that it has gone. The open scene must have a "Canvas", which is used without a check.
    plat::Ref<plat::GameObject> Confirmation() {
        auto canvas = plat::GameObject::Find("Canvas");
        auto popup = canvas->GetTransform()->Find("PatchDownloads_PopUp(Clone)");
        return popup ? popup->GetGameObject() : plat::Ref<plat::GameObject>();
    }
    // Goes by Auth1, so the version check and a registration before it do not count as a sign-in.
    bool SignInStarted() { return !server.RequestsOf<Auth1Req>().empty(); }

    plat::assets::PublishedContent published;
};

TEST_F(TitleContentCheck, NothingToDownloadMakesTheTitleReadyInTheSameStepWithoutAPopup) {
    ScriptServer(1, true);
    auto title = OpenTitle();
    Click(title->StartButton);
    ASSERT_TRUE(RunUntil([&] { return title->IsReady; }, 50));
    EXPECT_EQ(title->_TapToStart->GetText(), "");
    EXPECT_TRUE(Placed("Canvas").empty());
    EXPECT_FALSE(title->GameStartButton->ActiveSelf());
    EXPECT_FALSE(title->Icons->ActiveSelf());
    ASSERT_TRUE(RunUntil([] { return InHome(); }, 300));
}

TEST_F(TitleContentCheck, ATapWhileTheDownloadCheckIsSetChangesNothing) {
    ScriptServer(1, true);
    auto title = OpenTitle();
    // Set by hand while no check is running, so whatever the tap leaves undone below is due to
    // this flag alone.
    title->IsCheckDownload = true;
    Click(title->StartButton);
    Frame(20);
    EXPECT_TRUE(title->GameStartButton->ActiveSelf());
    EXPECT_TRUE(title->TtoS->ActiveSelf());
    EXPECT_FALSE(title->_TapToStart->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(title->IsReady);
    // The one call is the version check made while the title opened; the tap must add none.
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(TitleContentCheck, TheConfirmationShowsTheSizeInMegabytes) {
    // 1,572,864 / 1024 / 1024 = 1.5, so a megabyte is 1,048,576 bytes here. Dividing by 1,000,000
    // would show 1.57.
    PublishSize(1'572'864);
    ScriptServer(1, true);
    auto title = OpenTitle();
    Click(title->StartButton);
    ASSERT_TRUE(RunUntil([&] { return Confirmation() != nullptr; }, 100));
    // The text is found by position, second child of the popup's third child, so a new order in
    // the popup's layout breaks this line.
    const auto size = Confirmation()->GetTransform()->GetChild(2)->GetChild(1)->GetGameObject();
    EXPECT_EQ(size->GetComponent<plat::Text>()->GetText(), "(ダウンロードサイズ：1.50MB)");
    EXPECT_FLOAT_EQ(title->downloadSize, 1.5f);
    EXPECT_FALSE(title->IsReady);
}

TEST_F(TitleContentCheck, TheDownloadShowsItsProgressAndDotsThenSignsIn) {
    PublishExtra();
    ScriptServer(1, true);
    auto title = OpenTitle();
    Click(title->StartButton);
    ASSERT_TRUE(RunUntil([&] { return Confirmation() != nullptr; }, 100));
    // The hold must be in place before the confirming tap, or the bundle could arrive whole before
    // the dots are timed.
    Remote().HoldAfter(kBundle, 200'000);
    // With the bundle held back, frames have to run on without waiting for outside traffic, or the
    // game clock could not move the dots.
    FreeRunExternal();
    // The fourth child is the control that accepts the download; the failure cases and the retry
    // go by the same position.
    Click(Confirmation()->GetTransform()->GetChild(3)->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return title->_DownloadSlider->GetGameObject()->ActiveSelf(); }, 10));
    const auto start = plat::Time::GameMicros();
    // Each entry is the time in milliseconds since the slider appeared and the text from then on;
    // a new one is added only when the text changes.
    std::vector<std::pair<std::int64_t, std::string>> dots = {{0, title->_TapToStart->GetText()}};
    // 1.6 seconds takes in the changes at 500, 1000 and 1500 ms and ends before one at 2000, which
    // gives one full round of dots.
    while (plat::Time::GameMicros() - start < 1'600'000) {
        Frame();
        if (title->_TapToStart->GetText() != dots.back().second)
            dots.emplace_back((plat::Time::GameMicros() - start) / 1000, title->_TapToStart->GetText());
    }
    const std::string d = "データダウンロード中";
    EXPECT_EQ(dots, (std::vector<std::pair<std::int64_t, std::string>>{
                        {0, d + "..."}, {500, d + "."}, {1000, d + ".."}, {1500, d + "..."}}));
    // The held part's progress comes from the download's own thread, late on a busy machine.
    ASSERT_TRUE(RunUntil([&] { return title->_DownloadSlider->Value() > 0; }, 1'000'000));
    Frame(11);
    // A held download must show two digits before the point and two after, such as "49.87%";
    // "100%" would not match.
    EXPECT_TRUE(std::regex_match(title->_DownloadText->GetText(), std::regex(R"([1-9]\d\.\d\d%)")))
        << title->_DownloadText->GetText();
    EXPECT_FALSE(title->IsReady);
    EXPECT_FALSE(SignInStarted());

    // The release comes before frames wait for traffic again, so that they do not wait on a bundle
    // that is still held.
    Remote().Release();
    // The rest of the download is real traffic: frames wait for it again, however busy the machine.
    FreeRunExternal(false);
    ASSERT_TRUE(RunUntil([&] { return SignInStarted(); }, 10'000));
    EXPECT_FALSE(title->_DownloadSlider->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(title->_DownloadText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Confirmation());
    ASSERT_TRUE(RunUntil([] { return InHome(); }, 10'000));
}

struct Failure {
    std::string what;
    // Runs after PublishExtra, so a route set here takes the place of the good one.
    std::function<void(ContentServer&, const plat::assets::PublishedContent&)> script;
    bool confirms;  // the failure comes after the confirmation
};

TEST_F(TitleContentCheck, AFailedCheckOrDownloadShowsTheRetryPopupAndNeverMakesTheTitleReady) {
    const std::vector<Failure> cases = {
        {"a 500 on the bundle", [](ContentServer& s, const auto&) { s.ServeStatus(kBundle, 500); }, true},
        {"a truncated bundle",
         [](ContentServer& s, const auto& p) { s.ServeTruncated(kBundle, p.bundleFiles.at("extra"), 1000); }, true},
        {"no catalog hash", [](ContentServer& s, const auto&) { s.ServeStatus("/catalog.hash", 500); }, false},
    };
    // PublishExtra puts the good routes back before each case spoils one, so a failure does not
    // reach into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PublishExtra();
        c.script(Remote(), published);
        ScriptServer(1, true);
        auto title = OpenTitle();
        Click(title->StartButton);
        // Without the catalog hash the check fails before a size is known, so that case must not
        // wait for a confirmation.
        if (c.confirms) {
            ASSERT_TRUE(RunUntil([&] { return Confirmation() != nullptr; }, 100));
            Click(Confirmation()->GetTransform()->GetChild(3)->GetGameObject());
        }
        ASSERT_TRUE(RunUntil([&] { return plat::FindObjectOfType<PatchErrorPopup>() != nullptr; }, 300));
        Frame(30);
        EXPECT_FALSE(title->IsReady);
        // The request list covers the whole test, so a sign-in started late by an earlier case
        // would be caught here as well.
        EXPECT_FALSE(SignInStarted());
        EXPECT_NE(title->_DownloadText->GetText(), "100%");
        EXPECT_EQ(Placed("Canvas"), (std::vector<std::string>{"PatchDownloadsError_PopUp"}));
    }

    // The retry runs the check again; with the bundle served again the download goes through.
    plat::testing::PublishCatalog(Remote(), published);
    auto popup = plat::FindObjectOfType<PatchErrorPopup>();
    Click(popup->ContentRoot->GetTransform()->Find("RetryButton")->GetGameObject());
    // The last case failed before its confirmation, so seeing one now shows that the retry began
    // the check anew.
    ASSERT_TRUE(RunUntil([&] { return Confirmation() != nullptr; }, 100));
    Click(Confirmation()->GetTransform()->GetChild(3)->GetGameObject());
    ASSERT_TRUE(RunUntil([] { return InHome(); }, 10'000));
}

}  // namespace
