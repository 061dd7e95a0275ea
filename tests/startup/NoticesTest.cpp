/*
 * Runs the home screen's notice list against a news feed on a loopback server. Tests serve a feed,
 * open the list through the home scene, wait until the loading overlay has gone and then read the
 * rows, the popups on the canvas, the server's request counts and the log. Between them they cover
 * the content of the rows, broken feeds, the way from a row to its page and back, refused
 * addresses and the legal pages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/WebPagePopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/device/TimeZone.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Sprite.h"
#include "startup/LegalPages.h"
#include "startup/NoticeFirstObject.h"
#include "startup/NoticeFirstViewPopup.h"
#include "startup/WebViewManager.h"
#include "tests/support/content/ContentServer.h"
#include "tests/support/content/TestImages.h"
#include "tests/support/shell/HomeSceneFixture.h"

namespace {

using plat::testing::ContentServer;

constexpr const char* kFeedPath = "/api/News/1";

// The home scene with the real notices, the news host on a loopback server and the device in Japan.
class Notices : public HomeScene {
  protected:
    void SetUp() override {
        HomeScene::SetUp();
        NoticeFirstViewPopup::Register();
        LegalPages::Register();
        // The offset is in minutes, so this is UTC+9. It decides what the rows show: a post date
        // of 00:05 UTC must appear as 09:05.
        plat::Device::SetTimeZone(plat::TimeZone::Fixed(9 * 60));
        // The host has to point to the loopback server before a list is opened, since opening it
        // starts the download.
        NoticeFirstViewPopup::NewsHost = News().BaseUrl();
        OpenHome();
        plat::EventSystem::CreateDefault();
    }
    void TearDown() override {
        plat::Device::Reset();
        HomeScene::TearDown();
    }

    ContentServer& News() { return Extension<ContentServer>(); }

    std::string Notice(const std::string& category, const std::string& title, const std::string& date,
                       const std::string& url = "", const std::string& thumbnail = "") {
        // Doubled braces come out as single ones. The values are pasted in without escaping, so a
        // quote or backslash in one would spoil the JSON. The arguments follow the text's order,
        // with the category last.
        return fmt::format(
            R"({{"Title": "{}", "PostDate": "{}", "Url": "{}", "ThumbnailUrl": "{}", "Category": "{}"}})", title, date,
            url, thumbnail, category);
    }
    void ServeFeed(const std::vector<std::string>& notices) {
        std::string feed = "[";
        // The separator is added once something follows the opening bracket: two notices a and b
        // give "[a, b]", and none gives "[]".
        for (const auto& n : notices) feed += (feed.size() > 1 ? ", " : "") + n;
        News().Serve(kFeedPath, feed + "]", "application/json");
    }

    // The home screen's notice button, run until the list's overlay has gone.
    plat::Ref<NoticeFirstViewPopup> OpenNotices() {
        Run(home->ViewOshirase());
        // A missing overlay alone would also be true before the download has begun, so the request
        // count is checked too. As it only asks for more than 0, this fits the first opening in a
        // test; later openings compare counts themselves.
        EXPECT_TRUE(RunUntil([&] { return !OverlayShown() && News().RequestCount(kFeedPath) > 0; }, 2000));
        Frame(3);
        AdvanceGameMs(300);
        return plat::FindObjectOfType<NoticeFirstViewPopup>();
    }
    static std::vector<plat::Ref<NoticeFirstObject>> Rows(const plat::Ref<NoticeFirstViewPopup>& list) {
        std::vector<plat::Ref<NoticeFirstObject>> rows;
        for (int i = 0; i < list->Content->ChildCount(); ++i)
            rows.push_back(list->Content->GetChild(i)->GetGameObject()->GetComponent<NoticeFirstObject>());
        return rows;
    }
    static std::vector<std::string> Titles(const plat::Ref<NoticeFirstViewPopup>& list) {
        std::vector<std::string> titles;
        for (const auto& row : Rows(list)) titles.push_back(row->Title->GetText());
        return titles;
    }
    // Lists the popups directly under the home canvas in child order, with the 7 characters of
    // "(Clone)" cut off. Scene objects without that suffix are skipped.
    std::vector<std::string> OnCanvas() const {
        std::vector<std::string> names;
        for (int i = 0; i < home->_CanvasTransform->ChildCount(); ++i) {
            std::string name = home->_CanvasTransform->GetChild(i)->GetGameObject()->Name();
            if (name.ends_with("(Clone)")) names.push_back(name.substr(0, name.size() - 7));
        }
        return names;
    }
    void ClickUnder(const plat::Ref<plat::Transform>& root, std::string_view path) {
        auto target = root->Find(path);
        ASSERT_TRUE(target) << path;
        const auto click = Click(target->GetGameObject());
        ASSERT_TRUE(click) << click;
    }
    // Searches all lines logged so far, for a part of a line.
    bool Logged(std::string_view text) {
        for (const auto& [level, line] : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Notices, TheListShowsTheFourCategoriesInFeedOrderWithIconsDatesAndThumbnails) {
    News().Serve("/thumb/ok.png", plat::testing::MakePng(320, 180), "image/png");
    News().Serve("/thumb/text.png", "just words", "image/png");
    // The second notice has a category outside the four and must give no row. The other dates use
    // four forms that all show 09:05: local with slashes, UTC plus nine hours, an explicit +09:00
    // whose 30 seconds are not shown, and an ISO form without a zone, taken as local time.
    ServeFeed({Notice("イベント", "春のイベント", "2020/04/01 09:05", News().Url("/n/1"), News().Url("/thumb/ok.png")),
               Notice("お知らせ", "skipped", "2020/04/01 09:05"),
               Notice("重要", "メンテナンス", "2020-04-01T00:05:00Z", News().Url("/n/2")),
               Notice("不具合", "不具合のお詫び", "2020-04-01T09:05:30+09:00", News().Url("/n/3"),
                      News().Url("/thumb/missing.png")),
               Notice("アップデート", "更新", "2020-04-01T09:05", News().Url("/n/4"), News().Url("/thumb/text.png"))});
    auto list = OpenNotices();
    ASSERT_TRUE(list);
    EXPECT_EQ(News().RequestCount(kFeedPath), 1);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"春のイベント", "メンテナンス", "不具合のお詫び", "更新"}));
    const auto rows = Rows(list);
    // Icons go by category and not by position, which is why they are out of alphabetical order
    // here.
    const char* icons[] = {"icon_c", "icon_a", "icon_d", "icon_b"};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rows[i]->Category->GetSprite());
        EXPECT_EQ(rows[i]->Category->GetSprite()->Name(), icons[i]);
        EXPECT_EQ(rows[i]->Date->GetText(), "2020/04/01 09:05");
    }
    EXPECT_TRUE(rows[0]->Thumbnail->Enabled());
    // The sprite has the size of the served picture, which shows that it was really decoded.
    EXPECT_EQ(rows[0]->Thumbnail->GetSprite()->GetRect().width, 320);
    EXPECT_EQ(rows[0]->Thumbnail->GetSprite()->GetRect().height, 180);
    // Three different reasons lead to a hidden thumbnail: no address, a 404 answer, and text
    // served under an image type. The row itself stays in each case.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i]->Thumbnail->Enabled()) << i;
    EXPECT_EQ(News().RequestCount("/thumb/missing.png"), 1);
    EXPECT_TRUE(Logged("HTTP 404"));
    EXPECT_EQ(rows[1]->DetailUrl, News().Url("/n/2"));
    EXPECT_FALSE(OverlayShown());
}

TEST_F(Notices, TwoListsOpenedTogetherEachGetTheirOwnDownloadAndRows) {
    ServeFeed({Notice("重要", "one", "2020/04/01 09:05"), Notice("イベント", "two", "2020/04/01 09:05")});
    // Both in one frame: their downloads start together.
    Run(home->ViewOshirase());
    Run(home->ViewOshirase());
    // Exactly two requests show that the lists do not share a download, and the overlay must wait
    // for both.
    ASSERT_TRUE(RunUntil([&] { return News().RequestCount(kFeedPath) == 2 && !OverlayShown(); }, 2000));
    Frame(3);
    const auto lists = plat::FindObjectsOfType<NoticeFirstViewPopup>();
    ASSERT_EQ(lists.size(), 2u);
    for (const auto& list : lists) EXPECT_EQ(Titles(list), (std::vector<std::string>{"one", "two"}));
}

TEST_F(Notices, AnEmptyFeedGivesNoRowsAndTakesTheOverlayAway) {
    ServeFeed({});
    auto list = OpenNotices();
    ASSERT_TRUE(list);
    EXPECT_TRUE(Rows(list).empty());
    EXPECT_FALSE(OverlayShown());
}

TEST_F(Notices, AFeedThatCannotBeReadKeepsTheRowsMadeSoFarAndTakesTheOverlayAway) {
    // A readable notice placed before a broken one. Rows are made one after another, so the row
    // for this one stays when the next entry fails, and those cases expect 1. Where the answer
    // fails as a whole, by status, by syntax or by not being an array, no row is made.
    const auto good = Notice("重要", "first", "2020/04/01 09:05", "https://example.com/1");
    const struct {
        const char* name;
        int status;
        std::string body;
        size_t rows;
    } cases[] = {
        {"a server error", 500, "[]", 0},
        {"not JSON", 200, "<html>", 0},
        {"an object", 200, R"({"notice": []})", 0},
        {"a number as the title", 200,
         "[" + good + R"(, {"Title": 7, "PostDate": "2020/04/01 09:05", "Category": "重要"}])", 1},
        {"an unreadable date", 200, "[" + good + R"(, {"Title": "x", "PostDate": "4月1日", "Category": "重要"}])", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentServer::Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        reply.contentType = "application/json";
        News().Serve(kFeedPath, reply);
        // Requests add up over the cases, so each case waits for a count above its own starting
        // value.
        const int before = News().RequestCount(kFeedPath);
        Run(home->ViewOshirase());
        ASSERT_TRUE(RunUntil([&] { return News().RequestCount(kFeedPath) > before && !OverlayShown(); }, 2000));
        Frame(3);
        auto list = plat::FindObjectOfType<NoticeFirstViewPopup>();
        ASSERT_TRUE(list);
        EXPECT_EQ(Rows(list).size(), c.rows);
        EXPECT_FALSE(OverlayShown());
        EXPECT_TRUE(Logged("the notices could not be shown"));
        // Takes this case's list away so that the search in the next case cannot find it.
        plat::Destroy(list->GetGameObject());
        Frame();
    }
}

TEST_F(Notices, ARowOpensItsPageUnderTheHomeCanvasBackReloadsTheListAndCloseLeavesNone) {
    News().Serve("/n/1", "<p>春</p>", "text/html");
    ServeFeed({Notice("イベント", "春のイベント", "2020/04/01 09:05", News().Url("/n/1"))});
    auto list = OpenNotices();
    ASSERT_EQ(Rows(list).size(), 1u);
    ASSERT_TRUE(Click(Rows(list)[0]->GetGameObject()));
    // The detail page takes the place of the list: it must be the only popup on the canvas.
    ASSERT_TRUE(RunUntil([&] { return OnCanvas() == std::vector<std::string>{"Notice_DetailView_PopUp"}; }, 100));
    auto manager = plat::FindObjectOfType<WebViewManager>();
    ASSERT_TRUE(manager);
    // The web view is created first and loads later, so the wait covers both its existence and the
    // 200 status.
    ASSERT_TRUE(RunUntil([&] { return manager->webView && manager->webView->LastStatus() == 200; }, 2000));
    Frame(2);
    EXPECT_EQ(manager->webView->Url(), News().Url("/n/1"));
    EXPECT_TRUE(manager->webView->Visible());
    const auto page = manager->Frame->GetChild(WebViewManager::kPageChild);
    // The web view is laid exactly over the page child, whose own image is switched off meanwhile.
    EXPECT_EQ(manager->webView->Frame(), page->ScreenRect());
    EXPECT_FALSE(page->GetGameObject()->GetComponent<plat::Image>()->Enabled());
    EXPECT_FALSE(OverlayShown());

    // Kept apart from the manager so that the test can see this very view expire after going back.
    auto view = manager->webView;
    ClickUnder(manager->Frame, "BackButton");
    // One request came from the first opening, the second from the reload that the back button
    // causes.
    ASSERT_TRUE(RunUntil([&] { return News().RequestCount(kFeedPath) == 2 && !OverlayShown(); }, 2000));
    Frame(3);
    EXPECT_FALSE(view);  // went with its frame
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"Notice_FirstView_PopUp"}));

    // Going back builds a new list, so the old reference is replaced before its rows are used.
    list = plat::FindObjectOfType<NoticeFirstViewPopup>();
    AdvanceGameMs(300);
    ASSERT_TRUE(Click(Rows(list)[0]->GetGameObject()));
    ASSERT_TRUE(RunUntil([&] { return OnCanvas() == std::vector<std::string>{"Notice_DetailView_PopUp"}; }, 100));
    Frame(5);
    // The manager is still the one found earlier; its Frame now refers to the second page.
    ClickUnder(manager->Frame, "CloseButton");
    Frame(3);
    EXPECT_TRUE(OnCanvas().empty());
    // Still 2: closing, unlike going back, does not load the list again.
    EXPECT_EQ(News().RequestCount(kFeedPath), 2);
}

TEST_F(Notices, AddressesOtherThanHttpAreNeitherOpenedNorFetched) {
    // Covers a script address, a file address and an empty one, and for the first row a thumbnail
    // with a file address as well.
    ServeFeed({Notice("イベント", "script", "2020/04/01 09:05", "javascript:alert(1)", "file:///etc/hosts"),
               Notice("重要", "file", "2020/04/01 09:05", "file:///etc/passwd"),
               Notice("不具合", "none", "2020/04/01 09:05")});
    auto list = OpenNotices();
    ASSERT_EQ(Rows(list).size(), 3u);
    EXPECT_FALSE(Rows(list)[0]->Thumbnail->Enabled());
    for (const auto& row : Rows(list)) {
        ASSERT_TRUE(Click(row->GetGameObject()));
        Frame(5);
        // The list is still there alone, so the click neither opened a page nor closed the list.
        EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"Notice_FirstView_PopUp"}));
    }
    EXPECT_FALSE(plat::FindObjectOfType<plat::WebView>());
    // The complete request log holds just the feed.
    EXPECT_EQ(News().Requests(), (std::vector<std::string>{"GET /api/News/1"}));
}

TEST_F(Notices, ALegalPageOpensAboveTheListAndClosingItShowsTheList) {
    ServeFeed({});
    auto list = OpenNotices();
    ClickUnder(list->ContentRoot->GetTransform(), "TermsButton");
    // Unlike a notice's page, a legal page leaves the list in place, so two popups are expected,
    // the later one above.
    ASSERT_TRUE(RunUntil([&] { return OnCanvas().size() == 2; }, 100));
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"Notice_FirstView_PopUp", "Terms_of_service_PopUp"}));
    auto page = plat::FindObjectOfType<TermsPopup>();
    ASSERT_TRUE(page);
    Frame(3);
    ClickUnder(page->GetTransform(), "CloseButton");
    Frame(3);
    EXPECT_EQ(OnCanvas(), (std::vector<std::string>{"Notice_FirstView_PopUp"}));
    ClickUnder(list->ContentRoot->GetTransform(), "CloseButton");
    // The list closes over game time, so the clock is moved on before the canvas is checked, while
    // the legal page was gone after a few frames.
    AdvanceGameMs(300);
    EXPECT_TRUE(OnCanvas().empty());
}

}  // namespace
