/*
 * Checks the web view's loading rules, the order and timing of its page events, and its show and
 * hide transitions. The fixture turns each event into one line of text prefixed with the current
 * frame number, so a test can compare order, frame and content together. Pages come from a local
 * content server that can hold its replies, which lets a test change or destroy the view while a
 * request is still open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/web/WebView.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentServer.h"

using namespace plat;
using plat::testing::ContentServer;

namespace {

class WebPage : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        view_ = GameObject::Create("WebViewObject")->AddComponent<WebView>();
        view_->PageStarted().Add([this](Ref<WebView> v, const std::string& url) { Record(v, "started " + url); });
        view_->PageFinished().Add([this](Ref<WebView> v, int status, const std::string& url) {
            Record(v, "finished " + std::to_string(status) + " " + url);
        });
        view_->PageErrorReceived().Add([this](Ref<WebView> v, int code, const std::string& message) {
            Record(v, "error " + std::to_string(code) + " " + message);
        });
    }
    // Shared by the three event listeners. It also checks that the sender is the fixture's own
    // view.
    void Record(const Ref<WebView>& v, std::string what) {
        EXPECT_EQ(v, view_);
        events_.push_back("frame " + std::to_string(Time::FrameCount()) + ": " + what);
    }
    ContentServer& Server() { return Extension<ContentServer>(); }

    Ref<WebView> view_;
    std::vector<std::string> events_;
};

TEST_F(WebPage, OnlyHttpAndHttpsPagesLoad) {
    for (const char* url : {"javascript:alert(document.cookie)", "file:///data/data/app/save.db", "about:blank",
                            "data:text/html,<script>x()</script>", "intent://scan#Intent;end", ""}) {
        SCOPED_TRACE(url);
        events_.clear();
        // The log is emptied for each address so that the warning found below belongs to this one.
        Log().Clear();
        view_->Load(url);
        EXPECT_TRUE(Log().Contains(log::Level::Warning, "WebView: refused a URL"));
        EXPECT_TRUE(events_.empty()) << "nothing is raised from inside Load";
        Frame(3);
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_NE(events_[0].find("error -1 refused URL"), std::string::npos) << events_[0];
        EXPECT_FALSE(view_->IsLoading());
    }
    // The refusal happens before any network traffic, so the server has seen no request at all.
    EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(WebPage, PageEventsArriveInOrderWithTheStatus) {
    Server().Serve("/terms", "<html>利用規約</html>", "text/html; charset=utf-8");
    std::string unreachable;
    {
        // Yields an address at which nothing listens: the server is destroyed at the end of this
        // block, after its URL has been taken.
        ContentServer closed;
        unreachable = closed.Url("/privacy");
    }
    struct Case {
        std::string url;
        std::string last;
        std::string text;
    };
    // A page the server does not know still finishes, with status 404 and the server's text. Only
    // a failed connection ends in an error, and then the page text is empty.
    const std::vector<Case> cases = {
        {Server().Url("/terms"), "finished 200 " + Server().Url("/terms"), "<html>利用規約</html>"},
        {Server().Url("/copyright"), "finished 404 " + Server().Url("/copyright"), "not found"},
        {unreachable, "error -2 connection failed", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        events_.clear();
        int64_t frame = Time::FrameCount();
        view_->Load(c.url);
        ASSERT_TRUE(RunUntil([&] { return !view_->IsLoading(); }, 1000));
        ASSERT_EQ(events_.size(), 2u);
        // The start is raised in the frame after Load, so its number is known exactly. The finish
        // depends on the reply, so the next check searches for its text without a frame number.
        EXPECT_EQ(events_[0], "frame " + std::to_string(frame + 1) + ": started " + c.url);
        EXPECT_NE(events_[1].find(": " + c.last), std::string::npos) << events_[1];
        EXPECT_EQ(view_->PageText(), c.text);
    }
}

TEST_F(WebPage, AViewDestroyedOrGivenAnotherPageWhileLoadingRaisesNothingMore) {
    Server().Serve("/notice/1", "one");
    Server().Serve("/notice/2", "two");
    Server().Hold();
    FreeRunExternal(true);  // the held replies keep the requests in flight while frames run
    int64_t frame = Time::FrameCount();
    view_->Load(Server().Url("/notice/1"));
    Frame();
    view_->Load(Server().Url("/notice/2"));
    Frame();
    // Both requests must have reached the server before the replies are released; otherwise the
    // test would not show that the reply to the replaced page is dropped.
    ASSERT_TRUE(Server().WaitForWaiting(2));
    Server().Release();
    FreeRunExternal(false);
    ASSERT_TRUE(RunUntil([&] { return !view_->IsLoading(); }, 1000));
    Frame(5);
    // Two starts and one finish. The first page never reports a finish, and the page text is that
    // of the second.
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[0], "frame " + std::to_string(frame + 1) + ": started " + Server().Url("/notice/1"));
    EXPECT_EQ(events_[1], "frame " + std::to_string(frame + 2) + ": started " + Server().Url("/notice/2"));
    EXPECT_NE(events_[2].find("finished 200 " + Server().Url("/notice/2")), std::string::npos) << events_[2];
    EXPECT_EQ(view_->PageText(), "two");

    events_.clear();
    Server().Hold();
    FreeRunExternal(true);
    view_->Load(Server().Url("/notice/1"));
    Frame();
    ASSERT_TRUE(Server().WaitForWaiting(1));
    // The reply is released only after the view is gone, so its arrival must not raise an event on
    // the destroyed view.
    Destroy(view_->GetGameObject());
    Frame();
    Server().Release();
    FreeRunExternal(false);
    Frame(5);
    EXPECT_EQ(events_.size(), 1u) << "only the start, before the view was destroyed";
}

TEST_F(WebPage, ShowAndHideTransitionsRunOnRealTimeEvenWhenTheGameIsPaused) {
    view_->SetFrame({0, 0, 1080, 1500});
    view_->SetBackgroundColor({0, 0, 0, 0});
    EXPECT_FALSE(view_->Visible());
    view_->Show();
    EXPECT_TRUE(view_->Visible());
    EXPECT_EQ(view_->Alpha(), 1.0f);
    EXPECT_FALSE(view_->IsAnimating());

    // With game time stopped, any progress of the transitions below has to come from real time.
    Time::SetTimeScale(0);
    view_->Hide(true, WebViewEdge::None, 0.4f);
    EXPECT_FALSE(view_->Visible()) << "the requested state at once";
    AdvanceMs(200);
    // Half of the 0.4 seconds has passed, so the fade is near 0.5. The tolerance leaves room for
    // the length of a frame.
    EXPECT_NEAR(view_->Alpha(), 0.5f, 0.03f);
    EXPECT_TRUE(view_->IsAnimating());
    AdvanceMs(200);
    EXPECT_EQ(view_->Alpha(), 0.0f);
    EXPECT_FALSE(view_->IsAnimating());

    view_->Show(false, WebViewEdge::Bottom, 0.4f);
    // The slide starts one full view height below its place, and 1500 is the height given to
    // SetFrame.
    EXPECT_EQ(view_->SlideOffset().y, -1500.0f);
    AdvanceMs(400);
    EXPECT_EQ(view_->SlideOffset().y, 0.0f);
    EXPECT_EQ(view_->BackgroundColor().a, 0.0f);
}

}  // namespace
